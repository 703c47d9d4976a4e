#pragma once
#include "sceneManager/SceneObject.h"

class btVector3;

// A region that bodies overlap freely and that pushes every movable body touching it, with the
// same acceleration whatever its mass. Made only by the scene file reader.
class Forcefield : public SceneObject
{
public:
    Forcefield(float forceX, float forceY, PhysicsObject* physics, GraphicsObject* graphics, int kind);

    void save(std::ostream& out) const override;
    void update() override;

    // Gives every movable body touching `field` (a point no farther than reach) the acceleration
    // push, in units of gravity; once per manifold, applied by the next world step.
    static void pushTouching(const PhysicsObject& field, float reach, const btVector3& push);

    static SceneObject* read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind);

    // The push in units of gravity: 1 is an acceleration as strong as gravity's.
    float force[4] = {0, 0, 0, 0};
};
