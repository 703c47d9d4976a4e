#pragma once
#include "sceneManager/So_Addition.h"

#include <functional>
#include <utility>
#include <vector>

class PhysicsObject;
class StaticWaterGraphics;

// A body of water (type 17) on a contact-only owner drawn by a water surface. Each step it tracks
// what lies in it, makes it float and slows it, splashes the surface with a sound as bodies fall in
// or climb out, keeps the player's under-water loop going and moves the waves. An object touching
// several waters counts them in its waterCounter; only the first it entered acts on it.
class WaterAddition : public So_Addition
{
public:
    static constexpr int kType = 17;

    // What this water is to a tracked object.
    enum State
    {
        kLeft = 0,           // primary, not seen in contact yet this step
        kPrimary = 1,        // in it, and this water acts on it
        kSecondary = 2,      // touching it while another water acts on it
        kSecondaryLeft = 3,  // secondary, not seen in contact yet this step
    };

    // Entering needs a penetration at least this deep.
    static constexpr float kEnterDepth = 0.1f;
    // The damping of a body while it is in water.
    static constexpr float kWaterDamping = 0.9f;
    // A speed that makes the strongest splash and the loudest sound.
    static constexpr float kFullSplashSpeed = 1500.0f;
    static constexpr float kMaxSplash = 250.0f;
    // Bodies of physics kind 2 (light, floating things) splash six times weaker at most.
    static constexpr float kMaxFloaterSplash = 41.666668f;

    explicit WaterAddition(float parameter);
    ~WaterAddition() override;
    WaterAddition(const WaterAddition&) = delete;
    WaterAddition& operator=(const WaterAddition&) = delete;

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static So_Addition* readRecord(std::istream& in, int type);
    // Makes the drawing of a water from its box in its body's own coordinates.
    using SurfaceMaker = std::function<StaticWaterGraphics*(float left, float bottom, float right, float surface)>;
    // A body of water from (left, bottom) to (right, surface) in the world: a static contact-only
    // box centred in it, the drawing bound to it and the water addition. Not yet in the scene.
    static SceneObject* makePool(float left, float bottom, float right, float surface, const SurfaceMaker& drawing,
                                 float parameter = 0);
    // The splash strength of a body moving at this velocity, with its physics kind.
    static float splashStrength(float vx, float vy, int physicsKind);
    // The volume of a splash sound at this speed.
    static int splashVolume(float speed);

    // Kept in the file; the water itself does not use it.
    float parameter;
    bool firstUpdate = true;
    // In the order the objects came; not owned: an object that leaves the scene leaves the list.
    std::vector<std::pair<SceneObject*, int>> tracked;

private:
    void touch(SceneObject* owner, SceneObject* object, const class btPersistentManifold* manifold);
    void sweep(SceneObject* owner);
    void enter(SceneObject* owner, SceneObject* object);
    void buoy(SceneObject* owner, SceneObject* object);
    void splashAndSound(SceneObject* owner, SceneObject* object, bool entering);
    StaticWaterGraphics* movingSurface(SceneObject* owner) const;

    float waterTop = 0;
    int removalListener = 0;
};
