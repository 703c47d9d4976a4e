/*
 * Hand-placed boxes carry the names that the chapter's words look up, and each test checks what a
 * word does to them. A word run with fire acts at once on the given owner, or starts work that
 * later steps carry on; one attached with script runs as the scene steps. The tests then compare
 * positions, additions, joints, sounds and the scripts still left, often at an exact step, so the
 * step counts between checks must stay as they are. The second fixture builds the cell puzzle on
 * top of the first, which also counts the stops of the bubbling.
 */
#include "chapters/ChapterObjects.h"

#include "levels/LevelActions.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

// Chapter 9's words one at a time, on hand-built objects: the steering wheel, the two moves of the
// water, the colour cells and the door, the stream, the electric bars, the enemy and the plug.

namespace {
// Tolerance for positions. The slowest move checked with it covers 0.21 a step, so a mover that is
// one step early or late still shows.
constexpr float kNear = 0.01f;

float yaw(const SceneObject* object)
{
    const btMatrix3x3& basis = object->physics->body->getWorldTransform().getBasis();
    // For a turn by angle a about z, the first column of the basis is (cos a, sin a), so atan2
    // gives a back in radians, between -pi and pi.
    return std::atan2(basis[1][0], basis[0][0]);
}

// Leaves the rate at its default, which the stream test reads as 0, so a rate of 1 seen later
// comes from the word under test.
ParticleProperties quietSpray()
{
    ParticleProperties p;
    p.lifetime = 10;
    p.texture = TextureManager::getInstance()->getTextureId("particle.tga");
    return p;
}
} // namespace

class Chapter9LogicTest : public ChapterObjectsTest
{
protected:
    void SetUp() override
    {
        ChapterObjectsTest::SetUp();
        // A skip in the base set-up only returns from that function, so each derived set-up has to
        // ask again before it touches the world.
        if (IsSkipped())
            return;
        // Every stop of the bubbling too, beside what the base fixture records.
        SoundManager::recorder = [this, base = SoundManager::recorder](const SoundEvent& event) {
            // The capture took the earlier recorder before the assignment replaced it. Passing
            // every event on keeps the base's records, such as played, working.
            base(event);
            if (event.kind == SoundEvent::Stop && event.name == "bubbling.wav")
                ++bubblingStops;
        };
    }

    // A static water body, and a marker whose height is a level.
    static SceneObject* water(int n, float x, float y) { return box("WATER" + std::to_string(n), x, y, 20); }
    // Only the height counts: the waters keep their own x when they move, so the marker can stand
    // aside at -500.
    static SceneObject* level(const std::string& name, float y) { return box(name, -500, y, 2, 0, false); }

    // A loose box resting on top of a static one of half size 10 at (x, y).
    static SceneObject* restingOn(const std::string& name, float x, float y, float half = 10)
    {
        // The 0.04 is a gap between the faces, so the boxes don't start overlapping. With the
        // default half size on a box at y 0, the centre starts at 20.04.
        return box(name, x, y + 10 + half + 0.04f, half, 1.0f);
    }

    // A loose body kept where it is by a joint to the world: one joint attached.
    void cable(SceneObject* object)
    {
        // With one body given, Bullet takes the world pivot from where the body is at this moment,
        // so the object must already be in its place.
        physics->addJoint(new btPoint2PointConstraint(*object->physics->body, btVector3(0, 0, 0)));
    }

    // The person holds the loose object in its hands.
    void hold(TestPlayer* who, SceneObject* load)
    {
        Hands* hands = who->hands();
        ASSERT_NE(hands, nullptr);
        // Half the gap from the person and half back from the load name the same midpoint, so the
        // hinge doesn't pull when it is added. A person at (-40, 20.5) and a ball at (0, 20.04)
        // meet at (-20, 20.27). The pivots are in body coordinates, so this holds only while both
        // are unrotated.
        const btVector3 gap = positionOf(load) - positionOf(who);
        hands->joint = new btHingeConstraint(*who->physics->body, *load->physics->body, gap * 0.5f, gap * -0.5f,
                                             btVector3(0, 0, 1), btVector3(0, 0, 1));
        physics->addJoint(hands->joint);
        // The joint alone is not enough: the hands keep the load and the joint as two fields, and
        // the ball test expects both to be cleared.
        hands->heldObject = load;
    }

    // Counts them instead of asking for one, since getAddition could not show that a second call
    // had added another.
    static int forcefieldsOn(const SceneObject* object)
    {
        return static_cast<int>(std::count_if(object->additions.begin(), object->additions.end(),
                                              [](const So_Addition* a) { return a->type == ForcefieldAdd::kType; }));
    }

    int bubblingStops = 0;
};

TEST_F(Chapter9LogicTest, TheWheelTurnsKoloOnlyWhileItSpinsFasterThan1Point1)
{
    SceneObject* kolo = box("KOLO", 0, 300, 50);
    SceneObject* steering = box("", 0, 0, 20, 1.0f);
    steering->physics->body->setGravity(btVector3(0, 0, 0));
    struct Case
    {
        float spin;
        float turn;
    } cases[] = {{1.1f, 0}, {-1.1f, 0}, {1.2f, 0.01f}, {1.2f, 0.01f}, {-1.2f, -0.01f}, {5.0f, 0.01f}, {0, 0}};
    float angle = 0;
    for (const Case& c : cases)
    {
        steering->physics->body->setAngularVelocity(btVector3(0, 0, c.spin));
        fire("CH9STER", steering);
        angle += c.turn;
        EXPECT_NEAR(yaw(kolo), angle, 1e-5) << c.spin;
    }
    EXPECT_NEAR(distance(kolo, 0, 300), 0, kNear) << "the wheel turns in place";
    // Whatever damping the map gives the steering wheel, it is 0.7 after its first step.
    steering->physics->body->setDamping(0.1f, 0.2f);
    // The damping was just set to 0.1 and 0.2, which undoes anything the earlier calls left, so
    // the 0.7 below must come from this step.
    script(steering, "CH9STER");
    steps(1);
    EXPECT_FLOAT_EQ(steering->physics->body->getLinearDamping(), 0.7f);
    EXPECT_FLOAT_EQ(steering->physics->body->getAngularDamping(), 0.7f);
}

TEST_F(Chapter9LogicTest, TheRiseMovesEveryWaterHalfAStepAndBubblesUntilAllArrive)
{
    // WATER1 and WATER3 go to HEIGHT1, and WATER2 goes to HEIGHT2.
    SceneObject* waters[] = {water(1, 0, 0), water(2, 100, 0), water(3, 200, 0)};
    level("HEIGHT1", 10.2f);
    level("HEIGHT2", 5.2f);
    fire("CH9WATERUP");
    steps(1);
    EXPECT_NEAR(distance(waters[0], 0, 0.5f), 0, kNear);
    EXPECT_NEAR(distance(waters[1], 100, 0.5f), 0, kNear);
    EXPECT_NEAR(distance(waters[2], 200, 0.5f), 0, kNear);
    EXPECT_EQ(volumeOf("bubbling.wav"), 128);
    // 10.2 at 0.5 a step: there in the 21st step; 5.2 in the 11th.
    steps(10);
    EXPECT_NEAR(distance(waters[1], 100, 5.2f), 0, kNear) << "WATER2 is there first";
    EXPECT_EQ(bubblingStops, 0);
    // One script moves all three waters, so it has to live on after WATER2 has arrived.
    EXPECT_EQ(physics->globalScripts.size(), 1u);
    // That makes 20 steps and a height of 10.0, still 0.2 short. The last step covers just the
    // rest and doesn't overshoot to 10.5.
    steps(9);
    EXPECT_EQ(bubblingStops, 0);
    steps(1);
    EXPECT_NEAR(distance(waters[0], 0, 10.2f), 0, kNear);
    EXPECT_NEAR(distance(waters[2], 200, 10.2f), 0, kNear);
    EXPECT_EQ(bubblingStops, 1);
    EXPECT_TRUE(physics->globalScripts.empty());
    EXPECT_EQ(timesPlayed("bubbling.wav"), 1) << "later steps only keep its volume";
}

// A move with no distance to cover still has to go through its ending, or the bubbling would be
// left on with no script to stop it.
TEST_F(Chapter9LogicTest, WatersAlreadyAtTheirLevelsStartAndStopTheBubblingInOneStep)
{
    water(1, 0, 10);
    water(2, 100, 5);
    water(3, 200, 10);
    level("HEIGHT1", 10);
    level("HEIGHT2", 5);
    fire("CH9WATERUP");
    steps(1);
    EXPECT_EQ(timesPlayed("bubbling.wav"), 1);
    EXPECT_EQ(bubblingStops, 1);
    EXPECT_TRUE(physics->globalScripts.empty());
}

TEST_F(Chapter9LogicTest, TheSecondMoveSendsTheBlockerAwayAndSpraysUntilTheWatersArrive)
{
    // WATER1 and WATER3 rise by 0.22 a step to HEIGHT4, WATER2 by 0.4 to HEIGHT5.
    SceneObject* waters[] = {water(1, 0, 10), water(2, 100, 5), water(3, 200, 10)};
    level("HEIGHT4", 30);
    level("HEIGHT5", 25.2f);
    SceneObject* spout = box("TRYSK", 0, 200, 5, 0, false);
    auto* spray = new ParticleEmiter(quietSpray());
    spout->addAddition(spray);
    SceneObject* blocker = box("ODTRYSK", 3000, -2000, 10);
    SceneObject* marker = box("NIE", 0, -300, 5, 0, false);
    fire("CH9WATEREND");
    // The missing name is what later lets CH9APPLYSTREAM work, so it must not wait for the waters
    // to arrive.
    EXPECT_EQ(nameOf(marker), "") << "NIE's name goes at once";
    EXPECT_EQ(SceneManager::getInstance()->getObject("NIE"), nullptr);
    steps(1);
    // From (3000, -2000) the way is 9000 across and 4000 down, about 9849 in all, just inside the
    // 10000.
    EXPECT_NEAR(distance(blocker, -6000, -6000), 0, kNear) << "within 10000 it leaves in one step";
    EXPECT_NEAR(distance(waters[0], 0, 10.22f), 0, kNear);
    EXPECT_NEAR(distance(waters[1], 100, 5.4f), 0, kNear);
    EXPECT_NEAR(distance(waters[2], 200, 10.22f), 0, kNear);
    EXPECT_FLOAT_EQ(spray->properties.rate, 1);
    EXPECT_TRUE(spray->randomSpeed);
    EXPECT_EQ(volumeOf("bubbling.wav"), 128);
    // 20 at 0.22 a step takes 91 steps; 20.2 at 0.4 takes 51.
    steps(89);
    // After 90 steps WATER2 has long arrived, but the other two are at 29.8, and the spray lasts
    // until the slowest water is there.
    EXPECT_FLOAT_EQ(spray->properties.rate, 1);
    EXPECT_EQ(bubblingStops, 0);
    steps(1);
    EXPECT_NEAR(distance(waters[0], 0, 30), 0, kNear);
    EXPECT_NEAR(distance(waters[1], 100, 25.2f), 0, kNear);
    EXPECT_FLOAT_EQ(spray->properties.rate, 0);
    EXPECT_TRUE(spray->randomSpeed);
    EXPECT_EQ(bubblingStops, 1);
    EXPECT_TRUE(physics->globalScripts.empty());
}

// A move cut short leaves no bubbling behind: a missing object from the start, one taken away
// meanwhile, or every script cleared (a death, the next chapter).
TEST_F(Chapter9LogicTest, AMoveCutShortStopsTheBubbling)
{
    enum Cut
    {
        kNoHeight2,
        kWaterRemoved,
        kScriptsCleared
    };
    for (Cut cut : {kNoHeight2, kWaterRemoved, kScriptsCleared})
    {
        SceneObject* waters[] = {water(1, 0, 0), water(2, 100, 0), water(3, 200, 0)};
        // At 0.5 a step, 100 takes 200 steps. A case runs 7 at most, so a stop seen here can only
        // come from the cut, never from an arrival.
        SceneObject* high = level("HEIGHT1", 100);
        SceneObject* high2 = cut == kNoHeight2 ? nullptr : level("HEIGHT2", 100);
        played.clear();
        bubblingStops = 0;
        fire("CH9WATERUP");
        steps(1);
        if (cut == kNoHeight2)
        {
            EXPECT_FALSE(hasPlayed("bubbling.wav"));
            EXPECT_NEAR(distance(waters[0], 0, 0), 0, kNear) << "nothing moves";
        }
        else
        {
            steps(3);
            EXPECT_TRUE(hasPlayed("bubbling.wav"));
            EXPECT_EQ(bubblingStops, 0);
            if (cut == kWaterRemoved)
            {
                SceneManager::getInstance()->removeObject(waters[1]);
                // The object is gone, and the null makes the clean-up at the end of the case pass
                // over it.
                waters[1] = nullptr;
            }
            else
                physics->removeAllScripts();
            steps(1);
        }
        EXPECT_EQ(bubblingStops, cut == kNoHeight2 ? 0 : 1) << cut;
        EXPECT_TRUE(physics->globalScripts.empty()) << cut;
        // Two more steps show that the stop is not sent again.
        steps(2);
        EXPECT_EQ(bubblingStops, cut == kNoHeight2 ? 0 : 1) << cut;
        // The next case uses the same names, so nothing of this one may remain to be found by
        // them.
        for (SceneObject* object : {waters[0], waters[1], waters[2], high, high2})
            if (object)
                SceneManager::getInstance()->removeObject(object);
    }
}

// The checker holds CH9CHECKCOLORS and so looks at the cells as the scene steps. A test only has
// to lay blocks and let steps run.
class Chapter9CellsTest : public Chapter9LogicTest
{
protected:
    // The nine cells in a row, 100 apart, with the cover and the door of their puzzle.
    void SetUp() override
    {
        Chapter9LogicTest::SetUp();
        if (IsSkipped())
            return;
        for (int n = 1; n <= 9; ++n)
            box("C" + std::to_string(n), 100.0f * n, 0);
        cover = box("OBSCUR", 0, 500, 50, 0, false);
        script(cover, "OBSCURED -O");
        door = box("DOOR", 1500, 0, 20);
        box("DOORDEST", 1500, 100, 2, 0, false);
        checker = box("", -500, 0);
        script(checker, "CH9CHECKCOLORS");
    }

    // Block names in cell order, one per cell; an empty name leaves the cell bare.
    void cover9(const std::vector<std::string>& blocks)
    {
        // The first name belongs to C1 at x 100, the ninth to C9 at x 900.
        for (size_t i = 0; i < blocks.size(); ++i)
            if (!blocks[i].empty())
                restingOn(blocks[i], 100.0f * (i + 1), 0);
    }

    static float alphaOf(const SceneObject* object)
    {
        float r, g, b, a;
        object->graphics->getColor(r, g, b, a);
        return a;
    }

    SceneObject* cover = nullptr;
    SceneObject* door = nullptr;
    SceneObject* checker = nullptr;
};

TEST_F(Chapter9CellsTest, AWrongOrMissingBlockKeepsThePuzzleUnsolved)
{
    // The solving test below shows the colours wanted from C1 to C9: B B G R R G B G R. The first
    // layout swaps the two ends; the others fail at C9 alone.
    const std::vector<std::vector<std::string>> layouts = {
        {"R1", "B2", "G1", "R2", "R3", "G2", "B3", "G3", "B1"}, // R1 on C1, B1 on C9
        {"B1", "B2", "G1", "R1", "R2", "G2", "B3", "G3", ""},   // C9 bare
        {"B1", "B2", "G1", "R1", "R2", "G2", "B3", "G3", "X1"},
    };
    for (const auto& layout : layouts)
    {
        cover9(layout);
        steps(5);
        EXPECT_FALSE(hasPlayed("kick1.wav")) << layout[0] << " ... " << layout[8];
        // The word must stay on the checker after a failed look, or a later right layout would go
        // unnoticed.
        EXPECT_EQ(scriptsHolding(checker, "CH9CHECKCOLORS"), 1);
        EXPECT_NEAR(distance(door, 1500, 0), 0, kNear);
        for (const std::string& name : layout)
            if (SceneObject* block = SceneManager::getInstance()->getObject(name))
                SceneManager::getInstance()->removeObject(block);
    }
}

TEST_F(Chapter9CellsTest, NineRightBlocksFadeTheCoverAndSlideTheDoorForGood)
{
    // B1 lies across C1 and C2, both of its colour: one block covers two cells.
    restingOn("B1", 150, 0, 60);
    // The first two names are empty because B1, with half size 60 at x 150, reaches from 90 to 210
    // and already lies on both C1 and C2.
    cover9({"", "", "G1", "R1", "R2", "G2", "B2", "G3", "R3"});
    const bool solved = stepUntil([this] { return hasPlayed("kick1.wav"); }, 10);
    ASSERT_TRUE(solved);
    EXPECT_EQ(scriptsHolding(checker, "CH9CHECKCOLORS"), 0);
    EXPECT_NEAR(distance(door, 1500, 0.21f), 0, kNear) << "the door slides from the same step";
    steps(1);
    EXPECT_NEAR(alphaOf(cover), 0.99f, 1e-4);
    EXPECT_NEAR(distance(door, 1500, 0.42f), 0, kNear);
    // Taking a block off changes nothing now.
    SceneManager::getInstance()->removeObject(named("R3"));
    // The checker has lost its word by now, so the slide has to finish without any further look at
    // the cells.
    steps(480);
    EXPECT_NEAR(distance(door, 1500, 100), 0, kNear) << "100 at 0.21: there within 477 steps";
    EXPECT_FLOAT_EQ(alphaOf(cover), 0);
    EXPECT_TRUE(physics->globalScripts.empty());
    EXPECT_EQ(timesPlayed("kick1.wav"), 1);
}

TEST_F(Chapter9LogicTest, TheStreamComesOnOnlyWithoutNieAndOnlyOnce)
{
    SceneObject* stream = box("STREAM", 0, 0, 30, 0, false);
    auto* spray = new ParticleEmiter(quietSpray());
    stream->addAddition(spray);
    box("NIE", 0, -300, 5, 0, false);
    fire("CH9APPLYSTREAM");
    EXPECT_EQ(forcefieldsOn(stream), 0);
    EXPECT_FLOAT_EQ(spray->properties.rate, 0);
    // There are no waters or spout in this test, and NIE still loses its name, which is all the
    // stream waits for.
    fire("CH9WATEREND");
    // The second call must find the forcefield already there; a second one would push along with
    // the first.
    for (int call = 0; call < 2; ++call)
    {
        fire("CH9APPLYSTREAM");
        EXPECT_EQ(forcefieldsOn(stream), 1);
        EXPECT_FLOAT_EQ(spray->properties.rate, 1);
        EXPECT_TRUE(spray->randomSpeed);
    }
    auto* push = static_cast<ForcefieldAdd*>(stream->getAddition(ForcefieldAdd::kType));
    EXPECT_FLOAT_EQ(push->strength, 0.1f);
}

TEST_F(Chapter9LogicTest, ABallCarriedOntoItsBarDisarmsItAndLeavesAtTheStepsEnd)
{
    TestPlayer* who = person(-40, 20.5f);
    SceneObject* ball = restingOn("REDBALL", 0, 0);
    SceneObject* bar = box("", 0, 0);
    auto* sparks = new ParticleEmiter(quietSpray());
    bar->addAddition(sparks);
    bar->addAddition(new DamageAdd(101, 0));
    script(bar, "SOUNDSOURCE mysteryloop1.wav");
    script(bar, "CH9REDBAR");
    // An object after the bar in the scene's list, which must still update in that step.
    watch("CH9AFTERBAR");
    SceneObject* after = box("", 500, 0);
    script(after, "CH9AFTERBAR");
    hold(who, ball);
    // Taken before the first step, so that the runs of CH9AFTERBAR can be held against the steps
    // made. Were the ball taken out of the list while the scene still walks it, the object after
    // the bar could be passed over and the count would be one short.
    const int first = physics->stepCount;
    ASSERT_TRUE(stepUntil([&] { return !SceneManager::getInstance()->hasObject(ball); }, 5));
    EXPECT_EQ(SceneManager::getInstance()->getObject("REDBALL"), nullptr);
    EXPECT_EQ(who->hands()->heldObject, nullptr);
    EXPECT_EQ(who->hands()->joint, nullptr);
    EXPECT_EQ(timesFired("CH9AFTERBAR"), physics->stepCount - first) << "no update was missed";
    // The burst adds 200 to whatever fraction below 1 was already waiting, hence a range and not
    // an exact value. The rate is 0 at the same time, so nothing follows the burst.
    EXPECT_GE(sparks->accumulator, 200);
    EXPECT_LT(sparks->accumulator, 201);
    EXPECT_FLOAT_EQ(sparks->properties.rate, 0);
    EXPECT_EQ(bar->getAddition(DamageAdd::kType), nullptr);
    EXPECT_EQ(bar->getAddition(SoundSourceAdd::kType), nullptr);
    EXPECT_EQ(scriptsHolding(bar, "CH9REDBAR"), 0);
    EXPECT_TRUE(
        std::any_of(played.begin(), played.end(), [](const std::string& s) { return s.rfind("electro", 0) == 0; }));
    steps(1);
    EXPECT_LT(sparks->accumulator, 1) << "the burst is out at the next update";
}

TEST_F(Chapter9LogicTest, ABallOfAnotherColourLeavesTheBarArmed)
{
    restingOn("GREENBALL", 0, 0);
    SceneObject* bar = box("", 0, 0);
    bar->addAddition(new DamageAdd(101, 0));
    script(bar, "CH9REDBAR");
    script(bar, "CH9YELLOWBAR");
    steps(3);
    EXPECT_NE(named("GREENBALL"), nullptr);
    EXPECT_NE(bar->getAddition(DamageAdd::kType), nullptr);
    // Each word is still attached once, so the bar goes on waiting for its own colour.
    EXPECT_EQ(scriptsHolding(bar, "CH9REDBAR") + scriptsHolding(bar, "CH9YELLOWBAR"), 2);
}

TEST_F(Chapter9LogicTest, TwoSpawnsPutTwoEnemies350ToTheLeft)
{
    SceneObject* owner = box("", 500, 120);
    // The owner stands in front of the play plane: the enemy keeps its depth.
    owner->physics->body->getWorldTransform().getOrigin().setZ(4);
    // Without an owner there is no place to spawn at. The count of 2 below also shows that this
    // call made no enemy.
    fire("CH9SPAWN");
    fire("CH9SPAWN", owner);
    fire("CH9SPAWN", owner);
    int found = 0;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
        {
            ++found;
            // The owner's x of 500 less 350, with its y and z unchanged.
            const btVector3 spawned(150, 120, 4);
            EXPECT_EQ(object->physics->body->getWorldTransform().getOrigin(), spawned);
            // Drawn where it stands from its first frame, not sliding in from the origin.
            EXPECT_EQ(object->physics->previousTransform.getOrigin(), spawned);
            EXPECT_EQ(object->physics->renderTransform.getOrigin(), spawned);
        }
    EXPECT_EQ(found, 2);
}

TEST_F(Chapter9LogicTest, ThePlugJoinsTheSocketOnlyWhenDroppedOnItWithItsCable)
{
    TestPlayer* who = person(-40, 20.5f);
    SceneObject* socket = box("LACZ", 0, 0);
    SceneObject* plug = restingOn("", 0, 0);
    script(plug, "CH9LACZ");
    steps(2);
    EXPECT_EQ(jointCount(plug), 0) << "without its cable a plug never connects";
    cable(plug);
    hold(who, plug);
    steps(3);
    // These two are the cable and the hands' hinge, so the socket has added none.
    EXPECT_EQ(jointCount(plug), 2) << "held, it does not connect";
    EXPECT_FALSE(hasPlayed("switch.wav"));
    who->hands()->release(true);
    steps(1);
    // Again two, but a different pair: the release took the hinge away and the socket's joint came
    // in. The count alone can't tell these apart, so the newest joint's type and bodies are
    // checked too.
    ASSERT_EQ(jointCount(plug), 2);
    auto* joint = dynamic_cast<myGeneric6DofSpringConstraint*>(physics->joints.back());
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(&joint->getRigidBodyA(), socket->physics->body);
    EXPECT_EQ(&joint->getRigidBodyB(), plug->physics->body);
    // The frames put the plug's centre 30 above the socket's, while it was resting only about 20
    // above.
    EXPECT_NEAR(joint->getFrameOffsetA().getOrigin().distance(btVector3(0, 30, 0)), 0, 1e-5);
    EXPECT_NEAR(joint->getFrameOffsetB().getOrigin().length(), 0, 1e-5);
    EXPECT_EQ(timesPlayed("switch.wav"), 1);
    // The plug still lies on the socket, so the word could connect it again; neither a third joint
    // nor a second click may appear.
    steps(20);
    EXPECT_EQ(jointCount(plug), 2);
    EXPECT_EQ(timesPlayed("switch.wav"), 1);
}
