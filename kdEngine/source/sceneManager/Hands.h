#pragma once
#include "sceneManager/EqWeapon.h"

#include <LinearMath/btVector3.h>

class btHingeConstraint;
class btRigidBody;
class btTypedConstraint;

// The human player's hands: they pick up a body they touch by a hinge to the character, turn it
// toward the aim point, drop or throw it, or push off it in mid-air. The physics module owns the
// hinge while it exists; removing it or the held body anywhere clears the hands.
class Hands : public EqWeapon
{
public:
    static constexpr int kKind = 2;
    static constexpr float kThrowStrength = 500.0f;
    // The heaviest body the hands carry, unless it floats (kind 2).
    static constexpr float kMaxLoad = 3.0f;

    Hands();
    ~Hands() override;

    int getKind() override { return kKind; }
    // Aims the carried body toward the aim point.
    void update() override;
    void onPrimaryPress() override;
    void onPrimaryRelease() override;
    // Picks or throws.
    void use(float x, float y, float angle) override;
    SceneObject* createProjectile(float, float, float, float, float) override { return nullptr; }

    // Drops the held body; false when there was no hinge.
    bool release(bool silent);
    // The direction of the grip point seen from the character, as an angle from straight up.
    bool carryAngle(float& angle) const;
    // Drops the carried body pushing the character up from it.
    void jumpOff();
    // Looks for a touched body to pick; true when one was taken.
    bool tryPick(bool silent);
    // Takes again, by the same grip, a body just let go (for a save): the hold kept the two from
    // touching, so tryPick would not find it. False when it has left the scene.
    bool holdAgain(SceneObject* object, const btVector3& grip, bool silent);
    void throwHeld();
    // Whether the held object is still in the scene.
    bool holdsLiveObject() const;

    // The physics module's calls when a joint or a body leaves the world.
    static void forgetJoint(const btTypedConstraint* removed);
    static void forgetBody(const btRigidBody* removed);

    btHingeConstraint* joint = nullptr;
    btVector3 gripPoint{0, 0, 0};
    float baseAngle = 0.0f;
    float pickAngle = 0.0f;
    SceneObject* heldObject = nullptr;
    bool pickRequested = false;

private:
    void playAtOwner(const char* name);
    // The hinge to the other body, gripped at the point in its own frame.
    void grip(SceneObject* other, const btVector3& localGrip, bool silent);
};
