/*
 * Exercises single physics bodies: moving static ones step by step, placing the drawn matrix
 * between or beyond simulation steps, and writing bodies to text and reading them back. Saved text
 * serves as the measure of equality, so a round trip is save, read, save and compare. Malformed
 * records have to end in an EngineError, while the null token gives a null pointer and leaves the
 * stream ready for what follows.
 */
#include "sceneManager/SceneTestSupport.h"

#include "core/EngineError.h"

#include <BulletCollision/CollisionShapes/btBox2dShape.h>

#include <sstream>

namespace {
struct MoveCase
{
    const char* name;
    float mass;
    float targetX, targetY, step;
    bool arrived;
    float endX, endY;
};

// The target (3, 4) is exactly 5 from the start, so steps of 5 and 5.01 fall on either side of the
// arrival test. Both end on the target, but only a step greater than the distance returns true. A
// dynamic body returns true at once, so a loop waiting for arrival ends without moving it.
const MoveCase kMoveCases[] = {
    {"dynamic bodies are left alone", 1, 10, 0, 1, true, 0, 0},
    {"one step short moves exactly the step", 0, 10, 0, 3, false, 3, 0},
    {"a step equal to the distance is not yet arrival", 0, 3, 4, 5, false, 3, 4},
    {"within one step lands on the target", 0, 3, 4, 5.01f, true, 3, 4},
};

std::string bodyText(const PhysicsObject& object)
{
    std::ostringstream out;
    object.save(out);
    return out.str();
}

// A null result becomes the word "null", so it shows up as differing text instead of being
// dereferenced.
std::string roundTrip(const std::string& text)
{
    std::istringstream in(text);
    std::unique_ptr<PhysicsObject> read(PhysicsObject::read(in));
    return read ? bodyText(*read) : std::string("null");
}
} // namespace

TEST_F(SceneTest, MoveTowardsFollowsTheTable)
{
    for (const MoveCase& c : kMoveCases)
    {
        std::unique_ptr<PhysicsObject> body(PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, c.mass));
        EXPECT_EQ(body->moveTowards(c.targetX, c.targetY, c.step), c.arrived) << c.name;
        const btVector3& origin = body->body->getWorldTransform().getOrigin();
        EXPECT_FLOAT_EQ(origin.x(), c.endX) << c.name;
        EXPECT_FLOAT_EQ(origin.y(), c.endY) << c.name;
    }
}

TEST_F(SceneTest, MoveTowardsEndsExactlyOnTheTargetAndKeepsTheBroadphaseInStep)
{
    SceneObject* slider = addBox(0, 0, 1, 1, 0);
    int calls = 0;
    // The distance is about 12.51, so at 0.7 a call 17 calls fall short and the 18th arrives. The
    // limit ends the test if arrival never comes.
    while (!slider->physics->moveTowards(10.3f, -7.1f, 0.7f))
        ASSERT_LT(++calls, 100);
    const btVector3& origin = slider->physics->body->getWorldTransform().getOrigin();
    // Compared exactly, not within rounding: the last move has to set the target itself, because
    // adding up steps of 0.7 would leave a small error.
    EXPECT_EQ(origin.x(), 10.3f);
    EXPECT_EQ(origin.y(), -7.1f);
    EXPECT_EQ(origin.z(), 0.0f);
    // No simulation step runs between the move and these queries, so moveTowards itself has to
    // refresh the body's box in the broadphase. Otherwise the body would still be found at the
    // origin.
    std::vector<btRigidBody*> found = physicsModule->queryBox(10.3f, -7.1f, 0.1f, 0.1f);
    EXPECT_EQ(found, std::vector<btRigidBody*>{slider->physics->body});
    EXPECT_TRUE(physicsModule->queryBox(0, 0, 0.1f, 0.1f).empty());
}

TEST_F(SceneTest, InterpolationFollowsTheRenderMode)
{
    std::unique_ptr<PhysicsObject> body(PhysicsObject::makeCircleBody(0, 0, 1, 0, 0, 1));
    // From 0 to 10, mode 1 blends the two places (alpha 0.5 gives 5), mode 2 carries the same
    // movement on past the current one (10 + 0.5 * 10 = 15), and mode 3 ignores alpha and gives
    // 10.
    body->previousTransform.setOrigin(btVector3(0, 0, 0));
    body->body->getWorldTransform().setOrigin(btVector3(10, 0, 0));
    struct Case
    {
        int mode;
        float alpha;
        float x;
    } cases[] = {{1, 0, 0}, {1, 0.5f, 5}, {1, 1, 10}, {2, 0, 10}, {2, 0.5f, 15}, {3, 0.7f, 10}};
    for (const Case& c : cases)
    {
        renderMode = c.mode;
        renderAlpha = c.alpha;
        body->interpolate();
        EXPECT_FLOAT_EQ(body->getMatrix().getOrigin().x(), c.x) << "mode " << c.mode << " alpha " << c.alpha;
    }
    // Mode 0 carries the body forward by the time gathered towards the next step.
    renderMode = 0;
    body->body->setLinearVelocity(btVector3(60, 0, 0));
    // Half a step at 60 units a second adds 60 * 0.5 / 60 = 0.5.
    physicsModule->accumulator = 0.5 / 60;
    body->interpolate();
    EXPECT_FLOAT_EQ(body->getMatrix().getOrigin().x(), 10.5f);
    // Lazy physics can leave many periods gathered; the drawing goes no further than one step.
    physicsModule->period = 1.0 / 60;
    // Unlimited, 40 periods would carry the body to 50; held to one period it moves 1, giving 11.
    physicsModule->accumulator = 40.0 / 60;
    body->interpolate();
    EXPECT_FLOAT_EQ(body->getMatrix().getOrigin().x(), 11.0f);
    renderAlpha = 1;
}

TEST_F(SceneTest, BodyRecordsReadBackToTheSameText)
{
    std::vector<std::unique_ptr<PhysicsObject>> bodies;
    bodies.emplace_back(PhysicsObject::makeCircleBody(1.5f, -2, 7.25f, 0.3f, 0.6f, 2));
    bodies.emplace_back(PhysicsObject::makeBoxBody(-40, 12.5f, 32, 8, 0.1f, 0.9f, 0));
    bodies.emplace_back(PhysicsObject::makePolygonBody({0, 0, 10, 0, 5, 8}, 3, 4, 0, 1, 5));
    auto* compound = new btCompoundShape(true);
    btTransform placed(btQuaternion(btVector3(0, 0, 1), 0.5f), btVector3(2, 3, 0));
    compound->addChildShape(placed, makeBoxShape(4, 2));
    compound->addChildShape(btTransform::getIdentity(), makeCircleShape(3));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-5, 0, 0)),
                            makePolygonShape({0, 0, 1, 0, 0, 1}));
    bodies.emplace_back(PhysicsObject::makeBody(compound, 100, 200, 0.2f, 0.4f, 3));
    bodies[0]->body->setLinearVelocity(btVector3(12, -3, 0));
    bodies[0]->kind = 3;
    bodies[0]->buoyancy = 0.25f;
    bodies[1]->body->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                       bodies[1]->body->getCollisionFlags());
    // A turned body gives rotation numbers other than 0 and 1, which also have to come back as the
    // same text.
    bodies[3]->body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), 1.0f));

    for (const auto& body : bodies)
    {
        std::string text = bodyText(*body);
        // Only what save writes is compared, so a field that is left out of the record is not
        // covered here.
        EXPECT_EQ(roundTrip(text), text);
    }
    EXPECT_EQ(bodyText(*bodies[0]).substr(0, 2), "8 ");
    // A static body is stored with mass 0, a box with the margin in its half extents.
    EXPECT_EQ(bodyText(*bodies[1]), "17 0.9 0.1 0 32 8 -40 12.5 1 0 0 1 0 0 0 1 0.7 ");
    // A polygon gives its point count, 3, before the coordinates, and its place, 3 4, after them.
    EXPECT_EQ(bodyText(*bodies[2]).substr(0, 30), "4 1 0 5 3 0 0 10 0 5 8 3 4 1 0");

    // Static and non-colliding are not just text: the mass of 0 and the cleared collision flag
    // have to take effect on the body that is read.
    std::istringstream in(bodyText(*bodies[1]));
    std::unique_ptr<PhysicsObject> back(PhysicsObject::read(in));
    EXPECT_TRUE(back->isStatic());
    EXPECT_FALSE(back->collides());
}

TEST_F(SceneTest, ANullBodyIsOneToken)
{
    // Reading stops right after the null token, so another record can follow in the same stream.
    std::istringstream in("00000000 next");
    EXPECT_EQ(PhysicsObject::read(in), nullptr);
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "next");
}

TEST_F(SceneTest, BadBodyRecordsAreCorrupt)
{
    // The lines starting with 8 are variations on one circle record, "8 1 0 1 2 0 0 1 0 0 1 0 0 1
    // 1 0.7 ", each spoiled in a single place: mass is the fourth number, radius the fifth and
    // position the next two.
    const char* cases[] = {
        "5 1 0 1 2 ",                            // no such shape
        "31 1 0 1 1 0 0 1 0 0 1 31 ",            // compound inside a compound
        "31 1 0 1 0 ",                           // empty compound
        "4 1 0 1 0 0 0 1 0 0 1 0 0 0 1 0.7 ",    // polygon of no points
        "4 1 0 1 99999999 0 0 ",                 // more points than bytes
        "8 1 0 -1 2 0 0 1 0 0 1 0 0 1 1 0.7 ",   // negative mass
        "8 1 0 1 -2 0 0 1 0 0 1 0 0 1 1 0.7 ",   // negative radius
        "8 1 0 1 2 0 0 1 0 0 1 0 0 2 1 0.7 ",    // a bool that is neither 0 nor 1
        "8 1 0 1 2 0 0 1 0 0 1 0 0 1 1",         // cut short
        "8 1 nan 1 2 0 0 1 0 0 1 0 0 1 1 0.7 ",  // not a number
        "8 1 0 1 2 0 0 1 0 0 1 1e39 0 1 1 0.7 ", // beyond a float
        "8 1 0 1 1e30 0 0 1 0 0 1 0 0 1 1 0.7 ", // a size whose inertia overflows
        "8 1 0 1 2 3e20 0 1 0 0 1 0 0 1 1 0.7 ", // a position beyond the world
    };
    for (const char* text : cases)
    {
        std::istringstream in(text);
        // If a read does not throw, the delete frees the body it returned, and deleting null does
        // nothing.
        EXPECT_THROW(delete PhysicsObject::read(in), EngineError) << text;
    }
}
