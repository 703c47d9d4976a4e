// Seamless surfaces for the maps. Each is a function of the tile coordinates u, v (0..1) built
// from tiling noise, so the pictures repeat without seams. Mid-dark: the maps' vertex colours
// and the light map darken them further.
#include "Generators.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {
constexpr int kSurfaceSize = 256;
constexpr int kBackdropSize = 512;

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
float smoothstep(float a, float b, float x)
{
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
float fract(float v)
{
    return v - std::floor(v);
}
Colour scaled(Colour c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Colour mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Texture tile(int size, int bytesPerPixel, const std::function<Colour(float u, float v)>& f)
{
    Canvas c(size, size, {0, 0, 0, 1});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            c.at(x, y) = f((x + 0.5f) / size, (y + 0.5f) / size);
    return {c, bytesPerPixel};
}

// Brushed metal: each pixel row has its own streak, softened along the row by slow noise.
float brushed(const Noise& noise, float u, float v, int size)
{
    int row = int(v * size);
    float streak = noise.random(0, row % size, 40) * 0.6f + noise.random(0, (row + 1) % size, 40) * 0.4f;
    return 0.7f * streak + 0.3f * noise.fbm(u, v, 8, 3, 0.5f, 41);
}

// Where a point of the tile falls in courses of blocks laid in running bond (every other row moved
// by half a block): its row, its block in the row, how far down the row it is (0 to 1) and its
// distance to the nearest joint in tile units.
struct BondCell
{
    int row;
    int block;
    float down;
    float joint;
};

BondCell bondCell(float u, float v, int rows, int perRow)
{
    int row = int(v * rows);
    float bu = u * perRow + (row % 2 ? 0.5f : 0.0f);
    float fu = fract(bu), fv = fract(v * rows);
    float du = std::min(fu, 1 - fu) / perRow, dv = std::min(fv, 1 - fv) / rows;
    return {row, int(std::floor(bu)) % perRow, fv, std::min(du, dv)};
}
} // namespace

Texture makeStone()
{
    Noise noise(101);
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        // Rough blocks: cells of a jittered grid, parted by dark cracks.
        Noise::Cell cell = noise.cellular(u, v, 5, 0.9f);
        float crack = smoothstep(0.02f, 0.12f, cell.second - cell.nearest);
        float tone = 0.75f + 0.35f * float(cell.id % 1000) / 1000.0f;
        float grain = noise.fbm(u, v, 8, 5, 0.55f);
        float bevel = smoothstep(0.0f, 0.35f, cell.second - cell.nearest);
        float pits = noise.fbm(u, v, 32, 2, 0.5f, 8);
        float k =
            tone * (0.4f + 0.8f * grain) * (0.8f + 0.3f * pits) * (0.45f + 0.55f * bevel) * (0.25f + 0.75f * crack);
        return scaled({0.3f, 0.3f, 0.32f, 1}, k);
    });
}

namespace {
// Boards of wood: four planks to the tile, each with its own tone, grain and end joint.
float woodTone(const Noise& noise, float u, float v)
{
    constexpr int kPlanks = 4;
    int plank = int(v * kPlanks);
    float across = fract(v * kPlanks);
    // Each plank has its own end joint; they fall at different places so the rows look laid.
    float joint = fract(u + 0.5f * float(plank % 2) + 0.25f * float(plank / 2));
    float grain = noise.fbm(u, v, 4, 4, 0.5f, plank);
    // Whole numbers of waves across the tile keep it seamless.
    float rings = 0.5f + 0.5f * std::sin((across * 5 + grain * 2 + u * 2) * 6.2831853f);
    float fibres = noise.fbm(u, v, 32, 2, 0.5f, 17);
    float plankTone = 0.8f + 0.35f * noise.random(plank, 0, 5);
    float k = plankTone * (0.55f + 0.25f * rings + 0.25f * fibres);
    float edge = smoothstep(0.0f, 0.04f, across) * smoothstep(1.0f, 0.96f, across);
    float end = smoothstep(0.0f, 0.006f, joint) * smoothstep(1.0f, 0.994f, joint);
    return k * (0.3f + 0.7f * edge * end);
}
} // namespace

Texture makeWood()
{
    Noise noise(102);
    return tile(kSurfaceSize, 3, [&](float u, float v) { return scaled({0.33f, 0.22f, 0.13f, 1}, woodTone(noise, u, v)); });
}

// Boards that are giving way: the wood's planks split by wide black cracks that branch across them,
// each with a pale splintered lip, so a floor laid of it reads as unsafe even in dim light.
Texture makeCrackedWood()
{
    Noise noise(102);
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        // Where slow noise crosses its middle a crack runs; a second, finer field adds the branches.
        float trunk = std::fabs(noise.fbm(u, v, 3, 4, 0.5f, 60) - 0.5f);
        float branch = std::fabs(noise.fbm(u, v, 6, 3, 0.5f, 61) - 0.5f);
        float crack = std::min(trunk, branch * 1.6f);
        float gap = smoothstep(0.045f, 0.02f, crack);
        float lip = smoothstep(0.08f, 0.045f, crack) * (1 - gap);
        float k = woodTone(noise, u, v) * (1 + 1.2f * lip) * (1 - 0.95f * gap);
        return scaled({0.42f, 0.3f, 0.18f, 1}, k);
    });
}

Texture makeMetal()
{
    Noise noise(103);
    constexpr int kPlates = 2;
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        float pu = fract(u * kPlates), pv = fract(v * kPlates);
        float k = 0.75f + 0.35f * brushed(noise, u, v, kSurfaceSize);
        // Seams between the plates: a dark groove with a lit lower lip.
        float seam = std::min({pu, pv, 1 - pu, 1 - pv});
        k *= 0.35f + 0.65f * smoothstep(0.004f, 0.02f, seam);
        if (pv > 0.985f || pu > 0.985f)
            k *= 1.25f;
        // Rivets near the plate corners.
        for (float cx : {0.07f, 0.93f})
            for (float cy : {0.07f, 0.93f})
            {
                float d = std::hypot(pu - cx, pv - cy) * kSurfaceSize / kPlates;
                if (d < 5)
                {
                    float light = clamp01(0.6f - ((pu - cx) + (pv - cy)) * kSurfaceSize / kPlates / 5);
                    k = 0.5f + 0.8f * light;
                }
                else if (d < 6.5f)
                    k *= 0.5f;
            }
        return scaled({0.24f, 0.25f, 0.27f, 1}, k);
    });
}

Texture makeRust()
{
    Noise noise(104);
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        float metal = 0.7f + 0.3f * brushed(noise, u, v, kSurfaceSize);
        float blotch = noise.fbm(u, v, 4, 5, 0.55f, 3);
        float rust = smoothstep(0.42f, 0.6f, blotch);
        float flakes = noise.fbm(u, v, 32, 2, 0.5f, 9);
        float pits = smoothstep(0.72f, 0.8f, noise.fbm(u, v, 16, 2, 0.5f, 11));
        Colour steel = scaled({0.22f, 0.23f, 0.25f, 1}, metal);
        Colour oxide = mix({0.30f, 0.13f, 0.05f, 1}, {0.45f, 0.24f, 0.09f, 1}, flakes);
        Colour c = mix(steel, oxide, rust);
        return scaled(c, 1 - 0.5f * pits * rust);
    });
}

Texture makeDirt()
{
    Noise noise(105);
    constexpr int kPebbleCells = 10;
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        float soil = noise.fbm(u, v, 4, 6, 0.6f);
        float clods = noise.fbm(u, v, 16, 3, 0.5f, 30);
        Colour earth = scaled({0.23f, 0.16f, 0.10f, 1}, (0.5f + 0.7f * soil) * (0.8f + 0.4f * clods));
        // A few stones half sunk in the earth, each its own size and shade, lit from above.
        Noise::Cell pebble = noise.cellular(u, v, kPebbleCells, 0.7f, 20);
        float pick = float(pebble.id % 997) / 997.0f;
        float radius = 0.18f + 0.2f * float((pebble.id / 997) % 101) / 100.0f;
        if (pick > 0.55f && pebble.nearest < radius + 0.06f)
        {
            float inside = smoothstep(radius + 0.04f, radius - 0.02f, pebble.nearest);
            float lit = 0.75f + 0.35f * (1 - pebble.nearest / radius);
            Colour stone = scaled({0.29f, 0.26f, 0.22f, 1}, lit * (0.8f + 0.4f * pick) * (0.8f + 0.3f * clods));
            Colour shadowed = scaled(earth, 0.6f);
            return mix(shadowed, stone, inside);
        }
        float speck = noise.random(int(u * kSurfaceSize), int(v * kSurfaceSize), 21);
        return scaled(earth, speck > 0.97f ? 1.35f : speck < 0.03f ? 0.6f : 1.0f);
    });
}

Texture makeWall()
{
    Noise noise(106);
    constexpr int kRows = 8;
    constexpr int kBricksPerRow = 4;
    constexpr float kMortar = 0.012f;
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        auto [row, brick, fv, joint] = bondCell(u, v, kRows, kBricksPerRow);
        // Chipped brick edges: the mortar line wanders with the noise.
        float chip = (noise.fbm(u, v, 32, 2) - 0.5f) * 0.02f;
        float edge = joint + chip;
        float tone = 0.75f + 0.45f * noise.random(brick, row, 2);
        float grain = noise.fbm(u, v, 16, 4, 0.5f, 3);
        Colour brickColour =
            scaled(mix({0.30f, 0.16f, 0.12f, 1}, {0.27f, 0.24f, 0.22f, 1}, noise.random(brick, row, 4)),
                   tone * (0.65f + 0.55f * grain));
        Colour mortar = scaled({0.16f, 0.15f, 0.14f, 1}, 0.7f + 0.5f * grain);
        float inBrick = smoothstep(kMortar, kMortar + 0.006f, edge);
        // The lower edge of each brick catches a little less light.
        return scaled(mix(mortar, brickColour, inBrick), 1 - 0.25f * smoothstep(0.8f, 1.0f, fv));
    });
}

// The far wall behind the rooms: big pale blocks of low contrast, tinted by the map's colour and
// drawn behind the light map, so it keeps one dim tone in the dark and under the lamps alike and
// every dark figure, floor and step in front of it reads as a silhouette.
Texture makeBackWall()
{
    Noise noise(110);
    constexpr int kRows = 4;
    constexpr int kBlocksPerRow = 2;
    constexpr float kJoint = 0.01f;
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        auto [row, block, fv, joint] = bondCell(u, v, kRows, kBlocksPerRow);
        float edge = joint + (noise.fbm(u, v, 32, 2) - 0.5f) * 0.01f;
        float grain = noise.fbm(u, v, 16, 4, 0.5f, 3);
        float tone = 0.86f + 0.1f * noise.random(block, row, 2) + 0.1f * (grain - 0.5f);
        float inBlock = smoothstep(kJoint, kJoint + 0.008f, edge);
        float shade = tone * (0.72f + 0.28f * inBlock);
        return Colour{shade, shade, shade * 1.02f, 1};
    });
}

// The far wall's face in the lit band: pale bricks in running bond with darker mortar, every texel
// opaque, so that the face hides the wall behind it and costs one plain fill. It has no tone of its
// own in the dark: there it is what the ambient light gives, under a lamp the bricks light up.
Texture makeLitWall()
{
    Noise noise(112);
    constexpr int kCourse = 16;
    constexpr int kBrick = 32;
    constexpr int kJoint = 3;
    Canvas c(kSurfaceSize, kSurfaceSize, {0, 0, 0, 1});
    for (int y = 0; y < kSurfaceSize; ++y)
        for (int x = 0; x < kSurfaceSize; ++x)
        {
            const int row = y / kCourse;
            const int along = (x + (row % 2) * kBrick / 2) % kBrick;
            const int up = y % kCourse;
            const float u = (x + 0.5f) / kSurfaceSize, v = (y + 0.5f) / kSurfaceSize;
            float grain = noise.fbm(u, v, 16, 4, 0.5f, 3);
            if (up < kJoint || along < kJoint)
            {
                const float mortar = 0.5f + 0.06f * (grain - 0.5f);
                c.at(x, y) = {mortar, mortar, mortar, 1};
                continue;
            }
            const int brick = (x + (row % 2) * kBrick / 2) / kBrick;
            float tone = 0.95f + 0.05f * noise.random(brick, row, 2) + 0.06f * (grain - 0.5f);
            // The brick's edges next to the joints are a little darker, so each brick reads under a lamp.
            const int fromEdge = std::min({up - kJoint, kCourse - 1 - up, along - kJoint, kBrick - 1 - along});
            float shade = std::min(1.0f, tone * (fromEdge == 0 ? 0.85f : 1.0f));
            c.at(x, y) = {shade, shade, shade, 1};
        }
    return {c, 4};
}

// Pale painted metal for the pieces a puzzle asks to tell apart by colour: the map's colour shows
// nearly as given instead of sinking into a dark grain.
Texture makePanel()
{
    Noise noise(111);
    return tile(kSurfaceSize, 3, [&](float u, float v) {
        float grain = noise.fbm(u, v, 16, 3, 0.5f, 4);
        float shade = 0.82f + 0.14f * grain;
        return Colour{shade, shade, shade, 1};
    });
}

Texture makeWater()
{
    Noise noise(107);
    return tile(kSurfaceSize, 4, [&](float u, float v) {
        // Caustics: bright threads where two cells of a slowly warped grid meet.
        float warpU = u + (noise.fbm(u, v, 4, 2, 0.5f, 1) - 0.5f) * 0.1f;
        float warpV = v + (noise.fbm(u, v, 4, 2, 0.5f, 2) - 0.5f) * 0.1f;
        Noise::Cell cell = noise.cellular(fract(warpU), fract(warpV), 6, 0.9f, 3);
        float thread = 1 - smoothstep(0.0f, 0.09f, cell.second - cell.nearest);
        float depth = noise.fbm(u, v, 4, 4, 0.5f, 4);
        Colour c = mix({0.35f, 0.55f, 0.6f, 1}, {0.75f, 0.9f, 0.92f, 1}, 0.6f * thread + 0.25f * depth);
        c.a = 0.8f + 0.2f * thread;
        return c;
    });
}

Texture makeBackdrop()
{
    Noise noise(108);
    return tile(kBackdropSize, 3, [&](float u, float v) {
        // Slow banks of mist over near black.
        float mist = noise.fbm(u, v, 3, 6, 0.55f);
        float veins = noise.fbm(u, v, 6, 4, 0.5f, 5);
        float k = smoothstep(0.3f, 0.8f, mist) * (0.7f + 0.3f * veins);
        return mix({0.02f, 0.025f, 0.035f, 1}, {0.2f, 0.22f, 0.27f, 1}, k);
    });
}

Texture makeFog()
{
    Noise noise(109);
    return tile(kSurfaceSize, 4, [&](float u, float v) {
        float mist = noise.fbm(u, v, 2, 5, 0.55f);
        return Colour{0.85f, 0.87f, 0.9f, 0.6f * smoothstep(0.35f, 0.75f, mist)};
    });
}
