#pragma once
#include "sceneManager/Player.h"
#include "sound/SoundManager.h"

#include <cstdint>
#include <vector>

// The enemy: a small dark body with two red eyes and horns that walks its waypoints, hunts the
// person's character when it comes near, calls the enemies around it, bites what it hunts, groans,
// lights its eyes while hunting and dies in bright light. Owned by the scene.
class EvilPlayer : public Player
{
public:
    // States; level logic writes them.
    static constexpr int32_t kPatrolling = 0;
    static constexpr int32_t kHunting = 1;
    // Any other state stands still; this one is also left out of alerts and groans.
    static constexpr int32_t kInert = 3;

    static constexpr int kSearchInterval = 20;
    static constexpr float kSearchHalfWidth = 400.0f;
    static constexpr float kSearchHalfHeight = 300.0f;
    // A bite comes only when more steps than this passed since the last.
    static constexpr int kBiteInterval = 20;
    static constexpr int kDefaultBite = 25;
    // Light whose mean channel is above this kills.
    static constexpr int kDeadlyLight = 128;
    // Patrol steps without a sighting after which the eyes go out.
    static constexpr int kEyesOutAfter = 200;
    static constexpr float kArrival = 9.0f;
    static constexpr float kBodyRadius = 10.0f;

    // The target of an enemy that another one called: no object has this address, and it is only
    // ever compared, never followed.
    static SceneObject* const kAlertMarker;
    // The target of an enemy whose target left the scene: it had one, so the next sighting is no
    // first one, but there is nothing to chase or bite until the next search.
    static SceneObject* const kLostMarker;

    // A new enemy at the origin with its body, drawing, hands, lap sound and light reader.
    EvilPlayer();
    // An enemy of a save, over the parts already read; its sound, reader and eye lights come
    // back with the saved additions.
    EvilPlayer(PhysicsObject* physics, GraphicsObject* graphics);
    ~EvilPlayer() override;

    void save(std::ostream& out) const override;
    void move(float dx, float dy) override;
    void update() override;
    bool jump() override { return Player::jump(); }
    void die() override;

    void groan() override;
    void searchTarget() override;
    void eyesOn() override;
    void eyesOff() override;
    bool eyesLit() const override { return eyesAreLit; }
    bool hasTarget() const override { return target != nullptr; }
    bool isInert() const override { return state == kInert; }
    void followAlert(const btVector3& point) override;
    const std::vector<SceneObject*>& nearbyObjects() const override { return nearby; }

    // Replaces the waypoints; the walk starts again at the first.
    void setWaypoints(std::vector<btVector3> points);

    // The statistics, eyes, state and waypoints; raises "file corrupted".
    static SceneObject* read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind);

    int32_t state = kHunting;
    int32_t lastBiteTick = 0;
    std::vector<btVector3> waypoints;
    // Found by the last search; not owned: an object that leaves the scene leaves the list.
    std::vector<SceneObject*> nearby;
    // Null, the object it hunts, or one of the markers.
    SceneObject* target = nullptr;
    bool eyesAreLit = false;
    int32_t stepsUnseen = 0;
    int32_t waypointIndex = 0;

private:
    void initialise();
    // Drops every reference to an object leaving the scene.
    void forget(SceneObject* gone);
    bool killedByLight() const;
    void think();
    void patrol();
    void chase(const btVector3& point);
    SceneObject* findTarget();
    void alert();
    void bite();
    void playAt(const std::string& name, SoundOwner owner, int volume);

    int removalListener = 0;
};
