/*
 * Runs chapter 4's script callbacks in small hand-built scenes and checks what they do and on
 * which physics step. A test places boxes under the names the level uses, starts a script word or
 * gives an object a script as an addition, then steps the world. Results are read from levelState
 * (index 0 for the lock's count, 1 to 3 for the ingredients), the sound log, the player's queued
 * lines and the bodies. Touch is known only after a step, so objects are placed and stepped before
 * a callback is judged; the blast tests then call onCH4EXPL directly, with impulses they have
 * written themselves.
 */
#include "chapters/LevelLogicTest.h"

#include "chapters1to7/Chapter4Callbacks.h"
#include "sceneManager/Hands.h"
#include "sceneManager/HitPoints.h"
#include "sceneManager/So_Addons/DialogAdd.h"
#include "sceneManager/So_Addons/HealthAdd.h"

#include <cmath>

namespace {
// Where the blocks rest when on their pads and when away.
constexpr float kPadTop = 10;
// The pads reach 30 to each side, so they span -30 to 30 and 70 to 130. A block 20 wide set on one
// centre cannot touch the other pad.
constexpr float kGreenPadX = 0;
constexpr float kBluePadX = 100;
constexpr float kAwayX = 400;

// Where the grenade appears and where a blast returns it. The cradle box is centred 18 below with
// a half height of 10, so its top is at -488, and a grenade of radius 8 rests on it at exactly
// -480.
const btVector3 kCradle(-2622, -480, 0);
} // namespace

// The builders make only the part of the level a test needs, so buildLock must come before
// putOnPad and expectLamps, and buildCauldron before dropIn.
class Chapter4Test : public LevelLogicTest
{
protected:
    // The rhythm lock's pads, blocks and lamps; the blocks rest on the floor beside the pads.
    void buildLock()
    {
        // The floor's top is at 0 and it runs from -400 to 800, which carries the pads, both
        // blocks when away at 400 and 450, and a player.
        box("", 200, -10, 600, 10, 0);
        box("GREENB", kGreenPadX, 5, 30, 5, 0);
        box("BLUEB", kBluePadX, 5, 30, 5, 0);
        greenBlock = box("GREENC", kAwayX, 10, 10, 10, 1);
        blueBlock = box("BLUEC", kAwayX + 50, 10, 10, 10, 1);
        greyLamp = lamp("LIGHTB", -200, 200);
        redLamp = lamp("LIGHTR", -100, 200);
    }

    // The block's half height is 10, so a centre 9.9 above the pad's top sinks it 0.1 into the pad
    // and the next step finds a contact.
    void putOnPad(SceneObject* block, float padX) { placeAt(block, padX, kPadTop + 9.9f); }

    // Lets the blocks settle where they were put, so their contacts are there.
    void settle() { steps(20); }

    // The first lamp must stay grey, with its three channels equal, while the second may only ever
    // carry red; the two levels are given apart because they differ on some beats.
    void expectLamps(float grey, float red)
    {
        EXPECT_FLOAT_EQ(lightOf(greyLamp)->properties.red, grey);
        EXPECT_FLOAT_EQ(lightOf(greyLamp)->properties.green, grey);
        EXPECT_FLOAT_EQ(lightOf(greyLamp)->properties.blue, grey);
        EXPECT_FLOAT_EQ(lightOf(redLamp)->properties.red, red);
        EXPECT_FLOAT_EQ(lightOf(redLamp)->properties.green, 0);
        EXPECT_FLOAT_EQ(lightOf(redLamp)->properties.blue, 0);
    }

    // The cauldron's floor with its per-step script, and the three ingredients away from it.
    SceneObject* buildCauldron()
    {
        SceneObject* cauldron = box("KOC", 0, -10, 100, 10, 0);
        cauldron->addAddition(parseScript("CH4KOC"));
        box("CRADLE", kCradle.x(), kCradle.y() - 18, 40, 10, 0);
        // They start at x 500, well past the cauldron floor's edge at 100, so none counts as
        // dropped in until a test moves it.
        for (const char* name : {"GRI", "PUI", "YEI"})
            box(name, 500, 500, 5, 5, 0.5f);
        return cauldron;
    }

    void dropIn(const char* name, float x)
    {
        // With a half height of 5 the ingredient overlaps the floor's top at 0 by 0.05, enough for
        // a contact on the next step without a fall.
        placeAt(SceneManager::getInstance()->getObject(name), x, 4.95f);
    }

    // The three ingredients dropped in together: the grenade, on its cradle.
    SceneObject* brewGrenade()
    {
        buildCauldron();
        // Spaced 40 apart, the boxes of width 10 touch the cauldron but not each other. The result
        // is null if nothing was brewed, so callers assert on it first.
        dropIn("GRI", -40);
        dropIn("PUI", 0);
        dropIn("YEI", 40);
        steps(3);
        return SceneManager::getInstance()->getObject("GRANADE");
    }

    // The enemies in the scene step by step after step t: none new before each listed step, the
    // count from it on.
    void expectEnemiesAt(int t, std::initializer_list<std::pair<int, int>> counts)
    {
        // Taken from the scene instead of assumed zero, so enemies already there do not upset the
        // first check.
        int previous = enemyCount();
        for (auto [at, count] : counts)
        {
            SCOPED_TRACE(testing::Message() << "at t+" << at);
            // Steps by the difference from the clock, so the listed steps must rise and must not
            // lie behind it. For {59, 2} it stops at t + 59 with the old count, and the one step
            // after that must bring the count to 2.
            steps(t + at - physics->stepCount);
            EXPECT_EQ(enemyCount(), previous);
            steps(1);
            EXPECT_EQ(enemyCount(), count);
            previous = count;
        }
    }

    SceneObject* greenBlock = nullptr;
    SceneObject* blueBlock = nullptr;
    SceneObject* greyLamp = nullptr;
    SceneObject* redLamp = nullptr;
};

TEST_F(Chapter4Test, PlatformIsHeavyOnlyWhileAWeightTouchesIt)
{
    // Mass 2 gives an inverse mass of 0.5 while free; under a weight the expected 0.01 means a
    // mass of 100.
    SceneObject* plat = box("PLAT", 0, 0, 50, 5, 2);
    pin(plat);
    SceneObject* weight = box("H2", 300, 0, 5, 5, 1);
    run("CH4PLAT");
    steps(3);
    EXPECT_FLOAT_EQ(plat->physics->body->getInvMass(), 1 / 2.0f);
    placeAt(weight, 0, 10);
    steps(3);
    EXPECT_FLOAT_EQ(plat->physics->body->getInvMass(), 1 / 100.0f);
    // Taking the weight away again shows that the script keeps following the contact and does not
    // make the platform heavy for good.
    placeAt(weight, 300, 0);
    steps(3);
    EXPECT_FLOAT_EQ(plat->physics->body->getInvMass(), 1 / 2.0f);
}

// One test of the lock from a given count, blocks placed as the row says.
struct BeatCase
{
    // The value put in levelState[0] before the beat; "after" is what the beat must leave there.
    int count;
    bool green;
    bool blue;
    int after;
    const char* sound;
    float grey;
    float red;
    // The first of two consecutive texts: 97 stands for 97 and 98.
    unsigned firstLine; // 0: no remark
};

TEST_F(Chapter4Test, EachBeatOfTheLockFollowsItsRow)
{
    // From 0 green alone is enough, from 1 it is not, from 3 it is again, and from 4 blue alone
    // completes the count. A wrong beat drops the count to 0, plays kick1.wav and leaves only a
    // dim grey of 0.1.
    const BeatCase cases[] = {
        {0, true, false, 1, "kick.wav", 0.2f, 0.2f, 0},  {0, false, true, 0, "kick1.wav", 0.1f, 0, 0},
        {1, true, false, 0, "kick1.wav", 0.1f, 0, 0},    {1, true, true, 2, "kick.wav", 0.4f, 0.4f, 0},
        {3, true, false, 4, "kick.wav", 0.7f, 0.8f, 0},  {4, false, true, 5, "kick.wav", 0.8f, 1.0f, 97},
        {4, true, false, 0, "kick1.wav", 0.1f, 0, 99},
    };
    buildLock();
    TestPlayer* player = addPlayer(-400, 20);
    for (const BeatCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.count << " green " << c.green << " blue " << c.blue);
        // Both blocks go back first, so a pad filled by the row before is empty unless this row
        // fills it.
        placeAt(greenBlock, kAwayX, 10);
        placeAt(blueBlock, kAwayX + 50, 10);
        if (c.green)
            putOnPad(greenBlock, kGreenPadX);
        if (c.blue)
            putOnPad(blueBlock, kBluePadX);
        settle();
        // Lines and sounds of the row before are dropped here, or the counts below would include
        // them.
        player->stopTalk();
        heard.clear();
        // Setting the count directly tests one beat in the middle of the sequence without playing
        // those before it.
        levelState[0] = c.count;
        run("CH4BEATI");
        steps(1);
        EXPECT_EQ(levelState[0], c.after);
        EXPECT_EQ(stepsOf(c.sound).size(), 1u);
        expectLamps(c.grey, c.red);
        // For a row without a remark this checks that texts 0 and 1 are not queued.
        EXPECT_EQ(queued(player, c.firstLine), c.firstLine ? 1 : 0);
        EXPECT_EQ(queued(player, c.firstLine + 1), c.firstLine ? 1 : 0);
        // The tester has gone; only the kick's script waits.
        steps(40);
        // A script still waiting would act during the next row and change its count or sounds.
        physicsModule->removeAllScripts();
        steps(1);
    }
}

TEST_F(Chapter4Test, BothBlocksOnTheirPadsOpenTheLockOnTheBeat)
{
    buildLock();
    // Starts 30 short of its end at 3080, so the slide can be measured.
    SceneObject* door = box("MOVE1", 3080 - 30, 60, 10, 40, 0);
    putOnPad(greenBlock, kGreenPadX);
    putOnPad(blueBlock, kBluePadX);
    settle();
    run("LOCK CH4BEAT REMOVESCRIPT");
    // Read before any step has run the script, so the first beat falls in the step that takes the
    // clock from t to t + 1.
    const int t = physics->stepCount;
    struct Beat
    {
        int at;
        int count;
        float grey;
        float red;
    };
    // Beats come 29 steps apart. With both blocks down every beat succeeds, so a block that a beat
    // does not need does no harm.
    const Beat beats[] = {{0, 1, 0.2f, 0.2f}, {29, 2, 0.4f, 0.4f}, {58, 3, 0.6f, 0.6f}, {87, 4, 0.7f, 0.8f},
                          {116, 5, 0.8f, 1.0f}};
    int previous = 0;
    for (const Beat& beat : beats)
    {
        SCOPED_TRACE(testing::Message() << "beat at t+" << beat.at);
        // Checking the old count after each step catches a beat that comes early, not just one
        // that is missing.
        while (physics->stepCount < t + beat.at)
        {
            steps(1);
            EXPECT_EQ(levelState[0], previous);
        }
        steps(1);
        EXPECT_EQ(levelState[0], beat.count);
        expectLamps(beat.grey, beat.red);
        previous = beat.count;
    }
    // The sounds count steps from 1: the first beat sounds in step t + 1.
    const int first = t + 1;
    EXPECT_EQ(stepsOf("kick.wav"), (std::vector<int>{first, first + 29, first + 58, first + 87, first + 116}));
    EXPECT_EQ(stepsOf("anxiety4.wav"), (std::vector<int>{first + 116}));
    EXPECT_TRUE(stepsOf("kick1.wav").empty());
    // The door slides its 30 units before the lock's save.
    steps(140);
    // The clock is at t + 257 here and the door is still more than 1 unit short; ten steps later
    // it must have arrived. It has to be in place before the save, since the saved scene records
    // where it stands.
    EXPECT_LT(originOf(door).x(), 3080 - 1);
    steps(10);
    EXPECT_NEAR(originOf(door).x(), 3080, 1e-3);
    EXPECT_NEAR(originOf(door).y(), 60, 1e-3);
    // The clock stands at t + 267, so this runs 48 steps to t + 315. The world must still run then
    // and stop in the very next step, 199 steps after the fifth beat.
    steps(t + 116 + 199 - physics->stepCount);
    EXPECT_TRUE(simulationEnabled);
    steps(1);
    EXPECT_FALSE(simulationEnabled) << "the save sequence locks the world";
}

TEST_F(Chapter4Test, BlueFirstResetsAndTestsAgainFromTheStart)
{
    buildLock();
    putOnPad(blueBlock, kBluePadX);
    settle();
    run("LOCK CH4BEAT REMOVESCRIPT");
    // Here t is the number the coming step will have in the sound log, so no extra 1 is needed as
    // in the test above.
    const int t = nextStep();
    steps(1);
    EXPECT_EQ(levelState[0], 0);
    expectLamps(0.1f, 0);
    steps(40);
    // The 41 steps run so far cover t to t + 40: room for the failed beat and one retry, while a
    // third would come at t + 58.
    EXPECT_EQ(stepsOf("kick1.wav"), (std::vector<int>{t, t + 29}));
    EXPECT_TRUE(stepsOf("kick.wav").empty());
}

TEST_F(Chapter4Test, ASecondBeatWhileTheTesterRunsStartsNoOther)
{
    buildLock();
    putOnPad(greenBlock, kGreenPadX);
    settle();
    // The word stands twice in one script. If the second started a tester too, it would find the
    // count at 1 with only green down, reset it to 0 and play kick1.wav, which the checks below
    // would show.
    run("LOCK CH4BEAT CH4BEAT REMOVESCRIPT");
    steps(1);
    EXPECT_EQ(levelState[0], 1);
    EXPECT_EQ(stepsOf("kick.wav").size(), 1u);
    EXPECT_TRUE(stepsOf("kick1.wav").empty());
}

TEST_F(Chapter4Test, TheWavesComeOnTheirSteps)
{
    // The floor spans x -700 to 1300 at a height of -990, below both starting points, so the
    // enemies land and stay in the count.
    box("", 300, -1000, 1000, 10, 0);
    run("LOCK CH4SPAWN REMOVESCRIPT");
    const int t = physics->stepCount;
    // The counts are totals, not the size of each wave: 2, 2, 4, 4, 2, 4 and 2 enemies add up to
    // 20.
    expectEnemiesAt(t, {{59, 2}, {218, 4}, {417, 8}, {516, 12}, {575, 14}, {774, 18}, {1033, 20}});
    steps(100);
    EXPECT_EQ(enemyCount(), 20);
}

TEST_F(Chapter4Test, SpawnedEnemiesStandAndAreDrawnWhereTheyStart)
{
    // Both words run in the same step, so the three enemies appear together and their order in
    // movingObjects can be checked.
    run("LOCK CH4SPAWNI CH4SPAWNII REMOVESCRIPT");
    steps(1);
    const auto& moving = SceneManager::getInstance()->movingObjects;
    std::vector<btVector3> starts;
    for (SceneObject* object : moving)
        if (object->kind == SceneObject::kKindEvilPlayer)
        {
            // The previous transform must be the starting point itself. Left at another value, it
            // would place a new enemy somewhere it has never been.
            starts.push_back(object->physics->previousTransform.getOrigin());
            EXPECT_EQ(static_cast<EvilPlayer*>(object)->state, EvilPlayer::kHunting);
        }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], btVector3(-495, -950, 0));
    EXPECT_EQ(starts[1], btVector3(1114, -970, 0));
    EXPECT_EQ(starts[2], btVector3(-495, -950, 0));
}

TEST_F(Chapter4Test, TheLampAtTheGatesBringsTheSecondWaveAndOpensTheEnd)
{
    box("", 300, -1000, 1000, 10, 0);
    SceneObject* gates = box("GATES", 0, 0, 30, 5, 0);
    gates->addAddition(parseScript("CH4CG"));
    SceneObject* end = box("GATEND", 1192 - 10, -850, 5, 20, 0);
    SceneObject* carried = lamp("LIGHTB", 200, 200, 0.5f);
    run("LOCK REMOVESCRIPT");
    steps(2);
    // The object began with its script as the only addition, so a second one has been added within
    // these two steps; both must be gone once the lamp has touched it.
    EXPECT_EQ(gates->additions.size(), 2u);
    placeAt(carried, 0, 10);
    // The limit of 100 steps turns a lamp that is not noticed into a failed assertion instead of
    // an endless loop.
    while (gates->additions.size() > 0 && physics->stepCount < 100)
        steps(1);
    ASSERT_TRUE(gates->additions.empty());
    // One less than the clock, which is the count before the step that emptied the additions;
    // expectEnemiesAt counts from there.
    const int t = physics->stepCount - 1;
    expectEnemiesAt(t, {{435, 1}, {494, 4}, {853, 5}});
    EXPECT_NEAR(originOf(end).x(), 1192, 1e-3);
}

TEST_F(Chapter4Test, EachIngredientFlashesOnceAndAllThreeBrewTheGrenade)
{
    buildCauldron();
    TestPlayer* player = addPlayer(-300, 20);
    box("", -300, -10, 50, 10, 0);
    steps(2);
    // The emitter keeps earlier particles, so the tests compare its size before and after a drop.
    auto glow = [this] { return graphics->glowEmitter->particles.size(); };
    const char* const order[] = {"GRI", "PUI"};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(order[i]);
        heard.clear();
        player->stopTalk();
        size_t before = glow();
        dropIn(order[i], -50 + 30.0f * i);
        steps(2);
        EXPECT_EQ(glow() - before, 100u);
        EXPECT_EQ(stepsOf("explosion.wav").size(), 1u);
        EXPECT_EQ(queued(player, 95), 1);
        EXPECT_EQ(queued(player, 96), 1);
        // Each ingredient has a flag of its own: GRI at index 1, PUI at 2 and YEI at 3. The ten
        // further steps below, with the ingredient still lying there, must not set off another
        // bang.
        EXPECT_EQ(levelState[1 + i], 1);
        steps(10);
        EXPECT_EQ(stepsOf("explosion.wav").size(), 1u) << "once per ingredient";
    }
    heard.clear();
    player->stopTalk();
    dropIn("YEI", 40);
    steps(1);
    while (!SceneManager::getInstance()->getObject("GRANADE") && physics->stepCount < 100)
        steps(1);
    SceneObject* grenade = SceneManager::getInstance()->getObject("GRANADE");
    ASSERT_NE(grenade, nullptr);
    // The step in which the grenade appeared, numbered as in the sound log.
    const int t = nextStep() - 1;
    EXPECT_EQ(originOf(grenade), kCradle);
    EXPECT_EQ(queued(player, 95), 0);
    EXPECT_EQ(queued(player, 101), 1);
    EXPECT_EQ(queued(player, 102), 1);
    EXPECT_FALSE(grenade->contactSounds);
    EXPECT_NE(grenade->getAddition(ParticleEmiter::kType), nullptr);
    steps(70);
    EXPECT_EQ(stepsOf("kick2.wav"), (std::vector<int>{t + 59}));
    EXPECT_EQ(stepsOf("explosion.wav").size(), 2u) << "the last ingredient's bang and the brew's";
    EXPECT_EQ(SceneManager::getInstance()->getObject("GRANADE"), grenade);
}

TEST_F(Chapter4Test, TwoIngredientsInOneStepAreSilent)
{
    buildCauldron();
    TestPlayer* player = addPlayer(-300, 20);
    box("", -300, -10, 50, 10, 0);
    steps(2);
    size_t before = graphics->glowEmitter->particles.size();
    // Both flags must be set although the flash, bang and remark stay out. GRI is missing, so
    // nothing is brewed; brewGrenade shows that three dropped in together still brew.
    dropIn("PUI", -20);
    dropIn("YEI", 20);
    steps(3);
    EXPECT_EQ(levelState[2], 1);
    EXPECT_EQ(levelState[3], 1);
    EXPECT_EQ(graphics->glowEmitter->particles.size(), before);
    EXPECT_TRUE(stepsOf("explosion.wav").empty());
    EXPECT_TRUE(player->lines.empty());
    EXPECT_EQ(SceneManager::getInstance()->getObject("GRANADE"), nullptr);
}

TEST_F(Chapter4Test, OnlyAHitAboveTheFuseBlastsAndTheGrenadeRestsAgain)
{
    SceneObject* grenade = brewGrenade();
    ASSERT_NE(grenade, nullptr);
    // Something to hit: the plank reaches into the blast box, the crate's box lies 60 units off.
    SceneObject* plank = box("PLANK", kCradle.x() + 100, kCradle.y() + 40, 80, 2, 0);
    // Health well above the damage of 1000 keeps the object alive, so its hit points can still be
    // read after the blast.
    plank->addAddition(new HealthAdd(5000));
    SceneObject* crate = box("CRATE", kCradle.x() + 65, kCradle.y() - 5, 5, 5, 0);
    crate->addAddition(new HealthAdd(5000));
    // A body of no scene object inside the blast is passed over.
    PhysicsObject* bare = PhysicsObject::makeBoxBody(kCradle.x() - 20, kCradle.y() + 20, 4, 4, 0, 0.5f, 0);
    physics->addObject(bare);
    steps(60);
    // With no contacts setImpulse would write nothing, and the check that a light hit does not
    // blast would pass without testing it.
    ASSERT_FALSE(grenade->physics->contacts.empty());
    auto setImpulse = [grenade](float impulse) {
        for (btPersistentManifold* manifold : grenade->physics->contacts)
            for (int i = 0; i < manifold->getNumContacts(); ++i)
                manifold->getContactPoint(i).m_appliedImpulse = impulse;
    };
    auto hitPoints = [](SceneObject* object) {
        return static_cast<HealthAdd*>(object->getAddition(HealthAdd::kType))->hitPoints;
    };
    heard.clear();
    // Exactly 100 is not enough; the blast needs more, as 100.5 shows below. The callback is
    // called directly because a step in between would replace the written impulses with the
    // solver's own.
    setImpulse(100);
    onCH4EXPL(grenade, nullptr);
    steps(1);
    EXPECT_TRUE(stepsOf("explosion.wav").empty());
    EXPECT_EQ(hitPoints(plank), 5000);

    // Moved without a step, so the contacts of the last one stay.
    grenade->physics->body->getWorldTransform().setOrigin(btVector3(kCradle.x() + 3, kCradle.y() + 1, 0));
    // Spin and speed are given so that the zeros checked after the blast prove a reset and not a
    // body that was at rest anyway.
    grenade->physics->body->setAngularVelocity(btVector3(0, 0, 20));
    grenade->physics->body->setLinearVelocity(btVector3(50, 0, 0));
    setImpulse(100.5f);
    onCH4EXPL(grenade, nullptr);
    EXPECT_EQ(hitPoints(plank), 4000);
    EXPECT_EQ(hitPoints(crate), 5000);
    EXPECT_EQ(originOf(grenade), kCradle);
    EXPECT_EQ(grenade->physics->body->getLinearVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(grenade->physics->body->getAngularVelocity(), btVector3(0, 0, 0));
    EXPECT_TRUE(grenade->physics->contacts.empty()) << "its pairs were dropped with the body";
    steps(1);
    EXPECT_EQ(stepsOf("explosion.wav").size(), 1u);
    EXPECT_EQ(SceneManager::getInstance()->getObject("GRANADE"), grenade);
    // This body belongs to no scene object, so the test takes it out of the world itself.
    physics->removeObject(bare);
}

// While the hands hold the grenade their grip presses it against the floor it is lifted from, which
// says nothing of a knock: only a loose body's hit counts then. Let go, the floor's counts too.
TEST_F(Chapter4Test, AHeldGrenadeGoesOffOnlyAtAKnockFromALooseBody)
{
    SceneObject* grenade = brewGrenade();
    ASSERT_NE(grenade, nullptr);
    // A floor away from the cradle and a stone resting on the grenade there.
    const btVector3 spot(-1000, 8, 0);
    // The floor's top is at 0, so the grenade of radius 8 rests at y 8 and its top is at 16, just
    // where the stone's underside lies: 20 less its half height of 4.
    SceneObject* floor = box("", spot.x(), spot.y() - 18, 300, 10, 0);
    SceneObject* stone = box("", spot.x(), spot.y() + 12, 4, 4, 0.5f);

    struct Case
    {
        const char* what;
        bool held;
        float fromFloor, fromStone;
        bool blasts;
    };
    // The third row has a hard floor and a stone at 50, below the limit of 100, so the floor's
    // impulse must not be credited to the stone while the grenade is held.
    const Case cases[] = {
        {"held, pressed hard on the floor", true, 150, 0, false},
        {"held, knocked by the stone", true, 0, 150, true},
        {"held, touched lightly by the stone", true, 150, 50, false},
        {"let go, knocked on the floor", false, 150, 0, true},
        {"let go, knocked by the stone", false, 0, 150, true},
    };
    float playerX = spot.x() - 100;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A player of its own for each case: a blast in the hands kills the one who held it.
        playerX -= 30;
        // The five players stand at x -1130 down to -1250, all on the floor, which ends at -1300.
        TestPlayer* player = addPlayer(playerX, spot.y() + 7);
        Hands* hands = player->hands();
        ASSERT_NE(hands, nullptr);
        // Needed for each row, as a blast in the row before has sent the grenade back to its
        // cradle.
        placeAt(grenade, spot.x(), spot.y());
        placeAt(stone, spot.x(), spot.y() + 12);
        steps(20);
        bool onFloor = false, underStone = false;
        for (btPersistentManifold* manifold : grenade->physics->contacts)
        {
            // Either body of a pair may come first in the manifold, so the other one is found by
            // comparison.
            const btCollisionObject* other =
                manifold->getBody0() == grenade->physics->body ? manifold->getBody1() : manifold->getBody0();
            const bool isFloor = other == floor->physics->body, isStone = other == stone->physics->body;
            onFloor = onFloor || isFloor;
            underStone = underStone || isStone;
            for (int i = 0; i < manifold->getNumContacts(); ++i)
                manifold->getContactPoint(i).m_appliedImpulse = isFloor ? c.fromFloor : isStone ? c.fromStone : 0;
        }
        // If either contact were missing, its impulse would never be written and a row that
        // expects no blast could pass for nothing.
        ASSERT_TRUE(onFloor && underStone)
            << "the grenade at " << originOf(grenade).x() << ", " << originOf(grenade).y();
        if (c.held)
        {
            // The grip as a grab leaves it, made without a step so the contacts stay.
            hands->joint = new btHingeConstraint(*player->physics->body, *grenade->physics->body, btVector3(20, 0, 0),
                                                 btVector3(-20, 0, 0), btVector3(0, 0, 1), btVector3(0, 0, 1));
            physics->addJoint(hands->joint);
            hands->heldObject = grenade;
        }
        onCH4EXPL(grenade, nullptr);
        // The return to the cradle is the sign of a blast; without one the grenade is still near x
        // -1000.
        EXPECT_EQ(originOf(grenade) == kCradle, c.blasts) << originOf(grenade).x() << ", " << originOf(grenade).y();
        if (c.blasts)
        {
            EXPECT_EQ(hands->heldObject, nullptr) << "a blast tears it from the hands";
        }
        // Lets go in the rows without a blast too, so the next row starts with no joint on the
        // grenade.
        hands->release(true);
    }
}

TEST_F(Chapter4Test, TheGrenadeAtTheStonesThrowsBothGroupsOnce)
{
    // The velocity each stone must have right after the throw.
    const std::pair<const char*, btVector3> stones[] = {
        {"G1", {-600, 320, 0}}, {"G2", {-200, 120, 0}}, {"G3", {-200, 220, 0}},  {"G4", {-300, 20, 0}},
        {"G6", {-300, 120, 0}}, {"G7", {-400, 20, 0}},  {"G10", {-500, 320, 0}}, {"G11", {-100, 120, 0}},
    };
    float x = 0;
    for (const auto& stone : stones)
    {
        // Stones 20 wide stand 40 apart, so the ball can touch one without its neighbours.
        pin(box(stone.first, x, 0, 10, 10, 1));
        x += 40;
    }
    SceneObject* teller = box("GATETEL", -300, 0, 10, 10, 0);
    auto* dialog = new DialogAdd({{"qq12", 100}}, true);
    teller->addAddition(dialog);
    TestPlayer* player = addPlayer(-500, 20);
    box("", -500, -10, 50, 10, 0);
    SceneObject* ball = named(box("", 40, 100, 8, 8, 0.4f), "GRANADE");
    run("CH4WYB");
    steps(2);
    EXPECT_EQ(queued(player, 94), 0);
    // G2 stands at x 40 with its top at 10. The ball's underside starts at 10.5, so it falls onto
    // G2 alone, and that single touch must free all eight.
    placeAt(ball, 40, 18.5f);
    SceneObject* second = SceneManager::getInstance()->getObject("G2");
    while (second->physics->body->getNumConstraintRefs() > 0 && physics->stepCount < 50)
        steps(1);
    const int t = nextStep() - 1;
    for (const auto& stone : stones)
    {
        SCOPED_TRACE(stone.first);
        SceneObject* object = SceneManager::getInstance()->getObject(stone.first);
        EXPECT_EQ(object->physics->body->getNumConstraintRefs(), 0);
        // Compared exactly, which works only because no step has run since the throw; gravity and
        // collisions would change the values.
        EXPECT_EQ(object->physics->body->getLinearVelocity(), stone.second);
    }
    EXPECT_TRUE(dialog->used);
    EXPECT_EQ(queued(player, 94), 1);
    steps(30);
    EXPECT_EQ(queued(player, 94), 1);
    steps(30);
    // A single quake in the 60 steps after the throw shows that the ball, still among the stones,
    // does not set them off twice.
    EXPECT_EQ(stepsOf("quake.wav"), (std::vector<int>{t}));
    EXPECT_EQ(stepsOf("exlposion.wav"), (std::vector<int>{t + 29, t + 48}));
}
