/*
 * Runs chapter 13's script words against hand-built scenes and compares the results with numbers
 * worked out from speeds, delays and random draws. The fixture supplies ghosts, markers, an enemy
 * list and a grab made by hand, and two derived fixtures add the worn object and the boss battle.
 * Tests with a table of cases call TearDown and SetUp before each row, so that names, level state
 * and scripts from one row can't reach the next. The battle keeps its progress in levelState: slot
 * 0 is the number of the waypoint being flown to, slot 1 counts the grabs. Random results are
 * checked either by choosing a seed or by running the generator backwards.
 */
#include "chapters/ChapterObjects.h"

#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

#include <optional>

// Chapter 13's words one at a time, on hand-built objects: the talking and hounding ghost, the
// shuttles, the ship's wheel, the worn object and the boss battle.

namespace {
// Tolerance for objects that scripts place or move by exact amounts. Wider ones are used where the
// physics may already have nudged a body.
constexpr float kNear = 0.01f;

// The generator's state one draw back: the multiplier's inverse modulo 2^32 undoes a step.
uint32_t previousRandomState(uint32_t state)
{
    // Newton's iteration for an inverse modulo 2^32. An odd number is its own inverse modulo 8, so
    // the start has 3 correct bits and each round doubles them: 6, 12, 24, 48. Five rounds are
    // more than enough for 32 bits.
    uint32_t inverse = 1103515245u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 1103515245u * inverse;
    // A forward step multiplies and then adds 12345, so the addition is undone first. Unsigned
    // arithmetic wraps, which is the modulo 2^32 the method relies on.
    return (state - 12345u) * inverse;
}

int drawOf(uint32_t state)
{
    // The draw is taken from bits 16 to 30 of the state, so it lies between 0 and 32767.
    return static_cast<int>((state >> 16) & 0x7fff);
}

// A seed whose first draw gives r = (draw mod 100) + 1.
uint32_t seedDrawing(int r)
{
    // The search has no upper limit, so r must be from 1 to 100. It leaves the generator one draw
    // past the seed, and a caller has to seed again with the result before the code under test
    // draws.
    for (uint32_t seed = 1;; ++seed)
    {
        seedEngineRandom(seed);
        if (engineRandom() % 100 + 1 == r)
            return seed;
    }
}
} // namespace

class Chapter13LogicTest : public ChapterObjectsTest
{
protected:
    // The first ghost as CH13GHOST names it, at (x, y), with the script given.
    SceneObject* firstGhost(float x, float y, const std::string& script = "")
    {
        return ghostFrom(createGhost(), x, y, script);
    }

    SceneObject* boss(float x, float y, const std::string& script = "")
    {
        return ghostFrom(createGhost2(), x, y, script);
    }

    // Names and places the ghost before it enters the scene, and attaches the script last, when
    // the object is complete. The text parameter is not called script, as that name would hide the
    // helper called below.
    SceneObject* ghostFrom(SceneObject* ghost, float x, float y, const std::string& text)
    {
        named(ghost, "GHOST");
        // The body's transform is written directly, since the ghost is not yet in the scene. The z
        // coordinate is 0.
        ghost->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
        SceneManager::getInstance()->addObject(ghost);
        if (!text.empty())
            script(ghost, text);
        return ghost;
    }

    static SceneObject* marker(const std::string& name, float x, float y)
    {
        SceneObject* object = box(name, x, y, 3, 0, false);
        object->physics->kind = 0;
        return object;
    }

    // Returns a list of its own, so callers can keep it while the scene changes.
    static std::vector<SceneObject*> enemies()
    {
        std::vector<SceneObject*> found;
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            if (object->kind == SceneObject::kKindEvilPlayer)
                found.push_back(object);
        return found;
    }

    static bool inScene(const SceneObject* object) { return SceneManager::getInstance()->hasObject(object); }

    // The hands of the person hold the body by their hinge, as a grab leaves them.
    void grab(TestPlayer* who, SceneObject* held)
    {
        Hands* hands = who->hands();
        ASSERT_NE(hands, nullptr);
        // The hinge turns about z and joins a point 15 to the right of the person's centre to one
        // 20 to the left of the held body's.
        hands->joint = new btHingeConstraint(*who->physics->body, *held->physics->body, btVector3(15, 0, 0),
                                             btVector3(-20, 0, 0), btVector3(0, 0, 1), btVector3(0, 0, 1));
        physics->addJoint(hands->joint);
        hands->heldObject = held;
    }

    static bool speaksText(const Player* who, unsigned text)
    {
        // Searches all queued lines, so a text counts as spoken before its turn to be shown has
        // come.
        const std::vector<std::string> lines = speechOf(who);
        return std::find(lines.begin(), lines.end(), getText(text)) != lines.end();
    }
};

TEST_F(Chapter13LogicTest, TheGhostTalksWithTheLockedPlayerThenDropsAnEnemyAndHounds)
{
    SceneObject* trigger = box("", 300, 100, 10, 0, false);
    // The player stands far off, so the ghost can't catch anyone when the hounding begins.
    TestPlayer* who = person(5000, 0);
    watch("SAVEGAME");
    fire("CH13GHOST", trigger);
    SceneObject* ghost = named("GHOST");
    ASSERT_NE(ghost, nullptr);
    // The ghost appears 100 to the left of the trigger and 150 above it: (300, 100) gives (200,
    // 250).
    EXPECT_NEAR(distance(ghost, 200, 250), 0, kNear);
    EXPECT_TRUE(speaksText(ghost->asPlayer(), 297) && speaksText(ghost->asPlayer(), 305));
    EXPECT_TRUE(speaksText(who, 294) && speaksText(who, 298));
    EXPECT_FALSE(speaksText(who, 297));
    // DELAY 3100 passes on 3099 steps after the step the script first runs in, DELAY 150 149 more.
    steps(3099);
    EXPECT_TRUE(movementLocked);
    EXPECT_TRUE(hasPlayed("kick1.wav"));
    steps(1);
    EXPECT_FALSE(movementLocked);
    // 3100 steps have passed and these make 3248. The enemy, the hounding script and the ghost's
    // jump come together in step 3249.
    steps(148);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(scriptsHolding(ghost, "CH13ANNOING"), 0);
    steps(1);
    const std::vector<SceneObject*> spawned = enemies();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_NEAR(distance(spawned[0], 200, 250), 0, 1.0f);
    EXPECT_FLOAT_EQ(spawned[0]->asPlayer()->statistics.speed, 220);
    EXPECT_FLOAT_EQ(positionOf(ghost).y(), 4000);
    // The new x is random, from -1500 up to but not including 1500, so only the range can be
    // checked. The height of 4000 is fixed.
    EXPECT_GE(positionOf(ghost).x(), -1500);
    EXPECT_LT(positionOf(ghost).x(), 1500);
    EXPECT_EQ(scriptsHolding(ghost, "CH13ANNOING"), 1);
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
}

// With no player the talk falls back to the ghost's own lines. The hounding word, attached by
// hand, has nobody to follow, so the ghost keeps its place at (0 - 100, 0 + 150).
TEST_F(Chapter13LogicTest, WithoutAPlayerOnlyTheGhostSpeaksAndItDoesNotHound)
{
    fire("CH13GHOST", box("", 0, 0));
    SceneObject* ghost = named("GHOST");
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(speaksText(ghost->asPlayer(), 299));
    script(ghost, "CH13ANNOING");
    steps(5);
    EXPECT_NEAR(distance(ghost, -100, 150), 0, kNear);
}

TEST_F(Chapter13LogicTest, TheHoundingGhostDropsAnEnemyStrictlyWithinFortyOfItsAim)
{
    // The ghost starts 2.4 further than it ends its move: 39 drops an enemy, 40 does not.
    struct Case
    {
        // Distance left to the aim once the ghost has made its move of the step.
        float after;
        bool drops;
    } cases[] = {{39, true}, {40.01f, false}, {0.5f, true}};
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        person(0, 0);
        // The aim is 50 above the player. For 39 the ghost starts at 91.4 and moves 2.4 down to
        // 89, which is 39 away and inside the limit of 40. For 40.01 it ends at 90.01 and goes on
        // hounding.
        SceneObject* ghost = firstGhost(0, 50 + c.after + 2.4f, "CH13ANNOING");
        steps(1);
        const std::vector<SceneObject*> spawned = enemies();
        ASSERT_EQ(spawned.size(), c.drops ? 1u : 0u) << c.after;
        if (!c.drops)
        {
            EXPECT_NEAR(distance(ghost, 0, 50 + c.after), 0, kNear);
            continue;
        }
        EXPECT_NEAR(distance(spawned[0], 0, 50 + c.after), 0, 0.5f) << "where the ghost stood";
        EXPECT_TRUE(spawned[0]->physics->previousTransform.getOrigin().distance(positionOf(spawned[0])) < 0.5f);
        // A catch also sends the ghost up to 4000, so it can't drop another enemy in the next
        // step.
        EXPECT_FLOAT_EQ(positionOf(ghost).y(), 4000);
    }
}

// Counts the moments at which a new line appears over 1300 steps. That is long enough for one full
// silence of 1200 and the line after it, but not for a third.
TEST_F(Chapter13LogicTest, TheNearGhostSaysOneRandomLineThenKeepsSilentForTwelveHundredSteps)
{
    person(0, 0);
    SceneObject* ghost = firstGhost(0, 250);
    Player* speaker = ghost->asPlayer();
    std::vector<std::pair<int, std::string>> begun;
    std::string shown;
    for (int i = 0; i < 1300; ++i)
    {
        // Held 200 from its aim, near enough to talk and too far to catch.
        putAt(ghost, 0, 250 + 2.4f);
        fire("CH13ANNOING", ghost);
        steps(1);
        // There is no speech text while nothing is being said, so that case is read as an empty
        // string.
        const std::string now = speaker->speechText ? speaker->speechText->text : std::string();
        if (now != shown && now != " " && !now.empty())
            begun.emplace_back(i, now);
        // Updated during silence too, so the same line drawn a second time still counts as a new
        // beginning.
        shown = now;
    }
    ASSERT_EQ(begun.size(), 2u);
    EXPECT_EQ(begun[0].first, 0);
    EXPECT_GE(begun[1].first, 1200);
    for (const auto& [step, line] : begun)
    {
        bool known = false;
        for (unsigned text = 306; text <= 316; ++text)
            known = known || line == getText(text);
        EXPECT_TRUE(known) << line;
    }
    EXPECT_TRUE(enemies().empty());
}

// The shuttle's own name holds its direction: "r3" sends it to D3A and no name sends it to D3B,
// and each arrival flips it. The test starts it in both states.
TEST_F(Chapter13LogicTest, AShuttleRunsWhileTheMachineRunsAndParksAtItsAEnd)
{
    // A nameless shuttle heads for its B end first; a named one for its A end.
    struct Case
    {
        bool startsNamed;
        float firstEndY;
    } cases[] = {{false, 100}, {true, 0}};
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        marker("D3A", 0, 0);
        SceneObject* bEnd = marker("D3B", 0, 100);
        // At 48 between ends at 0 and 100 and with 2.4 a step, it reaches A in 20 steps or B in
        // 22. The full way takes 42. The limits of 30 and 50 leave a little room.
        SceneObject* shuttle = box("", 0, 48, 10);
        if (c.startsNamed)
            named(shuttle, "r3");
        script(shuttle, "CH13R3");
        steps(5);
        EXPECT_NEAR(distance(shuttle, 0, 48), 0, kNear) << "still while RUCH is missing";
        // Existence alone starts the shuttle: the script looks for an object of this name,
        // wherever it stands.
        box("RUCH", 500, 0);
        steps(1);
        EXPECT_NEAR(std::fabs(positionOf(shuttle).y() - 48), 2.4f, kNear);
        ASSERT_TRUE(stepUntil([&] { return distance(shuttle, 0, c.firstEndY) < kNear; }, 30));
        EXPECT_EQ(nameOf(shuttle), c.startsNamed ? "" : "r3");
        ASSERT_TRUE(stepUntil([&] { return distance(shuttle, 0, 100 - c.firstEndY) < kNear; }, 50));
        EXPECT_EQ(nameOf(shuttle), c.startsNamed ? "r3" : "");
        // Without its B end the shuttle goes to A, or stays if it is already there, and its script
        // ends. The two cases reach this point at opposite ends.
        SceneManager::getInstance()->deleteLater(bEnd);
        ASSERT_TRUE(stepUntil([&] { return shuttle->additions.empty(); }, 50));
        EXPECT_NEAR(distance(shuttle, 0, 0), 0, kNear);
        steps(3);
        EXPECT_NEAR(distance(shuttle, 0, 0), 0, kNear);
    }
}

TEST_F(Chapter13LogicTest, StopMachineDeletesTheSixBEndsOnlyWhenAllAreThere)
{
    // 0 matches no marker number, so that round has all six. In the other, D4B is absent and the
    // five that exist must stay.
    for (int missing : {0, 4})
    {
        TearDown();
        SetUp();
        for (int n = 1; n <= 6; ++n)
            if (n != missing)
                marker("D" + std::to_string(n) + "B", 100.0f * n, 0);
        fire("CH13STOPMACH");
        steps(1);
        for (int n = 1; n <= 6; ++n)
            if (n != missing)
                EXPECT_EQ(SceneManager::getInstance()->getObject("D" + std::to_string(n) + "B") == nullptr,
                          missing == 0)
                    << n;
    }
}

TEST_F(Chapter13LogicTest, TheSwitchStartsTheMachineDropsTheBasketAndBringsTheSaveNear)
{
    SceneObject* lever = box("", 0, 0);
    SceneObject* basket = box("KOSZ", 300, 300, 10, 1);
    // A point constraint with one body pins the basket to the world. The switch has to remove it
    // before the basket can fall.
    physics->addJoint(new btPoint2PointConstraint(*basket->physics->body, btVector3(0, 0, 0)));
    SceneObject* save = box("SAVE", 900, 900, 10, 0, false);
    marker("SAVEDEST", 40, 20);
    fire("CH13MACH", lever);
    // The lever itself takes the name RUCH, the one the shuttles wait for, so no new object is
    // needed to start them.
    EXPECT_EQ(named("RUCH"), lever);
    EXPECT_EQ(basket->physics->body->getNumConstraintRefs(), 0);
    EXPECT_NEAR(distance(save, 40, 20), 0, kNear);
    steps(1);
    EXPECT_EQ(timesPlayed("switch.wav"), 1);
}

TEST_F(Chapter13LogicTest, TheWheelPushesTheShipFeedsItsExhaustsAndSetsTheEngine)
{
    struct Case
    {
        float w;
        float left, right;
        // Ten times |w|, cut to a whole number and capped at 127: 0.49 gives 4.9 and so 4, while
        // 20 would give 200 and stops at 127.
        int volume;
    } cases[] = {{0.3f, 0.006f, 0.06f, 3}, {-8, 0.16f, 1.6f, 80}, {20, 4, 0.4f, 127}, {0.49f, 0.0098f, 0.098f, 4}};
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        SceneObject* ship = box("STATEK", 0, 500, 20, 2);
        auto* engine = new SoundSourceAdd("engine.wav", 10);
        ship->addAddition(engine);
        auto* left = new ParticleEmiter(ParticleProperties());
        auto* right = new ParticleEmiter(ParticleProperties());
        box("OD1", -30, 500, 3, 0, false)->addAddition(left);
        box("OD2", 30, 500, 3, 0, false)->addAddition(right);
        SceneObject* wheel = box("", 0, 0, 10, 1);
        wheel->physics->body->setAngularVelocity(btVector3(0, 0, c.w));
        fire("CH13STER", wheel);
        // The ship starts at rest, so its velocity divided by the inverse mass is the impulse it
        // was given.
        const btVector3 impulse = ship->physics->body->getLinearVelocity() / ship->physics->body->getInvMass();
        EXPECT_NEAR(impulse.x(), 3 * c.w, 1e-3f) << c.w;
        EXPECT_NEAR(impulse.y(), 5 * std::fabs(c.w), 1e-3f) << c.w;
        EXPECT_NEAR(left->accumulator, c.left, 1e-5f) << c.w;
        EXPECT_NEAR(right->accumulator, c.right, 1e-5f) << c.w;
        EXPECT_EQ(engine->volume, c.volume) << c.w;
        EXPECT_FLOAT_EQ(wheel->physics->body->getLinearDamping(), 0.7f);
        EXPECT_FLOAT_EQ(wheel->physics->body->getAngularDamping(), 0.7f);
    }
}

// OD1 is missing. The push does not depend on the exhausts, but the engine's volume is set only
// when both are found, so it stays at 10.
TEST_F(Chapter13LogicTest, WithoutAnExhaustTheShipIsStillPushedButTheEngineKeepsItsVolume)
{
    SceneObject* ship = box("STATEK", 0, 500, 20, 2);
    auto* engine = new SoundSourceAdd("engine.wav", 10);
    ship->addAddition(engine);
    box("OD2", 30, 500, 3, 0, false)->addAddition(new ParticleEmiter(ParticleProperties()));
    SceneObject* wheel = box("", 0, 0, 10, 1);
    wheel->physics->body->setAngularVelocity(btVector3(0, 0, 4));
    fire("CH13STER", wheel);
    EXPECT_GT(ship->physics->body->getLinearVelocity().y(), 0);
    EXPECT_EQ(engine->volume, 10);
}

class Chapter13WornObjectTest : public Chapter13LogicTest
{
protected:
    void SetUp() override
    {
        Chapter13LogicTest::SetUp();
        if (IsSkipped())
            return;
        worn = box("", 0, 0, 40);
        ParticleProperties glow;
        // Each piece takes 0.25 from the rate: 0.6, 0.35, 0.1, and then 0 and not a negative
        // value. The third piece is therefore the one that spends the object.
        glow.rate = 0.6f;
        glow.lifetime = 5;
        emission = new ParticleEmiter(glow);
        worn->addAddition(emission);
        worn->addAddition(new DamageAdd(50, 0));
        // Attached after the emitter and the damage, the two parts that the pieces wear down and
        // finally remove.
        script(worn, "CH13BAJO");
        darkened = box("BAJO", 0, 300, 10, 0, false);
        for (int n = 1; n <= 3; ++n)
            lamp[n - 1] = talker("BL" + std::to_string(n), 200.0f * n, 300, 0, true);
        marker("B0", 400, 0);
    }

    // A piece resting on the worn object, touching it from the next step on.
    SceneObject* piece(const std::string& name, float x)
    {
        // The worn object's top is at 40 and the piece's lower edge at 45 - 5 = 40, so they meet
        // without a fall.
        SceneObject* laid = box(name, x, 45, 5, 1);
        laid->addAddition(new LightAdd(LightProperties()));
        return laid;
    }

    SceneObject* worn = nullptr;
    ParticleEmiter* emission = nullptr;
    SceneObject* darkened = nullptr;
    Player* lamp[3] = {};
};

TEST_F(Chapter13WornObjectTest, EachPieceWearsItDownAndTheThirdSendsTheGhostAway)
{
    SceneObject* ghost = firstGhost(0, 2000, "CH13ANNOING");
    SceneObject* first = piece("SOL1", -20);
    SceneObject* second = piece("SOL2", 20);
    ASSERT_TRUE(stepUntil([&] { return nameOf(first).empty(); }, 20));
    // The second piece is already touching in this step, which shows that it was held back by the
    // limit of one piece a step and not by distance.
    EXPECT_TRUE(worn->isTouching("SOL2"));
    EXPECT_EQ(nameOf(second), "SOL2") << "only the first piece goes in a step";
    EXPECT_NEAR(emission->properties.rate, 0.35f, 1e-5f);
    steps(1);
    EXPECT_EQ(nameOf(second), "");
    EXPECT_NEAR(emission->properties.rate, 0.1f, 1e-5f);
    EXPECT_EQ(scriptsHolding(first, "MAKEINVISIBLE"), 1);
    // Two darkenings of 100 steps each, one step apart.
    steps(120);
    float r, g, b, a;
    darkened->graphics->getColor(r, g, b, a);
    // Each darkening takes 0.33 from red and green and 0.2 from alpha and leaves blue alone. Two
    // of them give 0.34, 0.34, 1 and 0.6.
    EXPECT_NEAR(r, 1 - 2 * 0.33f, 1e-3f);
    EXPECT_NEAR(g, 1 - 2 * 0.33f, 1e-3f);
    EXPECT_NEAR(b, 1, 1e-5f);
    EXPECT_NEAR(a, 1 - 2 * 0.2f, 1e-3f);
    EXPECT_NE(worn->getAddition(DamageAdd::kType), nullptr);
    EXPECT_EQ(scriptsHolding(ghost, "CH13ANNOING"), 1);
    // The first piece went 1 + 120 + 40 = 161 steps ago, past the 150 after which it is removed.
    steps(40);
    EXPECT_FALSE(inScene(first)) << "removed 150 steps after it went";

    piece("SOL3", 0);
    // An exact comparison works here because the rate is set to 0 at the end and not left at a
    // rounded remainder.
    ASSERT_TRUE(stepUntil([&] { return emission->properties.rate == 0; }, 20));
    EXPECT_EQ(worn->getAddition(DamageAdd::kType), nullptr);
    for (Player* light : lamp)
        EXPECT_EQ(scriptsHolding(light, "CH12DECREASELIGHT"), 1);
    EXPECT_EQ(scriptsHolding(ghost, "CH13ANNOING"), 0);
    EXPECT_EQ(scriptsHolding(ghost, "CH13GOAWAY"), 1);
    // The leaving ghost gives up its name, so a later lookup of GHOST can't find it.
    EXPECT_EQ(nameOf(ghost), "");
    const float away = distance(ghost, 400, 0);
    steps(1);
    EXPECT_NEAR(away - distance(ghost, 400, 0), 4.4f, 0.01f);
    // From (0, 2000) to B0 at (400, 0) is about 2040, or 464 steps at 4.4. The ghost is removed
    // when it arrives.
    ASSERT_TRUE(stepUntil([&] { return !inScene(ghost); }, 500));
}

TEST_F(Chapter13WornObjectTest, APieceAfterItIsSpentLeavesTheBossItsNameAndScript)
{
    // One piece is now enough to spend the object, so the second one meets it at rate 0.
    emission->properties.rate = 0.1f;
    SceneObject* ghost = boss(0, 2000, "CH13BATTLE");
    piece("SOL1", 0);
    ASSERT_TRUE(stepUntil([&] { return emission->properties.rate == 0; }, 20));
    piece("SOL2", 0);
    // The name goes when a piece is taken, so this shows that SOL2 was handled and not merely
    // ignored.
    ASSERT_TRUE(stepUntil([&] { return !SceneManager::getInstance()->getObject("SOL2"); }, 20));
    EXPECT_EQ(named("GHOST"), ghost);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BATTLE"), 1);
    EXPECT_EQ(scriptsHolding(ghost, "CH13GOAWAY"), 0);
}

class Chapter13BattleTest : public Chapter13LogicTest
{
protected:
    void SetUp() override
    {
        Chapter13LogicTest::SetUp();
        if (IsSkipped())
            return;
        // A known dim target, different from the colours the battle's end sets, so that the change
        // can be seen.
        graphics->ambientTarget[0] = graphics->ambientTarget[1] = graphics->ambientTarget[2] = 0.1f;
        // Away from a wave's step, so that only the words under test draw.
        physics->stepCount = 1;
    }

    // B0 is where the boss appears and where a dismissed ghost flies to. B1 to B5 are the stops of
    // the battle, in a row 300 apart.
    void waypoints()
    {
        marker("B0", 0, 600);
        for (int n = 1; n <= 5; ++n)
            marker("B" + std::to_string(n), 300.0f * n, 300);
    }
};

TEST_F(Chapter13BattleTest, TheBossSendsTheFirstGhostAwayFliesToB1AndOpensTheBattle)
{
    waypoints();
    person(0, 0);
    // A hounding ghost already has the name GHOST. The boss must take the name over and the old
    // one must leave, or later lookups would find the wrong ghost.
    SceneObject* first = firstGhost(50, 0, "CH13ANNOING");
    SceneObject* barrier = box("BARIER", -300, 0, 10, 0, false);
    auto* stream = new ParticleEmiter(ParticleProperties());
    barrier->addAddition(stream);
    watch("SAVEGAME");
    physics->addScript(parseScript("LOCK CH13BOSS REMOVESCRIPT"));
    steps(1);
    SceneObject* ghost = named("GHOST");
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(ghost, first);
    EXPECT_EQ(nameOf(first), "");
    EXPECT_EQ(scriptsHolding(first, "CH13ANNOING"), 0);
    EXPECT_EQ(scriptsHolding(first, "CH13GOAWAY"), 1);
    EXPECT_EQ(ghost->physics->kind, 2);
    EXPECT_NEAR(distance(ghost, 0, 600), 0, kNear);
    EXPECT_FLOAT_EQ(stream->properties.rate, 1.55f);
    auto* field = dynamic_cast<ForcefieldAdd*>(barrier->getAddition(ForcefieldAdd::kType));
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->strength, 2.05f);
    // B1 lies sqrt(300^2 + 300^2) from B0: 97 steps at 4.4.
    steps(96);
    EXPECT_TRUE(movementLocked);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BEGINBATTLE"), 1);
    steps(1);
    EXPECT_NEAR(distance(ghost, 300, 300), 0, kNear);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BEGINBATTLE"), 0);
    EXPECT_TRUE(speaksText(ghost->asPlayer(), 317) && speaksText(ghost->asPlayer(), 318));
    EXPECT_TRUE(hasPlayed("anxiety3.wav"));
    // The player stays held until 599 steps after the arrival at B1. Release, battle script and
    // save belong to that same step.
    steps(598);
    EXPECT_TRUE(movementLocked);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BATTLE"), 0);
    steps(1);
    EXPECT_FALSE(movementLocked);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BATTLE"), 1);
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
}

// A missing B1 must not leave the player locked for good: the flight ends at once and the opening
// speech starts at B0.
TEST_F(Chapter13BattleTest, WithoutB1TheBattleOpensWhereTheBossIs)
{
    marker("B0", 0, 600);
    person(0, 0);
    physics->addScript(parseScript("LOCK CH13BOSS REMOVESCRIPT"));
    steps(1);
    SceneObject* ghost = named("GHOST");
    ASSERT_NE(ghost, nullptr);
    steps(1);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BEGINBATTLE"), 0);
    EXPECT_TRUE(speaksText(ghost->asPlayer(), 317));
    ASSERT_TRUE(stepUntil([] { return !movementLocked; }, 700));
    EXPECT_EQ(scriptsHolding(ghost, "CH13BATTLE"), 1);
    EXPECT_NEAR(distance(ghost, 0, 600), 0, kNear);
}

TEST_F(Chapter13BattleTest, AGrabDischargesFlashesAndThrowsThePlayerAway)
{
    struct Case
    {
        // Where the player stands as seen from the ghost, which is also the direction of the
        // throw. At (0, 0) there is no direction, so the throw goes straight up.
        float dx, dy;
        btVector3 thrown;
    } cases[] = {{30, 0, {1, 0, 0}}, {0, -40, {0, -1, 0}}, {0, 0, {0, 1, 0}}};
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        // Its waypoint missing, the ghost rests where it was grabbed.
        SceneObject* ghost = boss(1000, 1000);
        TestPlayer* who = person(1000 + c.dx, 1000 + c.dy);
        grab(who, ghost);
        // Slot 0 names B1 as the waypoint, and no such marker exists in this test.
        levelState[0] = 1;
        auto* glow = dynamic_cast<ParticleEmiter*>(ghost->getAddition(ParticleEmiter::kType));
        ASSERT_NE(glow, nullptr);
        const size_t before = glow->particles.size();
        // Forgets earlier sounds, so that the two counted below belong to this grab.
        played.clear();
        fire("CH13BATTLE", ghost);
        // The discharge emits 200 particles at once. Up to three more are allowed for the
        // emitter's ordinary output.
        EXPECT_GE(glow->particles.size() - before, 200u);
        EXPECT_LE(glow->particles.size() - before, 203u);
        EXPECT_FLOAT_EQ(glow->properties.speed, 0) << "the speed is put back";
        EXPECT_TRUE(glow->randomSpeed);
        EXPECT_EQ(played.size(), 2u) << "the crackle and the drop";
        EXPECT_EQ(levelState[1], 1);
        EXPECT_EQ(who->hands()->heldObject, nullptr);
        EXPECT_EQ(ghost->physics->body->getNumConstraintRefs(), 0);
        // The three ambient colours are the last draws made: blue first, then green, then red. Red
        // therefore comes from the present state, and the other two from one and two steps back. A
        // draw of 12345 gives 45 and so 0.45.
        const uint32_t cState = engineRandomState;
        const uint32_t bState = previousRandomState(cState);
        const uint32_t aState = previousRandomState(bState);
        EXPECT_FLOAT_EQ(graphics->ambient[0], (drawOf(cState) % 100) / 100.0f);
        EXPECT_FLOAT_EQ(graphics->ambient[1], (drawOf(bState) % 100) / 100.0f);
        EXPECT_FLOAT_EQ(graphics->ambient[2], (drawOf(aState) % 100) / 100.0f);
        const btVector3 impulse = who->physics->body->getLinearVelocity() / who->physics->body->getInvMass();
        // The length is 400 whatever the distance: an offset of (30, 0) gives (400, 0), and (0,
        // -40) gives (0, -400).
        EXPECT_NEAR(impulse.distance(400 * c.thrown), 0, 0.5f) << c.dx << " " << c.dy;
    }
}

TEST_F(Chapter13BattleTest, TheStepAfterTheFifthGrabEndsTheBattle)
{
    watch("CH13END");
    waypoints();
    SceneObject* ghost = boss(1000, 1000, "CH13BATTLE");
    TestPlayer* who = person(1030, 1000);
    // Four grabs are already counted, so the one made here is the fifth. The count is compared at
    // the start of the next step, which is why the battle script is still there after this one.
    levelState[1] = 4;
    grab(who, ghost);
    steps(1);
    ASSERT_EQ(levelState[1], 5);
    EXPECT_FLOAT_EQ(graphics->ambientTarget[0], 0.1f);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BATTLE"), 1);
    putAt(who, 0, 0);
    steps(1);
    EXPECT_EQ(scriptsHolding(ghost, "CH13BATTLE"), 0);
    EXPECT_FLOAT_EQ(graphics->ambientTarget[0], 1.0f);
    EXPECT_FLOAT_EQ(graphics->ambientTarget[1], 0.3f);
    EXPECT_FLOAT_EQ(graphics->ambientTarget[2], 0.3f);
    EXPECT_EQ(who->statistics.health, 300);
    EXPECT_TRUE(speaksText(who, 319));
    EXPECT_FLOAT_EQ(dynamic_cast<ParticleEmiter*>(ghost->getAddition(ParticleEmiter::kType))->properties.speed, 300);
    EXPECT_TRUE(hasPlayed("anxiety4.wav"));
    EXPECT_TRUE(movementLocked);
    // One step ended the battle and 598 more pass without CH13END, which fires in the step after
    // them.
    steps(598);
    EXPECT_EQ(timesFired("CH13END"), 0);
    steps(1);
    EXPECT_EQ(timesFired("CH13END"), 1);
}

TEST_F(Chapter13BattleTest, WavesComeEveryTwoHundredFiftyStepsSizedByTheDraw)
{
    struct Case
    {
        // The first draw, from 1 to 100, decides the size of the wave: 1 gives one enemy, 72 two,
        // 75 three, 97 five, and 85 none at all.
        int r;
        // A wave can come only when this is a multiple of 250, so 72 gives two enemies at 500 and
        // none at 501.
        int stepCount;
        size_t enemies;
    } cases[] = {{72, 500, 2}, {85, 500, 0}, {1, 250, 1}, {75, 750, 3}, {97, 1000, 5}, {72, 501, 0}};
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        waypoints();
        SceneObject* ghost = boss(1000, 1000);
        // A player has to be there, because the boss does nothing but mutter without one.
        person(0, 0);
        levelState[0] = 1;
        physics->stepCount = c.stepCount;
        // Seeded twice on purpose: the search uses up a draw, and the word under test has to get r
        // as its first.
        seedEngineRandom(seedDrawing(c.r));
        fire("CH13BATTLE", ghost);
        const std::vector<SceneObject*> spawned = enemies();
        ASSERT_EQ(spawned.size(), c.enemies) << c.r << " at " << c.stepCount;
        const btVector3 at = positionOf(ghost);
        for (size_t i = 0; i < spawned.size(); ++i)
        {
            // The enemies are stacked 10 apart from 30 below the boss upwards, so the fifth stands
            // 10 above it.
            EXPECT_NEAR(positionOf(spawned[i]).distance(at + btVector3(0, 10.0f * i - 30, 0)), 0, kNear);
            EXPECT_FLOAT_EQ(spawned[i]->asPlayer()->statistics.speed, 160);
            EXPECT_EQ(spawned[i]->physics->previousTransform.getOrigin(), positionOf(spawned[i]));
        }
    }
}

TEST_F(Chapter13BattleTest, TheBossRoamsItsWaypointsAndMuttersWithoutAPlayer)
{
    waypoints();
    SceneObject* ghost = boss(300, 300, "CH13BATTLE");
    // Sends the boss to B2 at (600, 300), which is 300 from its start.
    levelState[0] = 2;
    steps(1);
    EXPECT_NEAR(distance(ghost, 300, 300), 0, kNear) << "no player: only the mutter";
    EXPECT_TRUE(speaksText(ghost->asPlayer(), 306) || speaksText(ghost->asPlayer(), 307));
    person(0, 0);
    // Arrival sets the slot to 0, which means that no waypoint is chosen. The step after that
    // draws a new one from 1 to 5.
    ASSERT_TRUE(stepUntil([&] { return levelState[0] == 0; }, 200));
    EXPECT_NEAR(distance(ghost, 600, 300), 0, kNear);
    steps(1);
    EXPECT_GE(levelState[0], 1);
    EXPECT_LE(levelState[0], 5);
}
