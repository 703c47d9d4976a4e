/*
 * Turns wrapped OpenGL calls into closures that can be run again later. begin() empties the shared
 * list and opens the capture, the wrappers add to it through keep() before making the real call,
 * and end() closes it and hands the list over. The closures call the __real_ functions directly,
 * so a replay adds nothing to the list. There is one list for the whole program, hence one capture
 * at a time.
 */
#include "frame/GlCapture.h"

#include <GL/gl.h>
#include <cstring>

namespace {
bool recording = false;
std::vector<GlCapture::Call> calls;
// Where replayed pixel reads land; the engine's own readers are not fed by a replay.
unsigned char scratch[4 * 1024 * 1024];

// The closure is built by the caller either way and simply dropped when no capture is open.
void keep(GlCapture::Call call)
{
    if (recording)
        calls.push_back(std::move(call));
}
} // namespace

void GlCapture::begin()
{
    // Drops whatever an earlier capture left, so that positions from recorded() count from this
    // begin().
    calls.clear();
    recording = true;
}

std::vector<GlCapture::Call> GlCapture::end()
{
    recording = false;
    return std::move(calls);
}

size_t GlCapture::recorded()
{
    // Also the position the next kept call will get, which is how StageTimer marks where a stretch
    // begins. After end() the list has been moved out, so this must be asked while the capture is
    // open.
    return calls.size();
}

void GlCapture::replay(const std::vector<Call>& recorded)
{
    // No OpenGL state is saved or reset around the calls: they start from whatever state is
    // current and leave their own behind.
    for (const Call& call : recorded)
        call();
}

// One wrapper per recorded function: the real call, and a copy of it while recording.
#define KD_WRAP(name, params, args)                                                                                    \
    extern "C" void __real_##name params;                                                                              \
    extern "C" void __wrap_##name params                                                                               \
    {                                                                                                                  \
        keep([=] { __real_##name args; });                                                                             \
        __real_##name args;                                                                                            \
    }

// The linker's --wrap sends the program's glBegin here and binds __real_glBegin to the library's
// function. Arguments are captured by value because the closure outlives the call: glVertex2f(1,
// 2) keeps a closure holding 1 and 2, then draws. The macro suits functions that return nothing
// and take no pointers; a pointer would be kept without what it points at.
KD_WRAP(glBegin, (GLenum mode), (mode))
KD_WRAP(glEnd, (), ())
KD_WRAP(glVertex2f, (GLfloat x, GLfloat y), (x, y))
KD_WRAP(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
KD_WRAP(glTexCoord2f, (GLfloat s, GLfloat t), (s, t))
KD_WRAP(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))
KD_WRAP(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
KD_WRAP(glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
KD_WRAP(glRasterPos3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
KD_WRAP(glBlendFunc, (GLenum s, GLenum d), (s, d))
KD_WRAP(glPushMatrix, (), ())
KD_WRAP(glPopMatrix, (), ())
KD_WRAP(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
KD_WRAP(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
KD_WRAP(glMatrixMode, (GLenum mode), (mode))
KD_WRAP(glLoadIdentity, (), ())
KD_WRAP(glOrtho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f), (l, r, b, t, n, f))
KD_WRAP(glEnable, (GLenum cap), (cap))
KD_WRAP(glDisable, (GLenum cap), (cap))
KD_WRAP(glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
KD_WRAP(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
KD_WRAP(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
KD_WRAP(glPolygonMode, (GLenum face, GLenum mode), (face, mode))
KD_WRAP(glBindTexture, (GLenum target, GLuint texture), (target, texture))
KD_WRAP(glDepthFunc, (GLenum func), (func))
KD_WRAP(glAlphaFunc, (GLenum func, GLclampf ref), (func, ref))
KD_WRAP(glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))
KD_WRAP(glClear, (GLbitfield mask), (mask))
KD_WRAP(glPixelStorei, (GLenum name, GLint value), (name, value))
KD_WRAP(glTexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value))
KD_WRAP(glActiveTexture, (GLenum unit), (unit))
KD_WRAP(glTexEnvi, (GLenum target, GLenum name, GLint value), (target, name, value))
KD_WRAP(glTexGeni, (GLenum coord, GLenum name, GLint value), (coord, name, value))
KD_WRAP(glCopyTexImage2D,
        (GLenum target, GLint level, GLenum format, GLint x, GLint y, GLsizei w, GLsizei h, GLint border),
        (target, level, format, x, y, w, h, border))

// The calls that pass pointers keep copies of what they point at.
extern "C" void __real_glMultMatrixf(const GLfloat* m);
extern "C" void __wrap_glMultMatrixf(const GLfloat* m)
{
    if (recording)
    {
        // Wrapped in a struct so that the sixteen floats are captured by value; the caller's array
        // may have changed or gone by the time of the replay.
        struct Matrix
        {
            GLfloat m[16];
        } copy;
        std::memcpy(copy.m, m, sizeof copy.m);
        keep([copy] { __real_glMultMatrixf(copy.m); });
    }
    __real_glMultMatrixf(m);
}

extern "C" void __real_glTexGenfv(GLenum coord, GLenum name, const GLfloat* v);
extern "C" void __wrap_glTexGenfv(GLenum coord, GLenum name, const GLfloat* v)
{
    if (recording)
    {
        struct Plane
        {
            // Four floats are copied whatever the name is, so while recording v must point at
            // four, even for a parameter that uses one.
            GLfloat v[4];
        } copy;
        std::memcpy(copy.v, v, sizeof copy.v);
        keep([coord, name, copy] { __real_glTexGenfv(coord, name, copy.v); });
    }
    __real_glTexGenfv(coord, name, v);
}

extern "C" void __real_glVertex2fv(const GLfloat* v);
extern "C" void __wrap_glVertex2fv(const GLfloat* v)
{
    // Two floats are small enough to keep as plain values, so the replay uses the scalar form,
    // which has the same effect as the pointer form.
    const GLfloat x = v[0], y = v[1];
    keep([x, y] { __real_glVertex2f(x, y); });
    __real_glVertex2fv(v);
}

extern "C" void __real_glTexCoord2fv(const GLfloat* v);
extern "C" void __wrap_glTexCoord2fv(const GLfloat* v)
{
    const GLfloat s = v[0], t = v[1];
    keep([s, t] { __real_glTexCoord2f(s, t); });
    __real_glTexCoord2fv(v);
}

extern "C" void __real_glColor4fv(const GLfloat* v);
extern "C" void __wrap_glColor4fv(const GLfloat* v)
{
    const GLfloat r = v[0], g = v[1], b = v[2], a = v[3];
    keep([r, g, b, a] { __real_glColor4f(r, g, b, a); });
    __real_glColor4fv(v);
}

extern "C" void __real_glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data);
extern "C" void __wrap_glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data)
{
    // The bound reckons four bytes a pixel. A 1280x800 read needs 4,096,000 bytes and fits the
    // 4,194,304 of scratch; 1280x820 would need 4,198,400 and is left out of the replay, though
    // the real read below still happens.
    if (static_cast<size_t>(w) * static_cast<size_t>(h) * 4 <= sizeof scratch)
        keep([=] { __real_glReadPixels(x, y, w, h, format, type, scratch); });
    __real_glReadPixels(x, y, w, h, format, type, data);
}
