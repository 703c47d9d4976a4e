#pragma once
#include <memory>

// The off-screen target of the light pass: a square texture that the scene pass samples as the
// light map. While bound, drawing and pixel reads go to it instead of the window.
class LightFramebuffer
{
public:
    // Null when the driver offers no framebuffer objects.
    static std::unique_ptr<LightFramebuffer> create(int size);
    ~LightFramebuffer();
    LightFramebuffer(const LightFramebuffer&) = delete;
    LightFramebuffer& operator=(const LightFramebuffer&) = delete;

    void bind();
    // The texture drawn into, filtered linearly like any light map.
    unsigned int texture() const { return colorTexture; }
    // Back to the window's own buffers.
    void unbind();

private:
    LightFramebuffer() = default;
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;
};
