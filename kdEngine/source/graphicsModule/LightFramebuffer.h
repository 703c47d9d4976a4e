#pragma once
#include <memory>

// A 512 by 512 off-screen target for the light pass, used only when the window is too small to
// hold the light map in the lower-left of its back buffer. While bound, drawing, pixel reads and
// texture copies all go to it instead of the window.
class LightFramebuffer
{
public:
    // Null when the driver offers no framebuffer objects.
    static std::unique_ptr<LightFramebuffer> create(int size);
    ~LightFramebuffer();
    LightFramebuffer(const LightFramebuffer&) = delete;
    LightFramebuffer& operator=(const LightFramebuffer&) = delete;

    void bind();
    // Back to the window's own buffers.
    void unbind();

private:
    LightFramebuffer() = default;
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;
};
