#pragma once
#include "sceneManager/PlayerStatistics.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/SpeechLayout.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class Hands;
class Inventory;
class Text;
class btPersistentManifold;

// The scene object that walks: driven by a word of movement flags (the controls, a scripted walk
// or an enemy's logic), it finds its ground, walks, jumps and swims, speaks queued lines over its
// head, lets its current item act and dies when its health falls below 0. Owned by the scene.
class Player : public SceneObject
{
public:
    // Movement flags.
    static constexpr uint32_t kLeft = 1;
    static constexpr uint32_t kUp = 2;
    static constexpr uint32_t kRight = 4;
    static constexpr uint32_t kPrimaryButton = 0x2000;
    static constexpr uint32_t kSecondaryButton = 0x4000;
    static constexpr uint32_t kDown = 0x8000;
    static constexpr uint32_t kShift = 0x10000;
    static constexpr uint32_t kMoveFlags = kLeft | kUp | kRight | kDown;

    // How long the ground is remembered after the contact ends, so a jump just off a ledge works.
    static constexpr int kGroundMemory = 17;
    // A jump holds the up flag for this many steps; its first ten add lift.
    static constexpr int kJumpSteps = 20;
    static constexpr int kJumpLiftSteps = 10;
    static constexpr int kInventoryCapacity = 10;

    Player(PhysicsObject* physics, GraphicsObject* graphics, int kind);
    ~Player() override;

    void save(std::ostream& out) const override;
    void update() override;
    // health -= (1 - armour / 100) * amount, truncated toward zero.
    void damage(int amount) override;
    Player* asPlayer() override { return this; }

    // The shown line's extent in the world before any lift; the speech layout reads it.
    SpeechLayout::Line speechExtent() const;
    // Raises the shown line to lift over where it is said, or holds it back from view.
    void placeSpeech(float lift, bool shown);

    virtual float getLandingImpulse();
    virtual bool moveDown();
    virtual bool moveLeft();
    virtual bool moveRight();
    virtual bool jump();
    virtual bool swimUp();
    virtual bool swimDown();
    virtual bool swimLeft();
    virtual bool swimRight();
    virtual void die();
    virtual void setStatistics(const PlayerStatistics& newStatistics);

    // What an enemy's hands ask of the character that holds them. A plain character has no
    // enemy logic, so these do nothing; the enemy fills them in.
    virtual void groan() {}
    virtual void searchTarget() {}
    virtual void eyesOn() {}
    virtual void eyesOff() {}
    virtual bool eyesLit() const { return false; }
    virtual bool hasTarget() const { return false; }
    virtual bool isInert() const { return false; }
    // Walks toward the point and takes the alert marker as its target.
    virtual void followAlert(const btVector3& point) { walkTo(point); }
    // The scene objects its last target search found.
    virtual const std::vector<SceneObject*>& nearbyObjects() const;

    void takeDamage(int amount) { damage(amount); }
    // Queues a line shown over the head for `duration` physics steps.
    void talk(const std::string& line, int duration);
    // Shows the line now, before the queued ones; the line it cuts short comes back after it for
    // the rest of its time.
    void talkNow(const std::string& line, int duration);
    void stopTalk();
    // One step of a scripted walk toward the point; setting the target makes every update repeat it.
    void walkTo(const btVector3& point);
    void walkTo(float x, float y) { walkTo(btVector3(x, y, 0)); }
    void clearMoveFlags() { flags &= ~kMoveFlags; }
    // Drops what the hands hold, if they are the current item.
    void releaseHeld(bool silent);
    // The current item when it is the hands, else null.
    Hands* hands() const;
    btVector3 origin() const;
    // Whether the hands hold a body of physics kind 2 that is not static (such a load is not braked).
    bool carriesFloatingLoad() const;

    // The statistics record; raises "file corrupted".
    static SceneObject* read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind);

    // The level's upright frame turned into world axes (the world orientation, row by row).
    static btVector3 toWorld(const btVector3& v);
    // Radians from straight up toward d, counter-clockwise positive: negative when d points right.
    static float angleFromUp(const btVector3& d);
    static int now();

    uint32_t flags = 0;
    Inventory* inventory = nullptr;
    bool swimmingDown = false;
    bool leftFree = true;
    bool rightFree = true;
    int32_t lastJumpTick = 0;
    int32_t lastGroundTick = 0;
    Text* speechText = nullptr;
    // Where the shown line sits over the body, and how far the layout has lifted it from there.
    btVector3 speechOffset{0, 0, 0};
    float speechLift = 0.0f;
    std::string idleLine;
    PlayerStatistics statistics;
    int32_t textTimer = -1;
    std::deque<std::pair<std::string, int>> lines;
    SceneObject* groundObject = nullptr;
    SceneObject* rememberedGround = nullptr;
    btVector3 groundContact{0, 0, 0};
    btVector3 groundVelocity{0, 0, 0};
    btVector3 groundNormal{0, 0, 0};
    btVector3 aimPoint{0, 0, 0};
    btVector3 walkTarget{0, 0, 0};

protected:
    // The contact manifolds that count for standing and walking, with the side that is this body.
    template <typename Visit> void forEachFootingContact(Visit visit);
    void scanContacts();
    void speak();
    void moveByFlags();
    void useItem();
    void showLine(const std::string& line);
    void removeSpeech();
    // The shared half of the walks and swims: false when already faster than full speed.
    bool belowSpeedLimit(float target) const;
    void steer(float target, bool free, float keep);
    // side -1 is left, +1 right.
    bool walk(float side);
    bool swim(float side);
    void pushGround(float impulse);
    float halfWidth() const;

    bool dying = false;
};
