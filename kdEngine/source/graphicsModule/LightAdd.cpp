/*
 * Runs a light from its owner's update calls and draws it as a textured square. The first update
 * switches the light on and fixes the number that seeds its randomness; with a long enough flicker
 * value, each update then blends colour and shadow origin between an old and a new random target.
 * drawFill trims the square to the texture's coloured disc where it can, and litCircle reports
 * that same disc in world coordinates. The constructor enters the light in the graphics module's
 * list and the destructor takes it out.
 */
#include "graphicsModule/LightAdd.h"

#include "core/EngineRandom.h"
#include "graphicsModule/Gr_Modifier.h"
#include "graphicsModule/GraphicsModule.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TextureManager.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr float kRandomMax = 32767.0f;
constexpr float kLowestIntensity = 0.5f;
// The shadow origin wanders over a 4 by 4 square centred on the configured point.
constexpr float kWanderScale = 16.0f;
constexpr float kWanderSpan = 4.0f;
constexpr float kWanderCentre = 2.0f;
// The flicker value's lowest bit asks for the glow; the rest is twice the period.
constexpr int kGlowBit = 1;
constexpr int kFlickerPeriodDivisor = 2;
constexpr int kLightOn = 1;
constexpr int kLightNew = -1;

// Counts from 1, so the result is not the 0 that seededRandom treats as a call for the shared
// generator. An owner that is not in the list gets the number after the last: 4 in a scene of
// three objects.
uint32_t sceneSerialOf(const SceneObject* owner)
{
    if (!SceneManager::exists())
        return 1;
    const std::vector<SceneObject*>& objects = SceneManager::getInstance()->sceneObjects;
    auto found = std::find(objects.begin(), objects.end(), owner);
    return static_cast<uint32_t>(found - objects.begin()) + 1;
}
} // namespace

int seededRandom(uint32_t seed)
{
    if (seed == 0)
        return engineRandom();
    // Unsigned arithmetic wraps on overflow, which this generator relies on. The result is bits 16
    // to 30, so 0 to 32767; a seed of 1 gives 16838.
    const uint32_t next = seed * 1103515245u + 12345u;
    return static_cast<int>((next >> 16) & 0x7fff);
}

LightAdd::LightAdd(const LightProperties& lightProperties)
    : So_Addition(kType), PhysicsGraphicsObject(makeLightPolygon(lightProperties), nullptr), properties(lightProperties)
{
    // All three start at the configured point, so the first blend has no jump and a light that
    // never flickers keeps its shadow origin there.
    for (float* origin : {currentShadowOrigin, previousShadowOrigin, nextShadowOrigin})
    {
        origin[0] = properties.shadowOriginX;
        origin[1] = properties.shadowOriginY;
    }
    if (properties.polygonOffsetX != 0.0f || properties.polygonOffsetY != 0.0f)
        move(properties.polygonOffsetX, properties.polygonOffsetY);
    mapTextureToBounds();
    // The moved square must be culled and scissored where it now is.
    localBounds();
    if (GraphicsModule::exists())
    {
        GraphicsModule::getInstance()->addLight(this);
        listed = true;
    }
    on = kLightNew;
}

LightAdd::~LightAdd()
{
    // The module may be gone by now or may have dropped the light already, so both are checked
    // before detaching.
    if (listed && GraphicsModule::exists())
    {
        GraphicsModule* module = GraphicsModule::getInstance();
        if (std::find(module->lights.begin(), module->lights.end(), this) != module->lights.end())
            module->detachObject(this);
    }
}

void LightAdd::save(std::ostream& out) const
{
    So_Addition::save(out);
    properties.save(out);
}

void LightAdd::save(std::ostream& out)
{
    // Both bases have a save, one const and one not. Without the cast this overload would call
    // itself without end.
    static_cast<const LightAdd*>(this)->save(out);
}

So_Addition* LightAdd::readRecord(std::istream& in, int)
{
    return new LightAdd(LightProperties(in));
}

void LightAdd::update(SceneObject* owner)
{
    if (!owner)
        return;
    // Bound anew at each update, so the light follows whichever body its owner has at the moment.
    setPhysicsObject(owner->physics);
    if (on == kLightNew)
        firstUpdate(owner);
    // Below one whole period the colour stays as built.
    if (properties.flicker < kFlickerPeriodDivisor)
        return;
    flicker();
}

// Runs while on is -1 and ends by setting it to 1, so the serial number is taken once; putting the
// light out with 0 and lighting it again does not lead back here.
void LightAdd::firstUpdate(SceneObject* owner)
{
    // The light's own holder stands inside the light and would hide it.
    if (owner->graphics)
        owner->graphics->setCastsShadow(0);
    identity = sceneSerialOf(owner);
    const int d = seededRandom(identity);
    phase = static_cast<int>(d / kRandomMax);
    on = kLightOn;
}

void LightAdd::flicker()
{
    // update() stops values below 2, so the period is at least 1 and the remainder below is
    // defined. A flicker of 61 gives a period of 30 steps, and its odd bit asks for the glow.
    const int period = properties.flicker / kFlickerPeriodDivisor;
    const int steps = physicsModule ? physicsModule->stepCount : 0;
    const uint32_t t = static_cast<uint32_t>(steps) + static_cast<uint32_t>(phase);
    const uint32_t k = t % static_cast<uint32_t>(period);
    // At the start of a period the old target becomes the starting point and a new one is drawn.
    // The blend factor is 0 at this step, so the light shows exactly the old target and does not
    // jump.
    if (k == 0)
    {
        previousIntensity = intensity;
        // Two draws, each in its own statement: the second is seeded by the first.
        const int a = seededRandom(t);
        const int b = seededRandom(static_cast<uint32_t>(a) + identity);
        // b lies between 0 and 32767, which puts the intensity between 0.5 and 1.5.
        intensity = b / kRandomMax + kLowestIntensity;
        previousShadowOrigin[0] = nextShadowOrigin[0];
        previousShadowOrigin[1] = nextShadowOrigin[1];
        const float f = b / kRandomMax;
        const float wander = kWanderScale * f;
        // One draw gives both axes: x crosses its span once while y crosses it four times. With f
        // at 0.6 wander is 9.6, so x moves by 2.4 - 2 = 0.4 and y by 1.6 - 2 = -0.4.
        nextShadowOrigin[0] = properties.shadowOriginX + wander * 0.25f - kWanderCentre;
        nextShadowOrigin[1] = std::fmod(wander, kWanderSpan) + properties.shadowOriginY - kWanderCentre;
    }
    const float u = static_cast<float>(k) / static_cast<float>(period);
    auto crossfade = [&](float c) {
        // The clamp is needed because the intensity can exceed 1. For a colour of 0.8 going from
        // intensity 1 to 1.5, u of 0.25 gives 0.3 + 0.6 = 0.9, while u of 0.75 gives 1.1 and is
        // cut to 1.
        return std::clamp(u * c * intensity + (1.0f - u) * c * previousIntensity, 0.0f, 1.0f);
    };
    const float r = crossfade(properties.red);
    const float g = crossfade(properties.green);
    const float b = crossfade(properties.blue);
    setColor(r, g, b, 0.0f);
    for (int axis = 0; axis < 2; ++axis)
        currentShadowOrigin[axis] = nextShadowOrigin[axis] * u + previousShadowOrigin[axis] * (1.0f - u);
}

void LightAdd::render()
{
    if (on != kLightOn)
        return;
    renderPolygon();
}

// The reach belongs to the texture, so it says something about the drawing only for four complete
// vertices with no modifier at work. Otherwise 0 sends drawFill to the plain square and makes
// litCircle return false.
float LightAdd::discReach() const
{
    const std::vector<TextureManager::Record>& records = TextureManager::getInstance()->records;
    const int id = polygon.textureId;
    const bool square = polygon.positions.size() == 8 && polygon.texcoords.size() == 8 && polygon.colors.size() == 16;
    if (!square || !polygon.modifiers.empty() || id < 0 || id >= static_cast<int>(records.size()))
        return 0.0f;
    return records[static_cast<size_t>(id)].colourReach;
}

void LightAdd::drawFill(const RenderContext& context, const float* scale)
{
    constexpr int kCorners = 16;
    constexpr float kSquareCorner = 1.4142135f;
    // A reach of 1 touches the middle of the sides, and the square's corners lie at 1.414. For a
    // reach of 1 the 16 corners go out to about 1.02, so cutting to the square is still needed.
    const float reach = discReach();
    // The corners of a polygon around a circle of radius reach lie this far out.
    const float corner = reach / std::cos(3.14159265f / kCorners);
    // A scaled fill takes the plain path, which applies the scale.
    if (scale || !context.trimLights || !(reach > 0.0f) || corner >= kSquareCorner ||
        !std::equal(polygon.colors.begin() + 4, polygon.colors.end(), polygon.colors.begin(),
                    [](float a, float b) { return a == b; }) ||
        !std::equal(polygon.colors.begin() + 8, polygon.colors.end(), polygon.colors.begin()))
    {
        GraphicsObjecte::drawFill(context, scale);
        return;
    }
    // The square's texture coordinates are affine in its position; the polygon samples them alike.
    const float* b = localBoundsBox;
    // Sorts the texture coordinates by the edge a vertex lies on. The comparison is exact, so
    // localBounds has to run after any change of the positions.
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    for (size_t k = 0; k < 4; ++k)
    {
        const float x = polygon.positions[2 * k];
        const float y = polygon.positions[2 * k + 1];
        (x == b[0] ? u0 : u1) = polygon.texcoords[2 * k];
        (y == b[1] ? v0 : v1) = polygon.texcoords[2 * k + 1];
    }
    const float cx = (b[0] + b[2]) / 2;
    const float cy = (b[1] + b[3]) / 2;
    const float hx = (b[2] - b[0]) / 2;
    const float hy = (b[3] - b[1]) / 2;
    // A box without width or height cannot be scaled to; written as a negation, the test catches
    // NaN as well.
    if (!(hx > 0) || !(hy > 0))
    {
        GraphicsObjecte::drawFill(context, scale);
        return;
    }
    // The polygon around the disc, cut to the square (-1 to 1 on both axes), edge by edge.
    std::vector<std::array<float, 2>> points;
    for (int k = 0; k < kCorners; ++k)
    {
        const float a = 2.0f * 3.14159265f * k / kCorners;
        points.push_back({corner * std::cos(a), corner * std::sin(a)});
    }
    std::vector<std::array<float, 2>> kept;
    // One pass for each side of the square, each working on the result of the one before.
    for (int axis = 0; axis < 2; ++axis)
        for (float side : {-1.0f, 1.0f})
        {
            kept.clear();
            for (size_t k = 0; k < points.size(); ++k)
            {
                const std::array<float, 2>& p = points[k];
                const std::array<float, 2>& q = points[(k + 1) % points.size()];
                // Multiplying by side lets one test serve both directions: for -1 it reads as the
                // coordinate being at least -1.
                const bool pIn = p[axis] * side <= 1.0f;
                const bool qIn = q[axis] * side <= 1.0f;
                if (pIn)
                    kept.push_back(p);
                if (pIn != qIn)
                {
                    // The two ends lie on different sides of the line, so the divisor is not 0.
                    // From (0.9, 0.6) to (1.1, 0.4) with side 1, t is 0.5 and the cut is (1, 0.5).
                    const float t = (side - p[axis]) / (q[axis] - p[axis]);
                    std::array<float, 2> cut = {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])};
                    // Set exactly, so that rounding cannot leave the point slightly outside the
                    // square.
                    cut[axis] = side;
                    kept.push_back(cut);
                }
            }
            points.swap(kept);
        }
    // One colour is enough, as squares with differing corner colours have gone to the base fill
    // above.
    glColor4f(polygon.colors[0], polygon.colors[1], polygon.colors[2], polygon.colors[3]);
    glBegin(GL_POLYGON);
    for (const std::array<float, 2>& p : points)
    {
        glTexCoord2f(u0 + (u1 - u0) * (p[0] + 1) / 2, v0 + (v1 - v0) * (p[1] + 1) / 2);
        glVertex2f(cx + hx * p[0], cy + hy * p[1]);
    }
    glEnd();
}

void LightAdd::drawGlow()
{
    if (on == kLightOn && properties.flicker % 2 == kGlowBit)
        renderPolygon();
}

bool LightAdd::castsShadows()
{
    return properties.castsShadows;
}

bool LightAdd::litCircle(float& centreX, float& centreY, float& radius)
{
    constexpr float kSquareCorner = 1.4142135f;
    const float reach = discReach();
    const float* local = localBoundsBox;
    // Taken from the local box because the world box grows as the square turns: an edge of 10
    // turned by 45 degrees spans about 14.1. With a reach of 0.9 the radius stays 4.5.
    const float half = std::max(local[2] - local[0], local[3] - local[1]) / 2;
    if (!(reach > 0.0f) || reach >= kSquareCorner || !(half > 0.0f))
        return false;
    // Turned with its body or not, the square's world box is centred on the square.
    float minX, minY, maxX, maxY;
    getBounds(minX, minY, maxX, maxY);
    centreX = (minX + maxX) / 2;
    centreY = (minY + maxY) / 2;
    radius = reach * half;
    return std::isfinite(centreX) && std::isfinite(centreY);
}

ShadowLight LightAdd::shadowLight()
{
    ShadowLight light;
    // The shadow origin is kept in the light's own coordinates; the matrix takes it into the
    // world, so it moves and turns with the body.
    light.point = getMatrix() * btVector3(currentShadowOrigin[0], currentShadowOrigin[1], 0);
    light.size = properties.size;
    getBounds(light.minX, light.minY, light.maxX, light.maxY);
    return light;
}

void LightAdd::setProperties(const LightProperties& newProperties)
{
    properties = newProperties;
    PolygonData square = makeLightPolygon(properties);
    // The light owns its modifiers, and the assignment below would overwrite the last pointers to
    // them.
    for (Gr_Modifier* modifier : polygon.modifiers)
        delete modifier;
    polygon = square;
    depth = square.depth;
    mapTextureToBounds();
    localBounds();
}
