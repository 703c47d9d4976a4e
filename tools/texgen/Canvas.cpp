/*
 * Keeps the drawing in floats and converts to bytes only at the end. paint, fillShape and draw all
 * go through blend, which clips to the canvas and lays new colour over old, so the order of calls
 * decides what ends up on top. blurAlpha and multiplyColour change the stored pixels in place, and
 * so affect only what was drawn before them. toBytes clamps and rounds a copy, leaving the canvas
 * as it was.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {
float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
unsigned char toByte(float v)
{
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f));
}
constexpr int kBoxPasses = 3;
} // namespace

Canvas::Canvas(int width, int height, Colour clear) : w(width), h(height), pixels(size_t(width) * height, clear) {}

Colour& Canvas::wrapped(int x, int y)
{
    // The remainder of a negative number is negative or zero, hence the second step: with w = 64,
    // x = -1 gives -1, then 63.
    x = ((x % w) + w) % w;
    y = ((y % h) + h) % h;
    return at(x, y);
}

void Canvas::blend(int x, int y, Colour c, float coverage)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    float a = clamp01(c.a * coverage);
    if (a <= 0)
        return;
    Colour& d = at(x, y);
    // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha.
    // Half-opaque over half-opaque: keep is 0.25 and outA 0.75, so the new colour counts for two
    // thirds. The early return on a <= 0 keeps this division away from zero on a clear pixel.
    float outA = a + d.a * (1 - a);
    float keep = d.a * (1 - a);
    d.r = (c.r * a + d.r * keep) / outA;
    d.g = (c.g * a + d.g * keep) / outA;
    d.b = (c.b * a + d.b * keep) / outA;
    d.a = outA;
}

void Canvas::paint(const std::function<Colour(float x, float y)>& f)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            blend(x, y, f(x + 0.5f, y + 0.5f), 1.0f);
}

void Canvas::fillShape(const std::function<float(float x, float y)>& distance, Colour c, float feather)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The outline itself gets half coverage; with feather 1 the ramp runs from full at
            // -0.5 to nothing at 0.5. feather must be above zero.
            float coverage = clamp01(0.5f - distance(x + 0.5f, y + 0.5f) / feather);
            if (coverage > 0)
                blend(x, y, c, coverage);
        }
}

void Canvas::draw(const Canvas& top, int x0, int y0)
{
    for (int y = 0; y < top.h; ++y)
        for (int x = 0; x < top.w; ++x)
            blend(x0 + x, y0 + y, top.at(x, y), 1.0f);
}

void Canvas::blurAlpha(float radius, bool tiling)
{
    // Variances add up over the passes, so each takes the radius divided by the root of their
    // number: 6 gives r = 3, a window of 7 pixels. The minimum of 1 means that even radius 0 blurs
    // a little.
    int r = std::max(1, int(std::lround(radius / std::sqrt(float(kBoxPasses)))));
    std::vector<float> line, out;
    auto pass = [&](int count, int length, auto get, auto set) {
        for (int i = 0; i < count; ++i)
        {
            line.resize(length);
            out.resize(length);
            for (int k = 0; k < length; ++k)
                line[k] = get(i, k);
            for (int k = 0; k < length; ++k)
            {
                float sum = 0;
                for (int d = -r; d <= r; ++d)
                {
                    int j = k + d;
                    if (tiling)
                        j = ((j % length) + length) % length;
                    if (j >= 0 && j < length)
                        sum += line[j];
                }
                // Divides by the full window even where it hangs over an edge, so without tiling
                // the outside counts as transparent and alpha fades towards the border.
                out[k] = sum / float(2 * r + 1);
            }
            for (int k = 0; k < length; ++k)
                set(i, k, out[k]);
        }
    };
    for (int p = 0; p < kBoxPasses; ++p)
    {
        pass(
            h, w, [&](int y, int x) { return at(x, y).a; }, [&](int y, int x, float v) { at(x, y).a = v; });
        pass(
            w, h, [&](int x, int y) { return at(x, y).a; }, [&](int x, int y, float v) { at(x, y).a = v; });
    }
}

void Canvas::multiplyColour(const std::function<float(float x, float y)>& f)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float k = f(x + 0.5f, y + 0.5f);
            Colour& c = at(x, y);
            c.r *= k;
            c.g *= k;
            c.b *= k;
        }
}

std::vector<unsigned char> Canvas::toBytes(int bytesPerPixel) const
{
    std::vector<unsigned char> bytes;
    bytes.reserve(size_t(w) * h * bytesPerPixel);
    // The last row goes first, which turns the top-down canvas into bottom-up output.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
        {
            const Colour& c = at(x, y);
            if (bytesPerPixel == 1)
            {
                // Grey is the red channel alone, not a mix of the three.
                bytes.push_back(toByte(c.r));
                continue;
            }
            bytes.push_back(toByte(c.r));
            bytes.push_back(toByte(c.g));
            bytes.push_back(toByte(c.b));
            if (bytesPerPixel == 4)
                bytes.push_back(toByte(c.a));
        }
    return bytes;
}
