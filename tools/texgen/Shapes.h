#pragma once
#include <algorithm>
#include <cmath>

// Signed distances in pixels (negative inside) for building silhouettes out of simple parts.
namespace shapes {
inline float circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

// A stroke whose half width runs from ra at the first end to rb at the second.
inline float taperedCapsule(float x, float y, float ax, float ay, float bx, float by, float ra, float rb)
{
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float length2 = dx * dx + dy * dy;
    float t = length2 > 1e-9f ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - (ra + (rb - ra) * t);
}

// A stroke of width 2r from (ax, ay) to (bx, by) with round ends.
inline float capsule(float x, float y, float ax, float ay, float bx, float by, float r)
{
    return taperedCapsule(x, y, ax, ay, bx, by, r, r);
}

// Close enough to a true ellipse distance for shapes a few dozen pixels across.
inline float ellipse(float x, float y, float cx, float cy, float rx, float ry)
{
    float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1) * std::min(rx, ry);
}

inline float box(float x, float y, float cx, float cy, float hw, float hh, float corner = 0)
{
    float qx = std::fabs(x - cx) - hw + corner, qy = std::fabs(y - cy) - hh + corner;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - corner;
}

// Union that melts the two shapes together over k pixels.
inline float blendUnion(float a, float b, float k)
{
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}
} // namespace shapes
