#include "script/ScriptTestSupport.h"

#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace {
// Something that can be hurt, counting what it takes; a stand-in for the characters.
class Victim : public SceneObject
{
public:
    Victim(PhysicsObject* physics, GraphicsObject* graphics, int kind) : SceneObject(physics, graphics, kind) {}
    void damage(int amount) override { taken += amount; }
    int taken = 0;
};

class WorldWordsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        floor = addBox(0, 0, 100, 5, 0);
    }

    // A box of the given kind; one resting flat on another touches it at two points.
    Victim* addVictim(int kind, float x, float y, float mass)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, 5, 5, 0, 0.5f, mass);
        auto* drawing = new PhysicsGraphicsObject(makeRectPolygon(5, 5, -1, 0, 1, 1, 1, 1, 1, 1), body);
        auto* victim = new Victim(body, drawing, kind);
        SceneManager::getInstance()->addObject(victim);
        return victim;
    }

    static int pointsBetween(const SceneObject* a, const SceneObject* b)
    {
        for (const btPersistentManifold* manifold : a->physics->contacts)
            if (manifold->getBody0() == b->physics->body || manifold->getBody1() == b->physics->body)
                return manifold->getNumContacts();
        return 0;
    }

    static float alphaOf(const SceneObject* object)
    {
        float r, g, b, a;
        object->graphics->getColor(r, g, b, a);
        return a;
    }

    // A spring joint with both motors, holding the body to the world.
    static myGeneric6DofSpringConstraint* motorise(SceneObject* object)
    {
        auto* joint = new myGeneric6DofSpringConstraint(*fixedBody(), *object->physics->body,
                                                        object->physics->body->getWorldTransform(),
                                                        btTransform::getIdentity());
        joint->getTranslationalLimitMotor()->m_targetVelocity = btVector3(3, -2, 0);
        joint->getRotationalLimitMotor(2)->m_targetVelocity = 1.5f;
        physicsModule->addJoint(joint);
        return joint;
    }

    SceneObject* floor = nullptr;
};
} // namespace

TEST_F(WorldWordsTest, DamageHurtsPerContactPointPerStep)
{
    struct Case
    {
        const char* script;
        int kind;
        bool staticVictim;
        int perPoint;
    };
    // EVILDAMAGE spares all but the enemies; a static victim counts like any other.
    const Case cases[] = {
        {"DAMAGE 5 A", SceneObject::kKindEvilPlayer, false, 5},
        {"DAMAGE 5 A", SceneObject::kKindPlain, true, 5},
        {"DAMAGE -3 A", SceneObject::kKindPlain, false, -3},
        {"EVILDAMAGE 7 A", SceneObject::kKindEvilPlayer, false, 7},
        {"EVILDAMAGE 7 A", SceneObject::kKindPlayer, false, 0},
    };
    for (const Case& c : cases)
    {
        firedLog().clear();
        SceneObject* spikes = nullptr;
        Victim* victim = nullptr;
        // The owner lies on the victim or the victim on the owner: one of the two must move.
        if (c.staticVictim)
        {
            victim = addVictim(c.kind, 0, 10, 0);
            spikes = addBox(0, 20, 5, 5, 1);
        }
        else
        {
            spikes = addBox(0, 10, 5, 5, 0);
            victim = addVictim(c.kind, 0, 20, 1);
        }
        spikes->addAddition(parseScript(c.script));
        steps(10);
        ASSERT_EQ(pointsBetween(spikes, victim), 2) << c.script;
        firedLog().clear();
        for (int step = 0; step < 3; ++step)
        {
            int before = victim->taken;
            steps(1);
            EXPECT_EQ(victim->taken - before, 2 * c.perPoint) << c.script << " on kind " << c.kind;
        }
        EXPECT_EQ(firedLog().size(), 3u) << "passes on every step";
        SceneManager::getInstance()->removeObject(victim);
        SceneManager::getInstance()->removeObject(spikes);
    }
}

TEST_F(WorldWordsTest, DamageWithoutABodyOnlyPassesOn)
{
    std::unique_ptr<So_Addition> script(parseScript("DAMAGE 5 A"));
    script->update(nullptr);
    auto* bodyless = new SceneObject(nullptr, nullptr, SceneObject::kKindBodyless);
    script->update(bodyless);
    delete bodyless;
    EXPECT_EQ(firedText(), "A@1 A@1");
}

TEST_F(WorldWordsTest, ReverseTurnsTheMotorsOfTheFirstSpringJointAndTwiceRestoresThem)
{
    SceneObject* lift = addBox(50, 50, 5, 5, 1);
    lift->addAddition(parseScript("NAME lift"));
    myGeneric6DofSpringConstraint* joint = motorise(lift);
    std::unique_ptr<So_Addition> reverse(parseScript("REVERSE lift A"));
    reverse->update(nullptr);
    EXPECT_EQ(joint->getTranslationalLimitMotor()->m_targetVelocity, btVector3(-3, 2, 0));
    EXPECT_EQ(joint->getRotationalLimitMotor(2)->m_targetVelocity, -1.5f);
    reverse->update(nullptr);
    EXPECT_EQ(joint->getTranslationalLimitMotor()->m_targetVelocity, btVector3(3, -2, 0));
    EXPECT_EQ(joint->getRotationalLimitMotor(2)->m_targetVelocity, 1.5f);

    // A hinge is left alone; a name nobody carries still passes on.
    SceneObject* door = addBox(-50, 50, 5, 5, 1);
    door->addAddition(parseScript("NAME door"));
    auto* hinge = new btHingeConstraint(*door->physics->body, btVector3(0, 5, 0), btVector3(0, 0, 1));
    hinge->enableAngularMotor(true, 2, 10);
    physicsModule->addJoint(hinge);
    std::unique_ptr<So_Addition>(parseScript("REVERSE door A"))->update(nullptr);
    std::unique_ptr<So_Addition>(parseScript("REVERSE nobody A"))->update(nullptr);
    EXPECT_EQ(hinge->getMotorTargetVelocity(), 2);
    EXPECT_EQ(firedLog().size(), 4u);
}

TEST_F(WorldWordsTest, UpTurnsTheGravityOfTheFirstMovingObjectEachUpdate)
{
    std::unique_ptr<So_Addition> up(parseScript("UP anything A"));
    up->update(nullptr); // no moving object yet: nothing to turn
    SceneObject* crate = addBox(0, 50, 5, 5, 1);
    SceneObject* other = addBox(30, 50, 5, 5, 1);
    btVector3 down = crate->physics->body->getGravity();
    up->update(nullptr);
    EXPECT_EQ(crate->physics->body->getGravity(), -down);
    EXPECT_EQ(other->physics->body->getGravity(), down);
    up->update(nullptr);
    EXPECT_EQ(crate->physics->body->getGravity(), down);
    EXPECT_EQ(firedLog().size(), 3u);
}

TEST_F(WorldWordsTest, RemoveJointAtBreaksTheFirstJointOfTheNamedObject)
{
    SceneObject* gate = addBox(50, 50, 5, 5, 1);
    gate->addAddition(parseScript("NAME gate"));
    motorise(gate);
    motorise(gate);
    std::unique_ptr<So_Addition> script(parseScript("REMOVEJOINTAT gate A"));
    for (int expected : {1, 0, 0})
    {
        script->update(nullptr);
        EXPECT_EQ(gate->physics->body->getNumConstraintRefs(), expected);
        EXPECT_EQ(physicsModule->joints.size(), static_cast<size_t>(expected));
    }
    std::unique_ptr<So_Addition>(parseScript("REMOVEJOINTAT nobody A"))->update(nullptr);
    EXPECT_EQ(firedLog().size(), 4u);
}

TEST_F(WorldWordsTest, ScratchSilencesItsOwnerOnlyForTheWordNullAndEndsTheUpdate)
{
    struct Case
    {
        const char* script;
        bool sounds;
    };
    const Case cases[] = {{"SCRATCH NULL A", false}, {"SCRATCH null A", true}, {"SCRATCH ON A", true}};
    for (const Case& c : cases)
    {
        SceneObject* crate = addBox(0, 50, 5, 5, 1);
        std::unique_ptr<So_Addition> script(parseScript(c.script));
        script->update(crate);
        EXPECT_EQ(crate->contactSounds, c.sounds) << c.script;
        script->update(nullptr);
    }
    EXPECT_EQ(firedLog().size(), 0u) << "SCRATCH never passes on";
}

TEST_F(WorldWordsTest, ObscuredFadesOutWhileThePlayerTouchesAndBackAfter)
{
    floor->addAddition(parseScript("OBSCURED A"));
    SceneObject* player = addBox(0, 300, 5, 5, 1);
    player->physics->body->setGravity(btVector3(0, 0, 0));
    SceneManager::getInstance()->currentPlayer = player;
    steps(1);
    EXPECT_EQ(alphaOf(floor), 1.0f) << "settles at once where it stands";

    placeAt(player, 0, 10);
    steps(1); // the touch starts: the next word runs once and the fade-out begins next step
    EXPECT_EQ(firedLog().size(), 1u);
    steps(30);
    EXPECT_NEAR(alphaOf(floor), 0.7f, 1e-4f);
    EXPECT_EQ(firedLog().size(), 1u);

    // Any manifold with the player counts, even one whose points are gone, so the player leaves
    // by handing the part to someone else.
    SceneManager* scene = SceneManager::getInstance();
    scene->currentPlayer = nullptr;
    steps(10); // one more step down before the fade turns
    EXPECT_NEAR(alphaOf(floor), 0.78f, 1e-4f);
    steps(40);
    EXPECT_EQ(alphaOf(floor), 1.0f);

    // Touched and left at once: one step darker, then back.
    scene->currentPlayer = player;
    steps(1);
    scene->currentPlayer = nullptr;
    steps(1);
    EXPECT_NEAR(alphaOf(floor), 0.99f, 1e-4f);
    steps(2);
    EXPECT_EQ(alphaOf(floor), 1.0f);
    EXPECT_EQ(firedLog().size(), 2u);
}

TEST_F(WorldWordsTest, AStickyObscuredStaysFadedUntilUnlocked)
{
    floor->addAddition(parseScript("OBSCURED -O A"));
    SceneObject* player = addBox(0, 9.9f, 5, 5, 1); // sunk into the floor: a contact that overlaps
    player->physics->body->setGravity(btVector3(0, 0, 0));
    SceneManager::getInstance()->currentPlayer = player;
    steps(120);
    EXPECT_EQ(alphaOf(floor), 0.0f);
    SceneManager::getInstance()->currentPlayer = nullptr;
    steps(120);
    EXPECT_EQ(alphaOf(floor), 0.0f) << "stays faded after the player left";
    EXPECT_EQ(firedLog().size(), 1u);

    static_cast<CallbackAdd*>(floor->additions.back())->unlock();
    steps(120);
    EXPECT_EQ(alphaOf(floor), 1.0f);
}
