/*
 * Provides an off-screen target for drawing: a texture with a framebuffer object around it. The
 * framebuffer functions are looked up by name through GLX once, and create returns null when one
 * is absent or the driver does not accept the target, so callers must be ready to do without.
 * Between bind and unbind drawing goes into the texture. An OpenGL context must be current
 * throughout, destruction included.
 */
#include "graphicsModule/LightFramebuffer.h"

#include <GL/gl.h>
#include <GL/glx.h>

namespace {
constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kColorAttachment0 = 0x8CE0;
constexpr GLenum kFramebufferComplete = 0x8CD5;

using GenFramebuffers = void (*)(GLsizei, GLuint*);
using DeleteFramebuffers = void (*)(GLsizei, const GLuint*);
using BindFramebuffer = void (*)(GLenum, GLuint);
using FramebufferTexture2D = void (*)(GLenum, GLenum, GLenum, GLuint, GLint);
using CheckFramebufferStatus = GLenum (*)(GLenum);

struct FramebufferCalls
{
    GenFramebuffers gen = nullptr;
    DeleteFramebuffers del = nullptr;
    BindFramebuffer bind = nullptr;
    FramebufferTexture2D attach = nullptr;
    CheckFramebufferStatus check = nullptr;
    // One absent function rules out the whole set, since a target needs them all during its life.
    bool complete() const { return gen && del && bind && attach && check; }
};

// Tries the core name first and the older extension name only when that yields nothing.
template <typename F> F lookUp(const char* core, const char* extension)
{
    auto address = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(core));
    if (!address)
        address = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(extension));
    return reinterpret_cast<F>(address);
}

const FramebufferCalls& calls()
{
    // Filled on the first call and kept for good, so a function not found then stays absent.
    static const FramebufferCalls found = [] {
        FramebufferCalls c;
        c.gen = lookUp<GenFramebuffers>("glGenFramebuffers", "glGenFramebuffersEXT");
        c.del = lookUp<DeleteFramebuffers>("glDeleteFramebuffers", "glDeleteFramebuffersEXT");
        c.bind = lookUp<BindFramebuffer>("glBindFramebuffer", "glBindFramebufferEXT");
        c.attach = lookUp<FramebufferTexture2D>("glFramebufferTexture2D", "glFramebufferTexture2DEXT");
        c.check = lookUp<CheckFramebufferStatus>("glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
        return c;
    }();
    return found;
}
} // namespace

std::unique_ptr<LightFramebuffer> LightFramebuffer::create(int size)
{
    const FramebufferCalls& gl = calls();
    if (!gl.complete())
        return nullptr;
    std::unique_ptr<LightFramebuffer> target(new LightFramebuffer());
    GLint previousTexture = 0;
    // The caller's texture binding is remembered and put back once the new texture is set up.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &target->colorTexture);
    glBindTexture(GL_TEXTURE_2D, target->colorTexture);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Alpha is needed: the shadows are marked in it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl.gen(1, &target->framebuffer);
    gl.bind(kFramebuffer, target->framebuffer);
    gl.attach(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, target->colorTexture, 0);
    // The check looks at the framebuffer bound at this moment, so it must come after the
    // attachment and before the unbinding.
    bool complete = gl.check(kFramebuffer) == kFramebufferComplete;
    gl.bind(kFramebuffer, 0);
    // Leaving here destroys target, which frees the texture and the framebuffer.
    if (!complete)
        return nullptr;
    return target;
}

LightFramebuffer::~LightFramebuffer()
{
    // A name other than 0 exists only after create found all the functions, so the pointer called
    // here is set.
    if (framebuffer)
        calls().del(1, &framebuffer);
    if (colorTexture)
        glDeleteTextures(1, &colorTexture);
}

void LightFramebuffer::bind()
{
    calls().bind(kFramebuffer, framebuffer);
}

void LightFramebuffer::unbind()
{
    // Goes back to the window's own framebuffer, not to one that was bound before bind().
    calls().bind(kFramebuffer, 0);
}
