/*
 * Builds small scenes with extreme but readable values, writes each as map text and hands the text
 * to the fuzz handlers, which load and run it. A scene is thus never run directly: whatever a case
 * sets must survive writing and reading first. Each case is a function that adds to a common floor
 * and crate, and the last entry of the table applies the others together. The handler's answer is
 * checked along with its accepted flag, because a map refused on reading would otherwise pass
 * without being run.
 */
#include "fuzz/FuzzTestSupport.h"

#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <sstream>

namespace {
// Values a map may hold that read cleanly but no level would use. Each case adds its own to a
// scene with a floor and a crate, alone and all together.
SceneObject* box(SceneData& data, float x, float y, float halfWidth, float halfHeight, float mass)
{
    PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, 0, 0.5f, mass);
    auto* drawing = new PhysicsGraphicsObject(makeRectPolygon(halfWidth, halfHeight, -1, 0, 1, 1, 1, 1, 1, 1), body);
    auto* object = new SceneObject(body, drawing, SceneObject::kKindPlain);
    // The object now belongs to the scene data, which absurdMap discards once the text is written.
    data.objects.push_back(object);
    return object;
}

btRigidBody* bodyOf(SceneObject* object)
{
    return object->physics->body;
}

// At the edge of what a body record holds, flying outward as fast as a record allows.
void farBody(SceneData& data, SceneObject*)
{
    const float edge = PhysicsObject::kMaxPosition;
    // The lower right corner, moving right and down, so the first step already carries it past the
    // edge.
    SceneObject* far = box(data, edge, -edge, 5, 5, 1);
    bodyOf(far)->setLinearVelocity(btVector3(PhysicsObject::kMaxSpeed, -PhysicsObject::kMaxSpeed, 0));
    // A box two million units wide that starts halfway up and moves left and up at full speed.
    SceneObject* huge = box(data, 0, edge / 2, 1e6f, 1e6f, 1e9f);
    bodyOf(huge)->setLinearVelocity(btVector3(-PhysicsObject::kMaxSpeed, PhysicsObject::kMaxSpeed, 0));
}

void tinyMass(SceneData& data, SceneObject* crate)
{
    // The crate's top is at 17, this box spans 20 to 30 and the heavy one starts at 35, so the
    // heavy one comes down on it.
    SceneObject* feather = box(data, 0, 25, 5, 5, 1e-30f);
    // Pressed between the crate and a heavy box, and spun.
    box(data, 0, 40, 5, 5, 1e6f);
    bodyOf(feather)->setAngularVelocity(btVector3(0, 0, 1e6f));
    // The anchors start apart: y 20 on the feather, y 17 on the crate. The joint therefore pulls
    // from the first step, between masses of 1e-30 and 2.
    data.joints.push_back(new btHingeConstraint(*bodyOf(feather), *bodyOf(crate), btVector3(0, -5, 0),
                                                btVector3(0, 5, 0), btVector3(0, 0, 1), btVector3(0, 0, 1), true));
}

void crossedLimits(SceneData& data, SceneObject* crate)
{
    SceneObject* arm = box(data, 20, 15, 10, 2, 1);
    auto* hinge = new btHingeConstraint(*bodyOf(crate), *bodyOf(arm), btVector3(5, 0, 0), btVector3(-10, 0, 0),
                                        btVector3(0, 0, 1), btVector3(0, 0, 1), true);
    // The lower limit lies above the upper one. Bullet reads such a hinge as having no limit,
    // which leaves the motor below free to spin it.
    hinge->setLimit(1.0f, -1.0f);
    hinge->enableAngularMotor(true, 1e6f, 1e9f);
    data.joints.push_back(hinge);
    SceneObject* slider = box(data, -20, 15, 3, 3, 1);
    // Both frames are the identity, so the joint ties the two centres, which start 20 apart in x
    // and 3 in y. The limits below are crossed on x, y and the turn about z.
    auto* spring = new myGeneric6DofSpringConstraint(*bodyOf(crate), *bodyOf(slider), btTransform::getIdentity(),
                                                     btTransform::getIdentity());
    spring->setLinearLowerLimit(btVector3(5, 5, 0));
    spring->setLinearUpperLimit(btVector3(-5, -5, 0));
    spring->setAngularLowerLimit(btVector3(0, 0, 2));
    spring->setAngularUpperLimit(btVector3(0, 0, -2));
    spring->enableSpring(0, true);
    // The spring's rest point is far outside the world, so it can never be satisfied.
    spring->setEquilibriumPoint(0, 1e9f);
    data.joints.push_back(spring);
}

void emitterAtItsCap(SceneData&, SceneObject* crate)
{
    ParticleProperties p;
    // At this rate, with a lifetime of 1e9, particles hardly ever expire and the count is left to
    // the emitter's cap.
    p.rate = 1000;
    p.lifetime = 1e9f;
    p.fadeTime = 1e9f;
    p.startSize = 1e6f;
    p.endSize = 0;
    p.speed = 1e9f;
    p.acceleration[1] = 1e9f;
    p.spinRange = 1e9f;
    p.spread = 1e9f;
    // Opaque at both ends, so the particles do not start or end invisible.
    p.startColor[3] = p.endColor[3] = 1;
    crate->addAddition(new ParticleEmiter(p));
}

struct Case
{
    const char* name;
    // Gets the scene to add to and its crate, for cases that fasten something to it.
    std::function<void(SceneData&, SceneObject*)> add;
};
const Case kCases[] = {{"bodies at the edge of the world, flying outward", farBody},
                       {"a mass of 1e-30", tinyMass},
                       {"joints whose limits are crossed", crossedLimits},
                       {"an emitter at its cap", emitterAtItsCap},
                       {"all of them", [](SceneData& data, SceneObject* crate) {
                            // Stops before this entry itself, which would otherwise call itself
                            // without end. A new case goes ahead of it, and the 4 must grow with
                            // it.
                            for (const Case* c = kCases; c != kCases + 4; ++c)
                                c->add(data, crate);
                        }}};

std::string absurdMap(const std::function<void(SceneData&, SceneObject*)>& add)
{
    SceneData data;
    // The floor has mass 0 and its top at y 5; the crate's underside is at 7, so it has a short
    // drop before it rests.
    box(data, 0, 0, 500, 5, 0);
    SceneObject* crate = box(data, 0, 12, 5, 5, 2);
    add(data, crate);
    std::ostringstream text;
    writeScene(text, data.objects, data.joints, SceneTail());
    // Only the text is kept; the bodies and joints made for it are dropped before the map is
    // loaded again.
    data.discard();
    return text.str();
}

using AbsurdSceneTest = FuzzInputsTest;
} // namespace

TEST_F(AbsurdSceneTest, LoadsRunsAndSavesWithoutNaNReachingTheRenderer)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        bool accepted = false;
        // The leading zero byte tells the handler that plain map text follows; the replay test
        // puts a 1 before compressed maps.
        EXPECT_EQ(FuzzInputs::runScene('\0' + absurdMap(c.add), &accepted), "");
        EXPECT_TRUE(accepted) << "the values must read cleanly, or the scene never ran";
    }
}

// Past the edge a body's inertia and place lose all precision: such a map is refused whole.
TEST_F(AbsurdSceneTest, ABodyABillionUnitsAwayIsRefusedCleanly)
{
    // Starts as true, the opposite of what is expected, so a handler that never writes it fails
    // the test. The refusal itself must bring no complaint.
    bool accepted = true;
    EXPECT_EQ(FuzzInputs::runScene('\0' + absurdMap([](SceneData& data, SceneObject*) { box(data, 1e9f, 0, 5, 5, 1); }),
                                   &accepted),
              "");
    EXPECT_FALSE(accepted);
}
