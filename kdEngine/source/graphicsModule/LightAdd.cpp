#include "graphicsModule/LightAdd.h"

#include "core/EngineRandom.h"
#include "graphicsModule/Gr_Modifier.h"
#include "graphicsModule/GraphicsModule.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <algorithm>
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
    const uint32_t next = seed * 1103515245u + 12345u;
    return static_cast<int>((next >> 16) & 0x7fff);
}

LightAdd::LightAdd(const LightProperties& lightProperties)
    : So_Addition(kType), PhysicsGraphicsObject(makeLightPolygon(lightProperties), nullptr), properties(lightProperties)
{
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
    setPhysicsObject(owner->physics);
    if (on == kLightNew)
        firstUpdate(owner);
    // Below one whole period the colour stays as built.
    if (properties.flicker < kFlickerPeriodDivisor)
        return;
    flicker();
}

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
    const int period = properties.flicker / kFlickerPeriodDivisor;
    const int steps = physicsModule ? physicsModule->stepCount : 0;
    const uint32_t t = static_cast<uint32_t>(steps) + static_cast<uint32_t>(phase);
    const uint32_t k = t % static_cast<uint32_t>(period);
    if (k == 0)
    {
        previousIntensity = intensity;
        // Two draws, each in its own statement: the second is seeded by the first.
        const int a = seededRandom(t);
        const int b = seededRandom(static_cast<uint32_t>(a) + identity);
        intensity = b / kRandomMax + kLowestIntensity;
        previousShadowOrigin[0] = nextShadowOrigin[0];
        previousShadowOrigin[1] = nextShadowOrigin[1];
        const float f = b / kRandomMax;
        const float wander = kWanderScale * f;
        nextShadowOrigin[0] = properties.shadowOriginX + wander * 0.25f - kWanderCentre;
        nextShadowOrigin[1] = std::fmod(wander, kWanderSpan) + properties.shadowOriginY - kWanderCentre;
    }
    const float u = static_cast<float>(k) / static_cast<float>(period);
    auto crossfade = [&](float c) {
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

void LightAdd::drawGlow()
{
    if (on == kLightOn && properties.flicker % 2 == kGlowBit)
        renderPolygon();
}

bool LightAdd::castsShadows()
{
    return properties.castsShadows;
}

ShadowLight LightAdd::shadowLight()
{
    ShadowLight light;
    light.point = getMatrix() * btVector3(currentShadowOrigin[0], currentShadowOrigin[1], 0);
    light.size = properties.size;
    getBounds(light.minX, light.minY, light.maxX, light.maxY);
    return light;
}

void LightAdd::setProperties(const LightProperties& newProperties)
{
    properties = newProperties;
    PolygonData square = makeLightPolygon(properties);
    for (Gr_Modifier* modifier : polygon.modifiers)
        delete modifier;
    polygon = square;
    depth = square.depth;
    mapTextureToBounds();
    localBounds();
}
