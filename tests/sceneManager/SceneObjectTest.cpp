/*
 * Covers what single scene objects do: collecting contacts, taking damage, touching others,
 * breaking into debris and pushing bodies as a forcefield. Objects are registered with the shared
 * scene manager, moved on by whole steps and then read through their Bullet bodies. Breaking has
 * two stages: the pieces appear at once, while the broken object stays until the step ends.
 * Objects that a test does not register have to be freed by that test.
 */
#include "sceneManager/SceneTestSupport.h"
#include "sceneManager/TestAdditions.h"

#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "sceneManager/DestructionObject.h"
#include "sceneManager/Forcefield.h"

#include <BulletCollision/CollisionShapes/btBox2dShape.h>

namespace {
class SceneObjectTest : public SceneTest
{
protected:
    TestAdditionReaders readers;
};

// Counterpart of addBox for round bodies. The drawing is built around the origin and tied to the
// body, which gives it its place; the manager owns the result.
SceneObject* addCircle(float x, float y, float radius, float mass)
{
    PhysicsObject* body = PhysicsObject::makeCircleBody(x, y, radius, 0, 0.5f, mass);
    auto* object =
        new SceneObject(body, new PhysicsGraphicsObject(makeCirclePolygon(radius, -1, 0, 1, 1, 1, 1, 1, 1), body), 0);
    SceneManager::getInstance()->addObject(object);
    return object;
}
} // namespace

TEST_F(SceneObjectTest, OnlyAdditionsButHealthMakeABodyCollectContacts)
{
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    // Health alone asks for no contacts. The first other addition switches collecting on, and
    // removing that addition does not switch it off again.
    box->addAddition(new CountedHealthAdd(5));
    EXPECT_FALSE(box->physics->collectContacts);
    auto* word = new WordAdd(3, "TRIGGER");
    box->addAddition(word);
    EXPECT_TRUE(box->physics->collectContacts);
    box->removeAddition(word);
    EXPECT_TRUE(box->physics->collectContacts);
    EXPECT_EQ(box->getAddition(3), nullptr);
}

TEST_F(SceneObjectTest, DamageReachesTheFirstHealthOnly)
{
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    // Without a health addition the damage has nowhere to go and must simply do nothing.
    box->damage(10);
    auto* first = new CountedHealthAdd(30);
    auto* second = new CountedHealthAdd(30);
    box->addAddition(new WordAdd(3, "x"));
    box->addAddition(first);
    box->addAddition(second);
    // 30 - 12 = 18, and the negative damage then heals 2, which gives 20. The word addition in
    // front is passed over, and the second health keeps its 30.
    box->damage(12);
    box->damage(-2);
    EXPECT_EQ(first->points, 20);
    EXPECT_EQ(second->points, 30);
}

TEST_F(SceneObjectTest, TouchTestsUseTheOtherShapesMargin)
{
    // With its centre at -10 and a half-height of 10, the top of the ground is at y = 0. The ball,
    // radius 6 at y = 6, starts right on it. All three objects carry an addition other than
    // health, since their bodies would collect no contacts without one.
    SceneObject* ground = addBox(0, -10, 100, 10, 0);
    ground->addAddition(new NameAdd("ground"));
    SceneObject* ball = addCircle(0, 6, 6, 1);
    ball->addAddition(new NameAdd("ball"));
    SceneObject* box = addBox(40, 30, 5, 5, 1);
    box->addAddition(new WordAdd(3, "probe"));
    // A second and a half, enough for the box to drop from y = 30 and come to rest on the ground.
    steps(90);
    EXPECT_TRUE(ball->isTouching("ground"));
    EXPECT_TRUE(box->isTouching("ground"));
    EXPECT_FALSE(box->isTouching("ball"));
    EXPECT_FALSE(box->isTouching("grou"));
    EXPECT_TRUE(box->hasContact());

    // Lying on the ball touches it.
    box->physics->body->getWorldTransform().setOrigin(btVector3(0, 17, 0));
    // The top of the ball is at 12, and the half-height of 5 puts the centre of the box at 17. The
    // speed is cleared so that the one step does not carry the box away from there.
    box->physics->body->setLinearVelocity(btVector3(0, 0, 0));
    steps(1);
    EXPECT_TRUE(box->isTouching("ball"));

    // Bodies that take no part in contact response are no contact.
    ground->physics->body->setCollisionFlags(ground->physics->body->getCollisionFlags() |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Back on the ground and far from the ball. Bullet still finds the overlap with a body that
    // gives no response, so isTouching stays true while hasContact turns false.
    box->physics->body->getWorldTransform().setOrigin(btVector3(60, 5, 0));
    steps(1);
    EXPECT_FALSE(box->hasContact());
    EXPECT_TRUE(box->isTouching("ground"));
}

TEST_F(SceneObjectTest, ASinglePolygonBreaksIntoOneSmallBoxWhereItWas)
{
    SceneObject* crate = addBox(30, 40, 8, 8, 1);
    // Turned, so that a piece which took over the position but not the rotation would be noticed.
    crate->physics->body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), 0.5f));
    // A copy taken before the break. It can be compared exactly, as no step runs before the
    // checks.
    btTransform placement = crate->physics->body->getWorldTransform();
    GraphicsObject* drawing = crate->graphics;
    crate->addAddition(new CountedHealthAdd(5));
    // Uses up all 5 points, which breaks the crate without a direct call to breakApart.
    crate->damage(5);
    SceneManager* scene = SceneManager::getInstance();
    ASSERT_EQ(scene->debris.size(), 1u);
    SceneObject* piece = scene->debris.front();
    // The drawing changes hands instead of being copied. The crate has to drop its pointer, or
    // both would free it.
    EXPECT_EQ(piece->graphics, drawing);
    EXPECT_EQ(crate->graphics, nullptr);
    auto* shape = static_cast<btBox2dShape*>(piece->physics->body->getCollisionShape());
    // The body of the piece has a half-width of 1, although the crate had 8.
    EXPECT_FLOAT_EQ(shape->getHalfExtentsWithMargin().x(), 1);
    EXPECT_EQ(piece->physics->body->getWorldTransform().getOrigin(), placement.getOrigin());
    EXPECT_TRUE(piece->physics->body->getWorldTransform().getBasis() == placement.getBasis());
    EXPECT_TRUE(scene->hasObject(crate)) << "the broken object stays until the step ends";
    steps(1);
    EXPECT_FALSE(scene->hasObject(crate));
    EXPECT_TRUE(scene->hasObject(piece));
}

TEST_F(SceneObjectTest, AGroupBreaksIntoAPiecePerPart)
{
    PhysicsObject* body = PhysicsObject::makeBoxBody(100, 50, 20, 10, 0, 0, 1);
    auto* group = new MultiGraphics();
    // Makes a rectangle away from the group's origin by shifting its corners. Positions are stored
    // as x, y, x, y, hence the step of 2. The part gets no body here; setPhysicsObject on the
    // group supplies it later.
    auto part = [](float x, float y, float hw, float hh) {
        PolygonData data = makeRectPolygon(hw, hh, -1, 0, 1, 1, 1, 1, 1, 1);
        for (size_t i = 0; i < data.positions.size(); i += 2)
        {
            data.positions[i] += x;
            data.positions[i + 1] += y;
        }
        return new PhysicsGraphicsObject(data, nullptr);
    };
    group->add(part(-10, 0, 10, 10));
    group->add(part(10, 0, 6, 4));
    auto* nested = new MultiGraphics();
    nested->add(part(0, 5, 2, 2));
    group->add(nested);
    auto* object = new SceneObject(body, group, 0);
    group->setPhysicsObject(body);
    SceneManager::getInstance()->addObject(object);

    object->breakApart();
    SceneManager* scene = SceneManager::getInstance();
    ASSERT_EQ(scene->debris.size(), 3u);
    // Places are the body's (100, 50) plus the part's shift: 100 - 10 = 90, 100 + 10 = 110 and 50
    // + 5 = 55. Direct parts keep their half-widths of 10 and 6. The nested group counts as one
    // piece and gets a box of half-width 1, although the rectangle in it has 2.
    struct Expected
    {
        float x, y, halfWidth;
    } expected[] = {{90, 50, 10}, {110, 50, 6}, {100, 55, 1}};
    for (size_t i = 0; i < 3; ++i)
    {
        PhysicsObject* piece = scene->debris[i]->physics;
        EXPECT_FLOAT_EQ(xOf(scene->debris[i]), expected[i].x) << i;
        EXPECT_FLOAT_EQ(yOf(scene->debris[i]), expected[i].y) << i;
        auto* shape = static_cast<btBox2dShape*>(piece->body->getCollisionShape());
        EXPECT_FLOAT_EQ(shape->getHalfExtentsWithMargin().x(), expected[i].halfWidth) << i;
        EXPECT_FALSE(piece->collides());
        EXPECT_FALSE(scene->debris[i]->contactSounds);
    }
    // Debris passes through everything, the ground included.
    addBox(100, 30, 200, 5, 0);
    // The top of the ground is at 35, only 15 below the centre of the piece. A fall of more than
    // 100 is possible only straight through it.
    float before = yOf(scene->debris[0]);
    steps(60);
    EXPECT_LT(yOf(scene->debris[0]), before - 100);
}

TEST_F(SceneObjectTest, ObjectsWithoutABodyMoveTheirDrawing)
{
    auto* object =
        new SceneObject(nullptr, new TransformGraphicsObject(makeRectPolygon(1, 1, -1, 0, 1, 1, 1, 1, 1, 1), 0, 0), -1);
    object->move(5, 2);
    EXPECT_EQ(object->graphics->getOrigin().getOrigin(), btVector3(5, 2, 0));
    // With no body and a placed drawing there is nothing to break, so the object keeps its drawing
    // and no debris appears.
    object->breakApart();
    EXPECT_NE(object->graphics, nullptr) << "a placed polygon does not break";
    EXPECT_TRUE(SceneManager::getInstance()->debris.empty());
    // Never registered with the manager, so the test has to free it.
    SceneObject::discard(object);
}

namespace {
struct FieldCase
{
    // A force of 1 just cancels gravity. The expected speed is (force - 1) * 640: 0 for 1, 640 for
    // 2 and -640 for 0, whatever the mass.
    float forceY;
    float mass;
    float expectedSpeedY; // after one second inside
};
} // namespace

TEST_F(SceneObjectTest, AForcefieldPushesEveryMassAlike)
{
    const FieldCase cases[] = {{1, 1, 0}, {1, 25, 0}, {2, 3, 640}, {0, 1, -640}};
    for (const FieldCase& c : cases)
    {
        // Half-widths of 500 keep the box inside throughout: at 640 a second squared it covers
        // about 342 units in 62 steps.
        PhysicsObject* fieldBody = PhysicsObject::makeBoxBody(0, 0, 500, 500, 0, 0, 0);
        auto* field = new Forcefield(0, c.forceY, fieldBody, boxDrawing(500, 500, fieldBody), 0);
        EXPECT_EQ(field->kind, 3);
        EXPECT_FALSE(field->contactSounds);
        auto* probe = new WordAdd(3, "inside");
        field->addAddition(probe);
        SceneManager::getInstance()->addObject(field);
        SceneObject* box = addBox(0, 0, 5, 5, c.mass);
        SceneObject* wall = addBox(100, 0, 5, 5, 0);
        steps(2);
        // The first two steps are kept out of the measurement, so only the gain over the next 60
        // counts.
        float start = box->physics->body->getLinearVelocity().y();
        steps(60);
        float speed = box->physics->body->getLinearVelocity().y() - start;
        // One step changes the speed by 640 / 60, about 10.7. The tolerance of 15 allows for one
        // step more or less, but not for two.
        EXPECT_NEAR(speed, c.expectedSpeedY, 15) << "force " << c.forceY << " mass " << c.mass;
        EXPECT_EQ(xOf(wall), 100);
        EXPECT_EQ(yOf(wall), 0);
        // 2 + 60 steps with one update each: a forcefield has to update its additions like other
        // objects.
        EXPECT_EQ(probe->updates, 62);
        // Clears the field too, which would otherwise push the box of the next case as well. The
        // probe is freed with it, so its count is read before.
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(SceneObjectTest, AnEmptyDestructionObjectEndsItsRecordWithZero)
{
    PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, 0);
    DestructionObject empty(body, boxDrawing(1, 1, body), {});
    std::ostringstream withTail, without;
    empty.save(withTail);
    // The qualified call goes past the override and writes only the common part of the record.
    // What the full record has beyond it is the number of pieces, here 0, and its blank.
    empty.SceneObject::save(without);
    EXPECT_EQ(withTail.str(), without.str() + "0 ");
    // The object was never handed to the manager, so its drawing and body are freed here.
    delete empty.graphics;
    delete body;
}
