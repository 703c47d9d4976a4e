/*
 * Checks the additions attached to scene objects that deal with health, damage and force fields.
 * The first test covers their text records; the others build a small scene for each case, attach
 * an addition, run steps and compare hit points, scene contents or velocity. Cases share one
 * SceneManager, so each clears the scene at its end.
 */
#include "sceneManager/SceneTestSupport.h"

#include "graphicsModule/RecordCheck.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/HealthAdd.h"

#include <btBulletDynamicsCommon.h>

namespace {
using GameplayAdditionTest = SceneTest;

// A static box whose body bodies pass through: it only reports contacts.
SceneObject* addGhostBox(float x, float y, float halfWidth, float halfHeight, float angle = 0)
{
    PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, 0, 0.5f, 0);
    // Only the rotation is replaced; the position given to makeBoxBody stays.
    body->body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), angle));
    body->body->setCollisionFlags(body->body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    auto* object = new SceneObject(body, new PhysicsGraphicsObject(makeRectPolygon(halfWidth, halfHeight, -1, 0, 1, 1,
                                                                                   1, 1, 1, 1),
                                                                   body),
                                   0);
    SceneManager::getInstance()->addObject(object);
    return object;
}
} // namespace

TEST_F(GameplayAdditionTest, RecordsReadBackAsWrittenAndBrokenOnesAreCorrupt)
{
    for (const char* text : {"1 25 0.5 ", "1 -3 0 ", "2 0 ", "2 -7 ", "15 1.5 ", "15 -0.25 "})
        recordCheck::expectAdditionRoundTrip(text);
    // These break on a missing field, on text, nan or inf where a finite number belongs, and on a
    // whole number too large for 32 bits.
    for (const char* text : {"1 ", "1 25 ", "1 x 0.5 ", "1 25 nan ", "2 ", "2 many ", "15 ", "15 inf ",
                             "1 99999999999 0.5 "})
        recordCheck::expectCorruptAddition(text);
}

TEST_F(GameplayAdditionTest, EachQualifyingContactPointDamagesOnce)
{
    struct Case
    {
        float minImpulse;
        int hits;
    };
    // A box resting flat on a box touches it at two points, each carrying its share of the weight.
    const Case cases[] = {{0.0f, 2}, {1.0f, 2}, {1e6f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "minimum impulse " << c.minImpulse);
        SceneObject* spikes = addBox(0, 0, 100, 10, 0);
        SceneObject* crate = addBox(0, 20.5f, 10, 10, 1);
        auto* health = new HealthAdd(1000);
        crate->addAddition(health);
        // The crate starts half a unit above the spikes (20.5 - 10 - 10) and settles before the
        // damage is attached, so the landing costs nothing. The one step after that takes 7 at
        // each of two points, 1000 to 986, unless the minimum impulse is out of reach.
        steps(60);
        ASSERT_EQ(health->hitPoints, 1000);
        auto* damage = new DamageAdd(7, c.minImpulse);
        spikes->addAddition(damage);
        steps(1);
        ASSERT_EQ(spikes->physics->contacts.size(), 1u);
        ASSERT_EQ(spikes->physics->contacts[0]->getNumContacts(), 2);
        EXPECT_EQ(health->hitPoints, 1000 - 7 * c.hits);
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(GameplayAdditionTest, HealthBreaksItsOwnerAtZeroOrBelowAtItsNextUpdate)
{
    struct Case
    {
        int hitPoints;
        int damage;
        bool broken;
    };
    // What counts is the hit points left, not being hit: 0 breaks without damage, 3 - 3 = 0
    // breaks, 3 - 2 = 1 holds, and damage of -10 raises 5 to 15.
    const Case cases[] = {{0, 0, true}, {-5, 0, true}, {1, 0, false}, {3, 3, true}, {3, 2, false}, {5, -10, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hit points, damage " << c.damage);
        SceneObject* crate = addBox(0, 100, 10, 10, 1);
        crate->addAddition(new HealthAdd(c.hitPoints));
        crate->damage(c.damage);
        auto* scene = SceneManager::getInstance();
        EXPECT_TRUE(scene->hasObject(crate));
        steps(1);
        EXPECT_EQ(scene->hasObject(crate), !c.broken);
        EXPECT_EQ(scene->debris.size(), c.broken ? 1u : 0u);
        scene->removeAllObjects();
        // The debris is discarded and its list emptied by hand, so that the next case counts from
        // none.
        for (SceneObject* piece : scene->debris)
            SceneObject::discard(piece);
        scene->debris.clear();
    }
}

TEST_F(GameplayAdditionTest, AForcefieldAdditionPushesAlongItsOwnersUpAxisAlikeForEveryMass)
{
    struct Case
    {
        float strength;
        float angle;
        float mass;
        float vx, vy; // gained in one step, units per second
    };
    // A strength of 1 adds 640 / 60 = 10.67 units per second in a step. Turned a quarter, the up
    // axis points to -x, so strength 2 gives vx = -21.33; turned half, it points down, and
    // strength -1 pushes up.
    const float step = 640.0f / 60;
    const Case cases[] = {
        {0.5f, 0, 1, 0, 0.5f * step},
        {0.5f, 0, 3, 0, 0.5f * step},
        {2, 1.5707964f, 1, -2 * step, 0},
        {-1, 3.1415927f, 0.5f, 0, step},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << " angle " << c.angle << " mass " << c.mass);
        SceneObject* field = addGhostBox(0, 0, 200, 200, c.angle);
        field->addAddition(new ForcefieldAdd(c.strength));
        SceneObject* ball = addBox(0, 0, 5, 5, c.mass);
        // Bullet gives a body the world's gravity when it joins the world, so gravity is cleared
        // after addBox. Only the velocity gained in the second step is measured.
        ball->physics->body->setGravity(btVector3(0, 0, 0));
        steps(1);
        const btVector3 before = ball->physics->body->getLinearVelocity();
        steps(1);
        const btVector3 gained = ball->physics->body->getLinearVelocity() - before;
        EXPECT_NEAR(gained.x(), c.vx, 1e-3f);
        EXPECT_NEAR(gained.y(), c.vy, 1e-3f);
        SceneManager::getInstance()->removeAllObjects();
    }
}
