/*
 * Builds the vertex data of rectangles and circles and can reverse an outline's direction. Both
 * makers list their corners clockwise, so windCounterClockwise reverses them.
 */
#include "graphicsModule/PolygonData.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFullTurn = 6.28318f;

PolygonData coloured(std::vector<float> positions, int textureId, float depth, float parallax, int textureMode, float r,
                     float g, float b, float a)
{
    PolygonData data;
    data.positions = std::move(positions);
    // Counted from the moved data, since the parameter may be empty after the move.
    const size_t count = data.positions.size() / 2;
    data.texcoords.assign(2 * count, 0.0f);
    data.colors.reserve(4 * count);
    for (size_t k = 0; k < count; ++k)
        data.colors.insert(data.colors.end(), {r, g, b, a});
    data.textureId = textureId;
    data.depth = depth;
    data.parallax = parallax;
    data.textureMode = textureMode;
    return data;
}
} // namespace

PolygonData makeRectPolygon(float halfWidth, float halfHeight, int textureId, float depth, float parallax,
                            int textureMode, float r, float g, float b, float a)
{
    return coloured({-halfWidth, -halfHeight, -halfWidth, halfHeight, halfWidth, halfHeight, halfWidth, -halfHeight},
                    textureId, depth, parallax, textureMode, r, g, b, a);
}

PolygonData makeCirclePolygon(float radius, int textureId, float depth, float parallax, int textureMode, float r,
                              float g, float b, float a)
{
    // Larger circles get more segments. At or below a radius of 1/e the step would not be positive (the
    // loop would never end), so a triangle stands in for such tiny circles.
    constexpr int kFallbackCorners = 3;
    // The divisor is the number of segments: a radius of 1 gives 5, and a radius of about 20.1
    // gives 20.
    const float step = kFullTurn / (5.0f * std::log(radius) + 5.0f);
    std::vector<float> positions;
    // A radius of 0.3 gives a negative step, and a divisor of zero an infinite one; both go to the
    // triangle.
    if (step > 0.0f && std::isfinite(step))
    {
        for (float t = 0.0f; t <= kFullTurn; t += step)
        {
            // Sine for x and cosine for y put the first corner at the top and run clockwise.
            positions.push_back(radius * std::sin(t));
            positions.push_back(radius * std::cos(t));
        }
    }
    else
    {
        for (int k = 0; k < kFallbackCorners; ++k)
        {
            const float t = kFullTurn * k / kFallbackCorners;
            positions.push_back(radius * std::sin(t));
            positions.push_back(radius * std::cos(t));
        }
    }
    return coloured(std::move(positions), textureId, depth, parallax, textureMode, r, g, b, a);
}

void windCounterClockwise(PolygonData& data)
{
    const int count = data.vertexCount();
    double twiceArea = 0;
    for (int k = 0; k < count; ++k)
    {
        const int next = (k + 1) % count;
        // The shoelace sum is positive for a counter-clockwise outline. A rectangle with half
        // sizes 2 and 1 from makeRectPolygon gives -16 and is reversed. An empty outline sums to 0
        // and returns below.
        twiceArea += double(data.positions[2 * k]) * data.positions[2 * next + 1] -
                     double(data.positions[2 * next]) * data.positions[2 * k + 1];
    }
    if (twiceArea >= 0)
        return;
    auto reverseFromSecond = [count](std::vector<float>& values, size_t stride) {
        // An array too short to hold a value for each vertex is left as it is.
        if (values.size() < stride * count)
            return;
        // Whole vertices are swapped, so texture coordinates and colours stay with their corners.
        // Of four corners, 1 and 3 change places while 0 and 2 stay.
        for (int a = 1, b = count - 1; a < b; ++a, --b)
            std::swap_ranges(values.begin() + a * stride, values.begin() + (a + 1) * stride, values.begin() + b * stride);
    };
    reverseFromSecond(data.positions, 2);
    reverseFromSecond(data.texcoords, 2);
    reverseFromSecond(data.colors, 4);
}
