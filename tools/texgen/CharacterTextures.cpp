// The player's body parts, the old man and the sheet of paper: near-black figures with a pale rim of
// light on the side facing the lamps, so they read against dark rooms. Figures face left.
#include "Generators.h"
#include "Noise.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace shapes;

namespace {
constexpr int kPartSize = 64;
constexpr int kHandWidth = 32;
constexpr int kPaperSize = 128;
// The engine shrinks the paper's shadow outline to 0.9175 of its height: the sheet leaves that
// margin free above and below.
constexpr float kPaperHeightShare = 0.9175f;

const Colour kShadowBody = {0.03f, 0.03f, 0.04f, 1};
const Colour kShadowRim = {0.5f, 0.5f, 0.58f, 1};
const Colour kBackLimb = {0.02f, 0.02f, 0.025f, 1};
const Colour kBackRim = {0.22f, 0.22f, 0.27f, 1};

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
float smoothstep(float a, float b, float x)
{
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
Colour mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

using Distance = std::function<float(float, float)>;
// How much of the rim light a row keeps, from 0 to 1.
using RimMask = std::function<float(float)>;

float fullRim(float)
{
    return 1;
}

// A part drawn over the body keeps its rim only where it stands clear of the body: a lit edge
// across the belly would cut the one silhouette into pieces.
RimMask rimBelow(float noneAbove, float fullBelow)
{
    return [=](float y) { return smoothstep(noneAbove, fullBelow, y); };
}
RimMask rimAbove(float fullAbove, float noneBelow)
{
    return [=](float y) { return 1 - smoothstep(fullAbove, noneBelow, y); };
}

void paintSilhouette(Canvas& c, const Distance& shape, Colour base, Colour rim, float rimWidth,
                     const RimMask& rimMask = fullRim)
{
    const float lightX = -0.6f, lightY = -0.8f; // up and to the left (rows grow downward)
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
        {
            float px = x + 0.5f, py = y + 0.5f;
            float d = shape(px, py);
            float coverage = clamp01(0.5f - d);
            if (coverage <= 0)
                continue;
            float gx = shape(px + 0.5f, py) - shape(px - 0.5f, py);
            float gy = shape(px, py + 0.5f) - shape(px, py - 0.5f);
            float length = std::hypot(gx, gy);
            float facing = length > 1e-6f ? clamp01((gx * lightX + gy * lightY) / length) : 0;
            float rimAmount = smoothstep(-rimWidth, 0.0f, d) * facing * rimMask(py);
            c.blend(x, y, mix(base, rim, rimAmount), coverage);
        }
}

void paintEye(Canvas& c, float x, float y, float r)
{
    c.fillShape([=](float px, float py) { return ellipse(px, py, x, y, r * 0.8f, r); }, {0.85f, 0.86f, 0.8f, 1});
    c.fillShape([=](float px, float py) { return circle(px, py, x - r * 0.35f, y + r * 0.1f, r * 0.45f); },
                {0.02f, 0.02f, 0.03f, 1});
}

// A short thin leg from just inside the belly down to a small foot that points left; the front
// leg is drawn over the body, so it starts low.
Texture makeLeg(Colour base, Colour rim, const RimMask& rimMask)
{
    Canvas c(kPartSize, kPartSize, {base.r, base.g, base.b, 0});
    paintSilhouette(
        c,
        [](float x, float y) {
            float leg = taperedCapsule(x, y, 32, 40, 31, 58, 3.2f, 2.4f);
            float foot = ellipse(x, y, 27.5f, 60.0f, 6.5f, 2.6f);
            return blendUnion(leg, foot, 2.0f);
        },
        base, rim, 2.0f, rimMask);
    return {c, 4};
}
} // namespace

Texture makeBackLeg()
{
    return makeLeg(kBackLimb, kBackRim, fullRim);
}
Texture makeFrontLeg()
{
    // The belly ends near row 54 of the leg's part.
    return makeLeg(kShadowBody, kShadowRim, rimBelow(49, 55));
}

Texture makeBody()
{
    Canvas c(kPartSize, kPartSize, {kShadowBody.r, kShadowBody.g, kShadowBody.b, 0});
    // A round creature of shadow with a few wisps rising off its crown. It fills most of the
    // part, so it reaches nearly as wide as the body it stands for and sits on its legs.
    Distance shape = [](float x, float y) {
        float body = ellipse(x, y, 32, 34, 21, 19);
        float crown = circle(x, y, 34, 22, 12);
        float d = blendUnion(body, crown, 6);
        d = blendUnion(d, taperedCapsule(x, y, 36, 14, 45, 4, 3.2f, 0.6f), 2.5f);
        d = blendUnion(d, taperedCapsule(x, y, 29, 13, 29, 3, 2.8f, 0.5f), 2.5f);
        d = blendUnion(d, taperedCapsule(x, y, 43, 18, 55, 11, 2.8f, 0.5f), 2.5f);
        return d;
    };
    paintSilhouette(c, shape, kShadowBody, kShadowRim, 3.0f);
    paintEye(c, 19.0f, 29.0f, 3.9f);
    paintEye(c, 28.5f, 28.5f, 3.6f);
    return {c, 4};
}

Texture makeHand()
{
    Canvas c(kHandWidth, kPartSize, {kShadowBody.r, kShadowBody.g, kShadowBody.b, 0});
    // The shoulder is at the bottom: the engine turns the arm about that end. The arm thins from
    // a broad shoulder that melts into the body to a wrist, then a mitten of a hand with a thumb.
    paintSilhouette(
        c,
        [](float x, float y) {
            float arm = taperedCapsule(x, y, 16, 60, 16, 20, 6.0f, 3.0f);
            float hand = ellipse(x, y, 16.5f, 11, 5.5f, 7.5f);
            float thumb = taperedCapsule(x, y, 13, 17, 8.5f, 12, 2.6f, 1.8f);
            return blendUnion(blendUnion(arm, hand, 3.0f), thumb, 1.5f);
        },
        kShadowBody, kShadowRim, 2.0f, rimAbove(26, 34));
    return {c, 4};
}

Texture makeOldCharacter()
{
    const Colour cloak = {0.09f, 0.08f, 0.07f, 1};
    const Colour rim = {0.32f, 0.29f, 0.25f, 1};
    Canvas c(kPartSize, kPartSize, {cloak.r, cloak.g, cloak.b, 0});
    // A hunched figure in a long hooded cloak, leaning on a stick held out in front.
    Distance figure = [](float x, float y) {
        float hood = ellipse(x, y, 27, 17, 9.5f, 10.0f);
        float back = taperedCapsule(x, y, 33, 20, 40, 50, 8.0f, 13.0f);
        float hem = box(x, y, 36, 56, 15, 6, 4);
        float d = blendUnion(hood, back, 5);
        d = blendUnion(d, hem, 5);
        float arm = taperedCapsule(x, y, 30, 28, 17, 38, 4.0f, 3.0f);
        return blendUnion(d, arm, 3);
    };
    paintSilhouette(c, figure, cloak, rim, 3.0f);
    // The stick, then the face hidden in the hood: a pale beard and two dim eyes.
    paintSilhouette(
        c, [](float x, float y) { return capsule(x, y, 15.5f, 33, 11, 62, 1.3f); }, {0.16f, 0.12f, 0.08f, 1},
        {0.4f, 0.32f, 0.22f, 1}, 1.5f);
    c.fillShape([](float x, float y) { return ellipse(x, y, 23.5f, 19.5f, 4.5f, 5.5f); }, {0.02f, 0.02f, 0.02f, 1});
    c.fillShape([](float x, float y) { return taperedCapsule(x, y, 22.5f, 22, 20.5f, 30, 3.2f, 0.8f); },
                {0.55f, 0.53f, 0.5f, 1});
    c.fillShape([](float x, float y) { return circle(x, y, 21.5f, 18.5f, 1.1f); }, {0.8f, 0.75f, 0.55f, 1});
    c.fillShape([](float x, float y) { return circle(x, y, 25.0f, 18.5f, 1.0f); }, {0.8f, 0.75f, 0.55f, 1});
    return {c, 4};
}

Texture makePaper()
{
    Noise noise(16);
    const Colour paper = {0.72f, 0.68f, 0.58f, 1};
    Canvas c(kPaperSize, kPaperSize, {paper.r, paper.g, paper.b, 0});
    float halfHeight = kPaperSize * kPaperHeightShare / 2;
    float centre = kPaperSize / 2.0f;
    for (int y = 0; y < kPaperSize; ++y)
        for (int x = 0; x < kPaperSize; ++x)
        {
            float u = (x + 0.5f) / kPaperSize, v = (y + 0.5f) / kPaperSize;
            // Ragged edges: the outline wanders by a pixel or two.
            float ragged = (noise.fbm(u, v, 16, 2) - 0.5f) * 3.0f;
            float d = box(x + 0.5f, y + 0.5f, centre, centre, centre - 3, halfHeight - 1, 2) + ragged;
            float coverage = clamp01(0.5f - d);
            if (coverage <= 0)
                continue;
            float stain = noise.fbm(u, v, 4, 4, 0.55f, 3);
            float edgeDarkening = smoothstep(-14.0f, 0.0f, d);
            float shade = 0.8f + 0.35f * stain - 0.35f * edgeDarkening;
            // Lines of faded handwriting.
            float line = std::fmod(y + 0.5f - 22, 11.0f);
            float wave = std::sin(x * 0.9f + y * 3.1f) * 0.5f + 0.5f;
            bool inText = y > 20 && y < 108 && x > 14 && x < 112 - (int(y / 11) % 3) * 14;
            float ink = inText && line < 1.6f ? 0.55f * wave * noise.fbm(u, v, 32, 2, 0.5f, 9) : 0;
            Colour p = {paper.r * shade, paper.g * shade, paper.b * shade, 1};
            p = mix(p, {0.15f, 0.12f, 0.1f, 1}, clamp01(ink * 1.6f));
            c.blend(x, y, p, coverage);
        }
    return {c, 4};
}
