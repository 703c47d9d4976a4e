#pragma once
#include "graphicsModule/LightProperties.h"
#include "graphicsModule/LightSource.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "sceneManager/So_Addition.h"

#include <cstdint>

// A light attached to a scene object: an addition (type 16) and, at once, the square drawn into the
// light map, bound to its owner's body. The scene object owns it; the graphics module only lists it
// and the destructor takes it out of that list. It may flicker, driven by seeded engine draws.
class LightAdd : public So_Addition, public PhysicsGraphicsObject, public LightSource
{
public:
    static constexpr int kType = 16;

    explicit LightAdd(const LightProperties& properties);
    ~LightAdd() override;

    // So_Addition
    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;
    // Drawn again, additively, when the light is on and its flicker value is odd.
    void drawGlow() override;

    // GraphicsObject: nothing is drawn until the first update, nor while the light is off.
    void render() override;
    // The light is stored as its addition, never as a graphics record.
    void save(std::ostream& out) override;

    // LightSource
    GraphicsObject* lightDrawable() override { return this; }
    bool castsShadows() override;
    ShadowLight shadowLight() override;
    bool litCircle(float& centreX, float& centreY, float& radius) override;

    // Takes the new colour, size, flicker, shadow flag, offsets and texture and rebuilds the square at
    // the body origin; the shadow origins and the flicker state stay.
    void setProperties(const LightProperties& newProperties);

    static So_Addition* readRecord(std::istream& in, int type);

    // -1 until the first update, then 1; the level logic writes 0 to put the light out and 1 to
    // light it again.
    int on = -1;
    float previousIntensity = 1.0f;
    float intensity = 1.0f;
    float currentShadowOrigin[2] = {0, 0};
    float previousShadowOrigin[2] = {0, 0};
    float nextShadowOrigin[2] = {0, 0};
    int phase = 0;
    LightProperties properties;
    // The owner's stable serial number (1 + its place among the scene's objects at the first update),
    // which seeds the flicker in place of an address.
    uint32_t identity = 0;

protected:
    // Light and glow add their colour only inside the texture's coloured disc: a polygon around that
    // disc draws the same picture as the whole square with fewer pixels.
    void drawFill(const RenderContext& context, const float* scale) override;

private:
    // How far out the texture's colour reaches, in halves of the square's edge, when the square is
    // drawn as built (its texture fitted once, nothing changing it); 0 when it may reach anywhere.
    float discReach() const;
    void firstUpdate(SceneObject* owner);
    void flicker();
    bool listed = false;
};

// The engine generator's next value from a private seed, leaving the shared state alone; a seed of 0
// draws from the shared state instead.
int seededRandom(uint32_t seed);
