#pragma once
#include <functional>
#include <vector>

struct Colour
{
    float r = 0, g = 0, b = 0, a = 0;
};

// A picture being drawn: straight (not premultiplied) RGBA floats, row 0 at the top as in a
// drawing program. Written out bottom-up, as the engine keeps textures.
class Canvas
{
public:
    // A clear canvas keeps its colour in the transparent pixels, so filtered edges do not darken.
    Canvas(int width, int height, Colour clear = {1, 1, 1, 0});

    int width() const { return w; }
    int height() const { return h; }
    Colour& at(int x, int y) { return pixels[size_t(y) * w + x]; }
    const Colour& at(int x, int y) const { return pixels[size_t(y) * w + x]; }
    // Wraps around both edges, for tiling surfaces.
    Colour& wrapped(int x, int y);

    // Lays colour c over the pixel with the given coverage (0..1).
    void blend(int x, int y, Colour c, float coverage);
    // Every pixel: f gets the pixel centre and returns the colour to lay over it.
    void paint(const std::function<Colour(float x, float y)>& f);
    // Fills the shape of a signed distance (pixels, negative inside), antialiased over `feather` pixels.
    void fillShape(const std::function<float(float x, float y)>& distance, Colour c, float feather = 1.0f);
    // Lays another canvas over this one at (x, y).
    void draw(const Canvas& top, int x, int y);

    // A Gaussian-like blur of the alpha channel (three box passes), wrapping when `tiling`.
    void blurAlpha(float radius, bool tiling = false);
    // Colour channels scaled by f(x, y), alpha untouched.
    void multiplyColour(const std::function<float(float x, float y)>& f);

    // Bottom-up rows of 1 (grey), 3 (RGB) or 4 (RGBA) bytes a pixel, for TgaImage::encode.
    std::vector<unsigned char> toBytes(int bytesPerPixel) const;

private:
    int w, h;
    std::vector<Colour> pixels;
};
