/*
 * Runs chapter 12's script words against small scenes made of boxes, a person and a few enemies. A
 * test fires a word or attaches it to an object, advances the simulation by a known number of
 * steps, and then reads back positions, light and emitter properties, speech and fire counts.
 * Words whose count matters are passed to watch() before they can fire. Many expectations sit on
 * the exact step before and after a change, so an extra step in the middle of a test shifts what
 * follows. The check of the awakened field is shared with the full walk through Chapter12Route.h.
 */
#include "chapters/Chapter12Route.h"
#include "chapters/ChapterObjects.h"

#include "levels/LevelActions.h"
#include "chapters8to15/Chapter12Callbacks.h"
#include "flow/GameFlags.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <btBulletDynamicsCommon.h>

// Chapter 12's words one at a time, on hand-built objects: the waves, the lock, the field, the
// flash, the ghost, the piece and the altar.

namespace {
// The flash keeps its timer in the level's first state slot: 0 until the first spark, afterwards
// the last step in which a touch does nothing.
int32_t& flashReadyAfter = levelState[0];

void removeEnemies()
{
    // The loop walks the list that enemies() returns, not the scene's own object list, which
    // removeObject changes.
    for (EvilPlayer* enemy : WalkThroughTest::enemies())
        SceneManager::getInstance()->removeObject(enemy);
}
} // namespace

class Chapter12LogicTest : public ChapterObjectsTest
{
protected:
    void SetUp() override
    {
        // The base must build the world first. A skip declared there returns only from the base's
        // function, so this one has to ask IsSkipped() itself before going on.
        ChapterObjectsTest::SetUp();
        if (IsSkipped())
            return;
        // The end of the waves waits while this is false, so without it the last stage would never
        // finish in these tests.
        inGame = true;
    }

    // The arena's markers far apart, a field with an idle emitter, and the player out of reach.
    void arena()
    {
        for (int n = 1; n <= 3; ++n)
            box("SPAWN" + std::to_string(n), 400.0f * n, 0, 5, 0, false)->physics->kind = 0;
        box("DEST1", 200, 0, 5, 0, false)->physics->kind = 0;
        box("DEST2", 1400, 0, 5, 0, false)->physics->kind = 0;
        box("", 800, -40, 2000, 0);
        field = box("GRAVITY", -500, 0, 20, 0, false);
        // Rate 0 lets expectFieldAwake prove that its 1.5 came from the script. The emitter has to
        // exist beforehand, because that check asks for one.
        field->addAddition(new ParticleEmiter(emitterAtRate(0)));
        person(0, 3000);
    }

    SceneObject* spawn1() { return named("SPAWN1"); }

    // Null until arena() has run, so a test that reads it must call arena() first.
    SceneObject* field = nullptr;
};

// Follows the fight by the word that SPAWN1 carries: while a wave is being fought, SPAWN1 holds
// the word of the next stage, which waits for the enemy count to reach zero.
TEST_F(Chapter12LogicTest, TheFourWavesComeFromTheirSpawnsAndEachWaitsForTheLastEnemyGuardsIncluded)
{
    struct Wave
    {
        // The word found on SPAWN1 once this wave has been sent out and the next stage is waiting.
        const char* waitingWord;
        // Enemies expected from SPAWN1, SPAWN2 and SPAWN3 in this wave alone: 5 + 1 + 2 = 8 in the
        // first, 5 + 7 + 5 = 17 in the last two.
        int fromSpawn[3];
    } waves[] = {
        {"CH12WAVE2", {5, 1, 2}}, {"CH12WAVE3", {1, 1, 6}}, {"CH12WAVE4", {5, 7, 5}}, {"CH12KONIECWAVE", {5, 7, 5}}};
    for (const char* word : {"CH12SPAWN1", "CH12SPAWN2", "CH12SPAWN3", "SAVEGAME", "CH12ZAMK"})
        watch(word);
    arena();
    SceneObject* spawns = spawn1();
    // One E marker gives one guard; the real map has six. The guard's single waypoint is the
    // marker's own place, x = -300, and its speed of 220 tells it from the wave enemies, which
    // have 200.
    box("E1", -300, 0, 5, 0, false)->physics->kind = 0;
    fire("CH12WAVESTART");
    fire("CH12ENEMIES");
    ASSERT_EQ(enemies().size(), 1u) << "the guard";
    EvilPlayer* guard = enemies().front();
    EXPECT_FLOAT_EQ(guard->statistics.speed, 220);
    ASSERT_EQ(guard->waypoints.size(), 1u);
    EXPECT_NEAR(guard->waypoints[0].x(), -300, 0.01f);
    // timesFired counts from the start of the test, so each wave's share is a difference. SPAWN1
    // stands at 5 after the first wave and 6 after the second, which gives 1.
    int before[3] = {0, 0, 0};
    for (const Wave& wave : waves)
    {
        SCOPED_TRACE(wave.waitingWord);
        ASSERT_TRUE(stepUntil([&] { return carriesWord(spawns, wave.waitingWord); }, 2000));
        // The wave variable must stay a reference into the array: subtracting the array's start
        // then gives its index, so the first wave, index 0, expects one save.
        EXPECT_EQ(timesFired("SAVEGAME"), static_cast<int>(&wave - waves) + 1) << "each wave saves as it starts";
        for (int n = 0; n < 3; ++n)
        {
            const int now = timesFired("CH12SPAWN" + std::to_string(n + 1));
            EXPECT_EQ(now - before[n], wave.fromSpawn[n]) << "SPAWN" << n + 1;
            before[n] = now;
        }
        // Wave enemies patrol between DEST1 at 200 and DEST2 at 1400. The guard has another speed
        // and a single waypoint, so it is left out while it lives.
        for (EvilPlayer* enemy : enemies())
            if (enemy != guard)
            {
                EXPECT_FLOAT_EQ(enemy->statistics.speed, 200);
                ASSERT_EQ(enemy->waypoints.size(), 2u);
                EXPECT_NEAR(enemy->waypoints[0].x(), 200, 0.01f);
                EXPECT_NEAR(enemy->waypoints[1].x(), 1400, 0.01f);
            }
        // One enemy left, the guard's or the wave's, holds the next wave back.
        const std::vector<EvilPlayer*> fighting = enemies();
        ASSERT_FALSE(fighting.empty());
        for (EvilPlayer* enemy : fighting)
            if (enemy != fighting.front())
                SceneManager::getInstance()->removeObject(enemy);
        // The guard is gone by the end of this round. A null pointer makes the next rounds check
        // every enemy, even one that happens to be allocated at the guard's old address.
        guard = nullptr;
        steps(30);
        EXPECT_TRUE(carriesWord(spawns, wave.waitingWord));
        removeEnemies();
        steps(1);
        EXPECT_FALSE(carriesWord(spawns, wave.waitingWord)) << "the next stage begins in the first free step";
    }
    EXPECT_TRUE(spawns->additions.empty()) << "the finished wave scripts go with the last word";
    EXPECT_EQ(timesFired("CH12ZAMK"), 1) << "no lock in this arena: its script ended at once";
    chapter12::expectFieldAwake(field);
    EXPECT_TRUE(hasPlayed("mystery.wav"));
}

// The last stage is put straight on SPAWN1 with no enemy in the scene, so inGame is the one thing
// that can hold it back. One step after the flag returns, the field has its lift and the script is
// gone.
TEST_F(Chapter12LogicTest, TheEndOfTheWavesWaitsWhileNoChapterIsInPlay)
{
    arena();
    SceneObject* spawns = spawn1();
    script(spawns, "CH12KONIECWAVE");
    inGame = false;
    steps(5);
    EXPECT_EQ(field->getAddition(ForcefieldAdd::kType), nullptr);
    EXPECT_FALSE(spawns->additions.empty());
    inGame = true;
    steps(1);
    EXPECT_NE(field->getAddition(ForcefieldAdd::kType), nullptr);
    EXPECT_TRUE(spawns->additions.empty());
}

// The missing parts are added one at a time, and an enemy appears only when the player, both
// waypoints and the spawn point named by the word are all there.
TEST_F(Chapter12LogicTest, TheWavesNeedAPlayerSpawn1AndBothWaypoints)
{
    box("SPAWN1", 50, 20, 5, 0, false);
    fire("CH12WAVESTART");
    EXPECT_TRUE(named("SPAWN1")->additions.size() == 1u) << "no player, no fight";
    person(0, 3000);
    fire("CH12SPAWN1");
    EXPECT_TRUE(enemies().empty()) << "no waypoints, no enemy";
    box("DEST1", 100, 0, 5, 0, false);
    box("DEST2", 200, 0, 5, 0, false);
    fire("CH12SPAWN2");
    EXPECT_TRUE(enemies().empty()) << "no SPAWN2";
    fire("CH12SPAWN1");
    ASSERT_EQ(enemies().size(), 1u);
    // The previous transform is checked as well as the enemy's existence: it must already hold
    // SPAWN1's place, (50, 20).
    EXPECT_EQ(enemies()[0]->physics->previousTransform.getOrigin(), btVector3(50, 20, 0));
}

// The way is 200 long at 3.2 a step, or 62.5 steps. After 62 steps the lock has gone 198.4, and
// the 63rd covers the remaining 1.6 without overshooting.
TEST_F(Chapter12LogicTest, TheLockSlidesAtThreePointTwoAndItsScriptEndsOnArrival)
{
    SceneObject* lock = box("ZAMK", 0, 200, 10);
    box("ZAMKDEST", 0, 0, 2, 0, false)->physics->kind = 0;
    box("SPAWN1", 0, -500, 5, 0, false);
    person(500, 0);
    // The lock's word runs among the global scripts and not on the lock itself, so its end has to
    // be looked for in that list.
    const auto sliding = [this] {
        return std::any_of(physics->globalScripts.begin(), physics->globalScripts.end(),
                           [](const So_Addition* script) { return scriptHoldsWord(script, "CH12ZAMK"); });
    };
    fire("CH12WAVESTART");
    steps(1);
    EXPECT_NEAR(distance(lock, 0, 200 - 3.2f), 0, 0.01f);
    steps(61);
    EXPECT_NEAR(distance(lock, 0, 200 - 3.2f * 62), 0, 0.01f);
    EXPECT_TRUE(sliding());
    steps(1);
    EXPECT_NEAR(distance(lock, 0, 0), 0, 0.01f) << "the last 1.6 in one step";
    EXPECT_FALSE(sliding());
}

TEST_F(Chapter12LogicTest, TheFlashSparksOncePer400StepsWhitensItsLightsAndBurstsEachEmitter)
{
    SceneObject* flash = box("FLASH", 0, 300, 5);
    LightProperties dim;
    dim.size = 200;
    dim.red = dim.green = dim.blue = 0.2f;
    flash->addAddition(new LightAdd(dim));
    // Two emitters show that the burst reaches each one and not just the first that a lookup by
    // type would return.
    auto* sparksA = new ParticleEmiter(emitterAtRate(0));
    auto* sparksB = new ParticleEmiter(emitterAtRate(0));
    flash->addAddition(sparksA);
    flash->addAddition(sparksB);
    SceneObject* plate = box("", 0, 0, 30);
    script(plate, "CH12FLASH");
    steps(3);
    EXPECT_EQ(flashReadyAfter, 0) << "not touched";
    // Its lower edge is at 39 - 9 = 30, the plate's upper edge, so it touches at once and goes on
    // resting there through the later steps.
    box("", 0, 39, 9, 1);
    ASSERT_TRUE(stepUntil([] { return flashReadyAfter != 0; }, 3));
    const int first = flashReadyAfter;
    // The counter moves on at the end of the step.
    EXPECT_EQ(first, physics->stepCount - 1 + 400);
    auto* light = dynamic_cast<LightAdd*>(flash->getAddition(LightAdd::kType));
    EXPECT_FLOAT_EQ(light->properties.red, 1);
    EXPECT_FLOAT_EQ(light->properties.blue, 1);
    EXPECT_FLOAT_EQ(light->properties.size, 200);
    // Part of a burst may still wait in the accumulator while the rest are already particles, so
    // the sum is compared with 30. The rate is 0, so ordinary emission adds nothing.
    for (const ParticleEmiter* sparks : {sparksA, sparksB})
        EXPECT_NEAR(sparks->accumulator + static_cast<float>(sparks->particles.size()), 30, 1);
    // A spark in step s stores s + 400. Steps s + 1 to s + 400 stay quiet, and step s + 401 sparks
    // and stores s + 801, which is the first value plus 401.
    steps(400);
    EXPECT_EQ(flashReadyAfter, first) << "touched in every step, sparked once";
    steps(1);
    EXPECT_EQ(flashReadyAfter, first + 401) << "again in the 401st step";
}

TEST_F(Chapter12LogicTest, TheGhostTalksTwiceHoldingThePlayerAndGoesOutOfSightBetween)
{
    SceneObject* first = box("", 100, 0, 5, 0, false);
    SceneObject* second = box("", 900, 50, 5, 0, false);
    TestPlayer* who = person(0, 0);
    watch("CH12REMOVEGHOST");
    // Fired before any first visit: the second talk looks for an existing ghost and does not
    // create one.
    fire("CH12GHOST2", second);
    EXPECT_EQ(SceneManager::getInstance()->getObject("GHOST"), nullptr) << "no first visit, no second";
    fire("CH12GHOST", first);
    SceneObject* ghost = named("GHOST");
    ASSERT_NE(ghost, nullptr);
    EXPECT_NEAR(distance(ghost, 100, 0), 0, 0.01f);
    EXPECT_EQ(speechOf(who), (std::vector<std::string>{" ", getText(272)}));
    EXPECT_EQ(who->lines[0].second, 1150);
    const std::vector<std::string> told = speechOf(ghost->asPlayer());
    ASSERT_EQ(told.size(), 7u);
    EXPECT_EQ(told[0], getText(268));
    EXPECT_EQ(told[6], getText(271));
    steps(1);
    EXPECT_TRUE(movementLocked);
    EXPECT_TRUE(hasPlayed("anxiety1.wav"));
    // With the step before it this makes 999, the last step in which the player is held. The
    // 1000th frees the player and fires the removal.
    steps(998);
    EXPECT_TRUE(movementLocked);
    EXPECT_EQ(timesFired("CH12REMOVEGHOST"), 0);
    steps(1);
    EXPECT_FALSE(movementLocked);
    EXPECT_EQ(timesFired("CH12REMOVEGHOST"), 1);
    // The ghost is parked far away and stays in the scene under its name, which is how the second
    // talk finds the same object again.
    EXPECT_NEAR(distance(ghost, -10000, -10000), 0, 0.01f);
    fire("CH12GHOST2", second);
    EXPECT_EQ(named("GHOST"), ghost) << "the same ghost comes back";
    EXPECT_NEAR(distance(ghost, 900, 50), 0, 0.01f);
    EXPECT_EQ(speechOf(ghost->asPlayer()).back(), getText(276));
    steps(1);
    EXPECT_TRUE(hasPlayed("anxiety2.wav"));
    EXPECT_TRUE(movementLocked);
}

TEST_F(Chapter12LogicTest, ThePieceLocksOnAJointlessHolderMovesTheSaveAndTurnsHeavy)
{
    SceneObject* holder = box("", 0, 0, 10);
    script(holder, "CH12PRET");
    // The piece's lower edge is at 16.5 - 6 = 10.5, just above the holder's top at 10, so it comes
    // to touch the holder within the first steps.
    SceneObject* piece = box("PRET", 0, 16.5f, 6, 1);
    SceneObject* other = box("", 500, 500, 5, 1);
    other->physics->body->setGravity(btVector3(0, 0, 0));
    SceneObject* save = box("SAVE", 0, 900, 5);
    box("SAVEDEST", 300, 40, 5, 0, false);
    person(-200, 0);
    // The pin serves to give the holder a joint: while it has one, a touching piece is refused and
    // the script goes on waiting.
    auto* pin = new btPoint2PointConstraint(*holder->physics->body, *other->physics->body, btVector3(0, 0, 0),
                                            btVector3(0, 0, 0));
    physics->addJoint(pin);
    steps(3);
    EXPECT_FALSE(holder->additions.empty()) << "a holder on a joint takes nothing";
    physics->removeJoint(pin);
    watch("CH12PRE");
    steps(1);
    EXPECT_TRUE(holder->additions.empty());
    EXPECT_EQ(jointCount(holder), 1);
    EXPECT_FALSE(piece->physics->body->hasContactResponse());
    EXPECT_NEAR(distance(save, 300, 40), 0, 0.01f);
    steps(1);
    EXPECT_TRUE(hasPlayed("switch.wav"));
    // The 60th step counted from the lock. The piece has had no contact response since then, and
    // now gets it back together with its new weight.
    steps(58);
    EXPECT_EQ(timesFired("CH12PRE"), 1);
    EXPECT_TRUE(piece->physics->body->hasContactResponse());
    // Bullet stores the inverse mass, so the mass is its reciprocal. The piece began with mass 1.
    EXPECT_NEAR(1.0f / piece->physics->body->getInvMass(), 100.7f, 0.01f);
    EXPECT_EQ(speechOf(character()).back(), getText(146));
}

TEST_F(Chapter12LogicTest, TheAltarWaitsForTheLastEnemyThenEndsTheChapterOnce)
{
    watch("CH12END");
    watch("CH12PORI");
    SceneObject* alig = box("ALIG", 0, 500, 5, 0, false);
    LightProperties glow;
    glow.size = 50;
    alig->addAddition(new LightAdd(glow));
    alig->addAddition(new ParticleEmiter(emitterAtRate(0)));
    std::vector<SceneObject*> stones;
    for (int i = 1; i <= 5; ++i)
        stones.push_back(box("ZAR" + std::to_string(i), 100.0f * i, 300, 10, 1));
    TestPlayer* who = person(0, 0);
    spawnEnemy(-900, 0);
    fire("CH12ALTAR");
    fire("CH12ALTAR");
    EXPECT_EQ(speechOf(who), (std::vector<std::string>{getText(277)})) << "said once while it still speaks";
    // The warning is cut off so that the speech read after the next touch holds text 278 alone.
    who->stopTalk();
    removeEnemies();
    fire("CH12ALTAR");
    for (SceneObject* stone : stones)
    {
        EXPECT_GT(stone->physics->body->getLinearVelocity().x(), 0);
        EXPECT_NE(stone->physics->body->getAngularVelocity().z(), 0);
    }
    EXPECT_EQ(speechOf(who), (std::vector<std::string>{getText(278)}));
    steps(1);
    EXPECT_TRUE(movementLocked);
    // The ending runs as a global script, so an unchanged count shows that touching the altar
    // again started no second one.
    const size_t scripts = physics->globalScripts.size();
    fire("CH12ALTAR");
    EXPECT_EQ(physics->globalScripts.size(), scripts) << "no second ending";
    // The fire is followed by 1 + 398 steps without CH12PORI, which comes in the 400th.
    steps(398);
    EXPECT_EQ(timesFired("CH12PORI"), 0);
    steps(1);
    EXPECT_EQ(timesFired("CH12PORI"), 1);
    EXPECT_TRUE(hasPlayed("mystery.wav"));
    auto* light = dynamic_cast<LightAdd*>(alig->getAddition(LightAdd::kType));
    const float grown = light->properties.size;
    steps(10);
    // ALIG's light grows by 0.2 a step, so by 2.0 in ten. It must stop once CH12END has fired.
    EXPECT_NEAR(light->properties.size - grown, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(dynamic_cast<ParticleEmiter*>(alig->getAddition(ParticleEmiter::kType))->properties.rate, 0.5f);
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH12END") == 1; }, 1000));
    const float atEnd = light->properties.size;
    steps(5);
    EXPECT_FLOAT_EQ(light->properties.size, atEnd) << "the swelling stops with the chapter";
    EXPECT_EQ(timesFired("CH12END"), 1);
}
