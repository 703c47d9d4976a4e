/*
 * Runs the chapter 6 script words on hand-built objects and checks names, positions, lights,
 * sounds and queued scripts after exact step counts. The ghost's name is the state of its walk:
 * each walk step reads it, moves the ghost, and renames it on arrival, so a test follows progress
 * through nameOf or starts midway by choosing a later name. A word runs once through fire, or
 * repeatedly through steps when it sits in a script. The lurker is stepped through the walk or
 * directly, and depends on the player's light reading, the player's age and physics->stepCount,
 * which several tests set by hand.
 */
#include "chapters/ChapterObjects.h"

#include "chapters1to7/Chapter6Lurker.h"

#include <map>

// Chapter 6's words one at a time, on hand-built objects: the talk scene, the ghost's walks, the
// lurker and the devices.

namespace {
// Position tolerance, far below the paces checked here, such as 3.5 units a step in the descent,
// so a body that is one step short of its goal still fails.
constexpr float kNear = 0.01f;
} // namespace

// Adds the common starting point of the first walk to the object helpers. The ghost stands on the
// spot the descent ends at, so the first walk step counts as an arrival and names it GHOST1.
class Chapter6LogicTest : public ChapterObjectsTest
{
protected:
    // The ghost where the talk scene leaves it, with a current player far below.
    Player* ghostAtWalkStart()
    {
        Player* ghost = talker("GHOST", -123, 50);
        person(-123, -400);
        return ghost;
    }
};

TEST_F(Chapter6LogicTest, TheTalkSceneLocksMovementAndLetsTheGhostDownAfterIt)
{
    // The ghost hangs 350 units above the descent's goal, since the scene only talks and fires
    // CH6DOWN; lowering the ghost is that word's work.
    Player* ghost = talker("GHOST", -123, 400);
    TestPlayer* who = person(0, 0);
    watch("CH6DOWN");
    physics->addScript(parseScript("LOCK CH6SCENE REMOVESCRIPT"));
    steps(1);
    EXPECT_TRUE(movementLocked);
    EXPECT_TRUE(hasPlayed("mystery.wav"));
    // The two queues interleave through their pauses: the player opens, the ghost answers later.
    const std::vector<std::string> playerSays = speechOf(who);
    ASSERT_EQ(playerSays.size(), 10u);
    EXPECT_EQ(playerSays[1], getText(152));
    EXPECT_EQ(playerSays[9], getText(158));
    const std::vector<std::string> ghostSays = speechOf(ghost);
    ASSERT_EQ(ghostSays.size(), 10u);
    EXPECT_EQ(ghostSays[1], getText(156));
    EXPECT_EQ(ghostSays[9], getText(161));
    // With the step already taken this makes 2299 steps with movement still locked. Step 2300 must
    // both fire CH6DOWN and unlock movement, so a change in any pause of the scene shows up here.
    steps(2298);
    EXPECT_EQ(timesFired("CH6DOWN"), 0);
    EXPECT_TRUE(movementLocked);
    steps(1);
    EXPECT_EQ(timesFired("CH6DOWN"), 1);
    EXPECT_FALSE(movementLocked);
}

TEST_F(Chapter6LogicTest, TheTalkSceneNeedsBothTheGhostAndAPlayer)
{
    person(0, 0);
    // With a player but no ghost the word has to back out before it queues a script or any speech;
    // the count is compared with its earlier value so that scripts already present do not matter.
    const size_t scripts = physics->globalScripts.size();
    fire("CH6SCENE");
    EXPECT_EQ(physics->globalScripts.size(), scripts);
    EXPECT_TRUE(speechOf(character()).empty());
}

TEST_F(Chapter6LogicTest, TheGhostComesDownWhileTheBarriersLeapAside)
{
    // The ghost starts 34 above its goal and sinks 3.5 a step: 30.5 are left after one step, and
    // the tenth step, good for 35, covers the rest.
    SceneObject* ghost = talker("GHOST", -123, 50 + 34);
    // Three distances for a leap of 300.5 a step: 601 takes exactly two leaps, 300 is less than
    // one and must end on the target without overshooting, and 0 must leave the barrier where it
    // is.
    SceneObject* barriers[] = {box("TRI1", -153 + 601, 90), box("TRI2", -300, 90 - 300), box("TRI3", -3000, -1290)};
    const btVector3 targets[] = {{-153, 90, 0}, {-300, 90, 0}, {-3000, -1290, 0}};
    fire("CH6DOWN");
    steps(1);
    EXPECT_NEAR(positionOf(barriers[0]).distance(targets[0]), 601 - 300.5, kNear);
    EXPECT_NEAR(positionOf(barriers[1]).distance(targets[1]), 0, kNear);
    EXPECT_NEAR(distance(ghost, -123, 50), 34 - 3.5, kNear);
    // Ten steps in all, the first count at which the ghost has arrived. The script must be gone by
    // then too, not one step later.
    steps(9);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(positionOf(barriers[i]).distance(targets[i]), 0, kNear) << i;
    EXPECT_NEAR(distance(ghost, -123, 50), 0, kNear);
    EXPECT_TRUE(physics->globalScripts.empty()) << "the descent ends on arrival";
}

TEST_F(Chapter6LogicTest, TheDescentEndsAtOnceWhenABarrierIsMissing)
{
    // From y 400 the descent would need 100 steps, so a script list that is empty after one step
    // can only come from the missing TRI3, not from an arrival.
    talker("GHOST", -123, 400);
    box("TRI1", 0, 0);
    box("TRI2", 0, 0);
    fire("CH6DOWN");
    steps(1);
    EXPECT_TRUE(physics->globalScripts.empty());
}

TEST_F(Chapter6LogicTest, TheFirstArrivalDimsTheGhostRaisesTheLurkerAndDarkensTheScene)
{
    Player* ghost = ghostAtWalkStart();
    // Tick 0 would read as "no growls".
    physics->stepCount = 1000;
    SceneObject* dam = box("DAM", 500, 500);
    // DAM and DEAD carry locks for the walk to latch. The first arrival latches both; DEAD is
    // released again when the first walk ends.
    script(dam, "TRIGGER -P LOCK TIP 5");
    SceneObject* dead = box("DEAD", 600, 500);
    script(dead, "TRIGGER -P LOCK SAVEGAME");
    fire("CH6PUTMOVE");
    steps(1);
    EXPECT_EQ(nameOf(ghost), "GHOST1");
    auto* light = static_cast<LightAdd*>(ghost->getAddition(LightAdd::kType));
    EXPECT_FLOAT_EQ(light->properties.size, 150);
    EXPECT_FLOAT_EQ(light->properties.red, 0.3f);
    EXPECT_FLOAT_EQ(light->properties.green, 0.3f);
    EXPECT_FLOAT_EQ(light->properties.blue, 0.3f);
    SceneObject* lurker = named("ENE");
    ASSERT_NE(lurker, nullptr);
    EXPECT_EQ(lurker->kind, SceneObject::kKindEvilPlayer);
    EXPECT_EQ(static_cast<EvilPlayer*>(lurker)->state, EvilPlayer::kInert);
    EXPECT_TRUE(lurker->physics->body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The lurker judges darkness by the player's reader, so it carries none of its own.
    EXPECT_EQ(lurker->getAddition(LightReaderAdd::kType), nullptr);
    EXPECT_EQ(lurker->getAddition(13), nullptr) << "no lap sound";
    EXPECT_NEAR(distance(lurker, 100, 100), 0, 1.0f) << "the player is too young for the lurker to move it";
    EXPECT_TRUE(lockOf(dam)->latch);
    EXPECT_TRUE(lockOf(dead)->latch);
    for (float channel : graphics->ambientTarget)
        EXPECT_EQ(channel, 0.0f);
    // Growls at full volume every time more than 400 steps have passed.
    int stepsToGrowl = 0;
    // Runs until the first growl of any number, because the sound's name varies. The limits of 100
    // sounds and 1000 steps only keep a silent lurker from looping forever; the count below then
    // fails.
    while (volumeOf("growl0.wav") < 0 && sounds.size() < 100 && stepsToGrowl < 1000)
    {
        const size_t before = sounds.size();
        steps(1);
        ++stepsToGrowl;
        bool growled = false;
        // Looks only at sounds added by this step; rfind with position 0 tests that the name
        // begins with "growl".
        for (size_t i = before; i < sounds.size(); ++i)
            growled = growled || sounds[i].name.rfind("growl", 0) == 0;
        if (growled)
        {
            EXPECT_EQ(sounds.back().volume, 128);
            break;
        }
    }
    // The gap must be strictly more than 400 steps: after 400 there is still silence, and the next
    // step growls.
    EXPECT_EQ(stepsToGrowl, 401);
}

TEST_F(Chapter6LogicTest, ASecondStartOfTheWalkAddsNoSecondWalk)
{
    Player* ghost = ghostAtWalkStart();
    fire("CH6PUTMOVE");
    fire("CH6PUTMOVE");
    EXPECT_EQ(scriptsHolding(ghost, "CH6WALK"), 1);
    steps(2);
    // The leg runs from (-123, 50) to (694, 35), so this is the level distance of 817 less what
    // remains. The true length is about 817.14 because of the slant, so a pace of 1.5 reads as
    // about 1.36, which the tolerance of 0.2 allows for.
    const float walked = 694 + 123 - positionOf(ghost).distance(btVector3(694, 35, 0));
    EXPECT_NEAR(walked, 1.5f, 0.2f) << "one leg's pace, not two";
}

TEST_F(Chapter6LogicTest, ALooseGhostRunsThroughTheFirstWalkAndItsEndRemovesOnlyItsScript)
{
    // moveTowards reports arrival at once for a body that is not static: one state a step.
    Player* ghost = talker("GHOST", 0, 0, 1.0f);
    // A body with mass would fall between steps; without gravity only the walk acts on it.
    ghost->physics->body->setGravity(btVector3(0, 0, 0));
    person(0, -400);
    SceneObject* dead = box("DEAD", 600, 500);
    script(dead, "TRIGGER -P LOCK SAVEGAME");
    fire("CH6PUTMOVE");
    steps(24);
    EXPECT_EQ(nameOf(ghost), "GHOST22");
    EXPECT_TRUE(lockOf(dead)->latch);
    // The end's glide to the second walk's start arrives at once too, in the same step: it names the
    // ghost GHOST again and removes itself.
    steps(1);
    EXPECT_EQ(nameOf(ghost), "GHOST");
    // Both scripts have to be gone: a CH6WALK left behind would read the name GHOST as the start
    // of the first walk and set off again.
    EXPECT_EQ(scriptsHolding(ghost, "CH6WALK"), 0);
    EXPECT_EQ(scriptsHolding(ghost, "CH6WALK2PREP"), 0);
    EXPECT_FALSE(lockOf(dead)->latch);
    const std::vector<std::string> says = speechOf(ghost);
    ASSERT_EQ(says.size(), 5u);
    EXPECT_EQ(says[0], getText(162));
    EXPECT_EQ(says[4], getText(164));
}

TEST_F(Chapter6LogicTest, OnlyTheLegsOfGhost19AndGhost20DimDarklAStepAtATime)
{
    // From the last step of GHOST18 to the end of GHOST21, one walk step a call.
    Player* ghost = talker("GHOST18", 4437, -849);
    person(4437, -1400);
    SceneObject* darkl = box("DARKL", 4000, -900);
    LightAdd* lights[2];
    // Two lights on one object, so that dimming only the first one found would fail.
    for (LightAdd*& light : lights)
    {
        LightProperties properties;
        properties.size = 100;
        properties.red = properties.green = properties.blue = 1;
        properties.flicker = 2;
        light = new LightAdd(properties);
        darkl->addAddition(light);
    }
    std::map<std::string, int> callsIn;
    float expected = 1;
    // The cap ends a walk that stalls; the name check after the loop then reports it.
    for (int call = 0; call < 1000 && nameOf(ghost) != "GHOST22"; ++call)
    {
        // Read before the call, because the call that finds the ghost arrived also renames it.
        // That call still belongs to the old state and still dims, so GHOST19 gives 51 factors of
        // 0.95 and GHOST20 another 101.
        const std::string state = nameOf(ghost);
        ++callsIn[state];
        if (state == "GHOST19" || state == "GHOST20")
            expected *= 0.95f;
        fire("CH6WALK", ghost);
        for (LightAdd* light : lights)
        {
            ASSERT_NEAR(light->properties.red, expected, 1e-6f) << state << " call " << callsIn[state];
            ASSERT_NEAR(light->properties.blue, expected, 1e-6f) << state << " call " << callsIn[state];
        }
    }
    EXPECT_EQ(nameOf(ghost), "GHOST22");
    // Each leg took its full length, 50 units at 1 a step, then 100, then 200, and the step that
    // finds the ghost there.
    EXPECT_EQ(callsIn["GHOST19"], 51);
    EXPECT_EQ(callsIn["GHOST20"], 101);
    EXPECT_EQ(callsIn["GHOST21"], 201);
}

TEST_F(Chapter6LogicTest, AGhostWithoutNameOrLightDoesNotWalk)
{
    // Made without a light. The walk then refuses to start: the name stays GHOST and no lurker is
    // spawned.
    Player* ghost = talker("GHOST", -123, 50, 0, false);
    person(-123, -400);
    fire("CH6PUTMOVE");
    steps(3);
    EXPECT_EQ(nameOf(ghost), "GHOST");
    EXPECT_EQ(SceneManager::getInstance()->getObject("ENE"), nullptr);
    // Without any name the walk has nothing to read; without an owner nothing at all.
    SceneObject* nameless = box("", 5, 5);
    // Both calls must return quietly; the nameless box staying in place shows that the walk moved
    // nothing on the way.
    fire("CH6WALK", nameless, nullptr);
    fire("CH6WALK", nullptr, nullptr);
    EXPECT_NEAR(distance(nameless, 5, 5), 0, kNear);
}

TEST_F(Chapter6LogicTest, CH6CGHOSTAddsANamedGhostWithoutLightAtTheOrigin)
{
    fire("CH6CGHOST");
    SceneObject* ghost = named("GHOST");
    ASSERT_NE(ghost, nullptr);
    EXPECT_NEAR(distance(ghost, 0, 0), 0, kNear);
    EXPECT_EQ(ghost->getAddition(LightAdd::kType), nullptr);
    person(300, 0);
    // The word finds the ghost by name, but the missing light holds it in its first state, however
    // many steps pass.
    fire("CH6PUTMOVE");
    steps(5);
    EXPECT_EQ(nameOf(ghost), "GHOST") << "a ghost without light cannot walk";
}

TEST_F(Chapter6LogicTest, TheSecondWalkFollowsTheWaypointsWaitsAtTheNinthAndEndsInTalk)
{
    Player* ghost = talker("GHOST", 6888, -500);
    TestPlayer* who = person(6888, -900);
    // Every waypoint on the ghost's own spot: each state arrives in one step.
    for (int i = 1; i <= 16; ++i)
        if (i != 5)
            box("W" + std::to_string(i), 6888, -500, 5, 0, false);
    fire("CH6PUTMOVE2");
    // Five arrivals take the name from GHOST to GHOST5. The next waypoint, W5, does not exist yet,
    // so the state can go no further.
    steps(5);
    EXPECT_EQ(nameOf(ghost), "GHOST5") << "a missing waypoint holds the walk";
    EXPECT_NE(named("ENE2"), nullptr);
    box("W5", 6888, -500, 5, 0, false);
    // Once W5 exists the walk resumes by itself: GHOST6 to GHOST9 take four steps and the fifth
    // reaches GHOST100, the waiting state that only CH6CONTI ends.
    steps(5);
    EXPECT_EQ(nameOf(ghost), "GHOST100");
    steps(10);
    EXPECT_EQ(nameOf(ghost), "GHOST100");
    // The rename to GHOST10 happens inside the word, before any step; the walk script, still in
    // place, carries on from the new name.
    fire("CH6CONTI");
    EXPECT_EQ(nameOf(ghost), "GHOST10");
    steps(6);
    EXPECT_EQ(nameOf(ghost), "GHOST14");
    EXPECT_EQ(speechOf(ghost).front(), getText(165));
    const std::vector<std::string> says = speechOf(who);
    ASSERT_EQ(says.size(), 6u);
    EXPECT_EQ(says[1], getText(166));
    EXPECT_EQ(says[5], getText(168));
    steps(3);
    EXPECT_EQ(nameOf(ghost), "GHOST15");
    EXPECT_EQ(scriptsHolding(ghost, "CH6WALK2"), 1) << "the second walk's script stays";
}

TEST_F(Chapter6LogicTest, CH6CONTIWithoutAWaitingGhostChangesNothing)
{
    // GHOST9 is the state just before the wait, so a word that acted on any late state instead of
    // GHOST100 alone would be caught here.
    Player* ghost = talker("GHOST9", 0, 0);
    fire("CH6CONTI");
    EXPECT_EQ(nameOf(ghost), "GHOST9");
}

// The lurker, stepped directly with a light reading injected into the player's reader.
TEST_F(Chapter6LogicTest, TheLurkerStandsByTheLightThePlayerIsIn)
{
    // In the cases where the lurker is out, it stands beyond the player, on the line from the
    // ghost, by the sum of the three channels: 20 + 20 + 20 puts it 60 past the player at 100, so
    // at 160, and a sum of 0 puts it on the player. A sum of 101, or a player 200 away from a glow
    // of size 150, parks it at (-10000, -10000).
    struct Case
    {
        const char* what;
        uint8_t r, g, b;
        bool fromLightMap;
        float playerX; // the ghost stands at the origin, the player on the x axis
        bool eyes;
        float lurkerX, lurkerY;
    } cases[] = {
        {"total darkness: on the player", 0, 0, 0, true, 100, true, 100, 0},
        {"dim, near the ghost: beyond the player", 20, 20, 20, true, 100, true, 160, 0},
        {"dim, too far from the ghost: parked", 20, 20, 20, true, 200, false, -10000, -10000},
        {"bright: parked", 40, 40, 21, true, 100, false, -10000, -10000},
        {"no reading from the light map: on the player, eyes by the ghost", 0, 0, 0, false, 100, true, 100, 0},
        {"the player on the ghost: a fixed direction", 10, 10, 10, true, 0, true, 30, 0},
    };
    Player* ghost = talker("GHOST", 0, 0);
    TestPlayer* who = person(100, 0);
    auto* light = static_cast<LightAdd*>(ghost->getAddition(LightAdd::kType));
    LightProperties glow = light->properties;
    glow.size = 150;
    light->setProperties(glow);
    auto* lurker = spawnLurker("ENE", 100, 100);
    auto* reader = static_cast<LightReaderAdd*>(who->getAddition(LightReaderAdd::kType));
    // Older than three steps, since the lurker ignores a younger player and every case would find
    // it unmoved.
    who->age = 10;
    for (const Case& c : cases)
    {
        putAt(who, c.playerX, 0);
        reader->red = c.r;
        reader->green = c.g;
        reader->blue = c.b;
        reader->inside = c.fromLightMap;
        // Put out before each case, so that lit eyes can only come from this step and not from the
        // case before.
        lurker->eyesOff();
        stepLurker(ghost, "ENE");
        const btVector3 at = positionOf(lurker);
        // With the player exactly on the ghost the direction between them has no length, and
        // normalising it would give NaN; the fixed direction prevents that.
        EXPECT_TRUE(std::isfinite(at.x()) && std::isfinite(at.y())) << c.what;
        EXPECT_NEAR(at.x(), c.lurkerX, kNear) << c.what;
        EXPECT_NEAR(at.y(), c.lurkerY, kNear) << c.what;
        EXPECT_EQ(lurker->eyesLit(), c.eyes) << c.what;
    }
}

TEST_F(Chapter6LogicTest, TheLurkerBitesInTotalDarknessAtMostOnceIn31Ticks)
{
    // Each bite takes 30 health. After the bite at 31, tick 61 is only 30 later and does nothing,
    // while 62 is 31 later and bites; the same gap gives 93 and 124. The last bite takes health
    // from 10 to -20, so it is not held at zero.
    struct Bite
    {
        int tick;
        int health;
    } ticks[] = {{31, 70}, {40, 70}, {61, 70}, {62, 40}, {93, 10}, {100, 10}, {124, -20}};
    Player* ghost = talker("GHOST", 0, 0);
    TestPlayer* who = person(100, 0);
    spawnLurker("ENE", 0, 0);
    auto* reader = static_cast<LightReaderAdd*>(who->getAddition(LightReaderAdd::kType));
    who->age = 10;
    for (const Bite& b : ticks)
    {
        reader->red = reader->green = reader->blue = 0;
        reader->inside = true;
        // The bite is timed by this counter, not by the number of calls, so ticks can be skipped
        // freely.
        physics->stepCount = b.tick;
        stepLurker(ghost, "ENE");
        EXPECT_EQ(who->statistics.health, b.health) << "tick " << b.tick;
    }
}

TEST_F(Chapter6LogicTest, TheLurkerWaitsForAPlayerOlderThanThreeSteps)
{
    Player* ghost = talker("GHOST", 0, 0);
    TestPlayer* who = person(100, 0);
    auto* lurker = spawnLurker("ENE", 5, 5);
    // The boundary itself: an age of exactly 3 is still too young, so the lurker keeps its
    // spawning place even though the player is within reach.
    who->age = 3;
    stepLurker(ghost, "ENE");
    EXPECT_NEAR(distance(lurker, 5, 5), 0, kNear);
}

TEST_F(Chapter6LogicTest, TheSteeringSpinPushesTheBodyAtMostFourEitherWay)
{
    // The push is the wheel's spin held between -4 and 4. STR has a mass of 2, so a spin of 7
    // becomes an impulse of 4 and a speed of 2.
    struct Case
    {
        float spin;
        float impulse;
    } cases[] = {{7, 4}, {-9, -4}, {2.5f, 2.5f}, {0, 0}};
    SceneObject* pushed = box("STR", 0, 1000, 10, 2.0f);
    SceneObject* wheel = box("", 300, 1000, 10, 1.0f);
    for (const Case& c : cases)
    {
        // Stopped before each case, since impulses add to the speed already there.
        pushed->physics->body->setLinearVelocity(btVector3(0, 0, 0));
        wheel->physics->body->setAngularVelocity(btVector3(0, 0, c.spin));
        fire("CH6LR", wheel);
        EXPECT_NEAR(pushed->physics->body->getLinearVelocity().x(), c.impulse / 2.0f, 1e-4) << c.spin;
    }
    EXPECT_FLOAT_EQ(pushed->physics->body->getLinearDamping(), 0.8f);
    EXPECT_FLOAT_EQ(wheel->physics->body->getLinearDamping(), 0.7f);
    fire("CH6UP");
    // An impulse of 1000 on a mass of 2 gives a speed of 500. No physics step runs in between, so
    // neither gravity nor damping has changed it.
    EXPECT_NEAR(pushed->physics->body->getLinearVelocity().y(), 1000 / 2.0f, 1e-3);
    EXPECT_FLOAT_EQ(pushed->physics->body->getAngularDamping(), 0.5f);
}

TEST_F(Chapter6LogicTest, LampsBlinkInTheirRhythmsAndCrackleForEachLight)
{
    // A word acts only on certain ticks and leaves the lamp alone on the others. The first entry,
    // tick 2100, is three full rounds of 700 and so stands at the start of the rhythm again.
    struct Case
    {
        const char* word;
        int tick;
        int on; // -1: unchanged
    } cases[] = {
        {"CH6EDLIG2", 700 * 3 + 0, 0}, {"CH6EDLIG2", 70, 1},  {"CH6EDLIG2", 135, 0},  {"CH6EDLIG2", 170, 1},
        {"CH6EDLIG2", 200, 0},         {"CH6EDLIG2", 350, 1}, {"CH6EDLIG2", 351, -1}, {"CH6EDLIG", 400, 1},
        {"CH6EDLIG", 200, 0},          {"CH6EDLIG", 100, -1},
    };
    SceneObject* lamp = box("", 0, 0);
    LightProperties props;
    props.size = 100;
    props.red = props.green = props.blue = 1;
    auto* first = new LightAdd(props);
    auto* second = new LightAdd(props);
    lamp->addAddition(first);
    lamp->addAddition(second);
    for (const Case& c : cases)
    {
        // 7 is neither on nor off, so a lamp that the word left alone can be told from one it set
        // to either.
        first->on = second->on = 7;
        physics->stepCount = c.tick;
        const size_t before = sounds.size();
        fire(c.word, lamp);
        const int expected = c.on < 0 ? 7 : c.on;
        EXPECT_EQ(first->on, expected) << c.word << " " << c.tick;
        EXPECT_EQ(second->on, expected) << c.word << " " << c.tick;
        EXPECT_EQ(sounds.size() - before, c.on < 0 ? 0u : 2u) << "one crackle per light";
    }
}

TEST_F(Chapter6LogicTest, TheGrowlingObjectGrowlsAtTicksDivisibleBy400EvenWhenUnheard)
{
    SceneObject* near = box("", 0, 0);
    SceneObject* far = box("", 50000, 0);
    physics->stepCount = 401;
    // The random state shows whether a sound was drawn, even when none is played. If the draw
    // depended on being heard, later random results would change with the listener's distance.
    const uint32_t before = engineRandomState;
    fire("CH6CREEP", near);
    EXPECT_EQ(engineRandomState, before);
    EXPECT_TRUE(sounds.empty());
    physics->stepCount = 800;
    fire("CH6CREEP", far);
    EXPECT_NE(engineRandomState, before) << "the draw is taken though nothing is heard";
    EXPECT_TRUE(sounds.empty());

    // A lamp without a body crackles unheard, but still draws once per light.
    SceneObject bodiless(nullptr, nullptr, SceneObject::kKindPlain);
    LightProperties props;
    props.size = 10;
    bodiless.addAddition(new LightAdd(props));
    physics->stepCount = 400;
    const uint32_t beforeLamp = engineRandomState;
    fire("CH6EDLIG", &bodiless);
    EXPECT_NE(engineRandomState, beforeLamp);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Chapter6LogicTest, TheBallReleasesTheRollerAndTheRollerDisarmsItself)
{
    // The roller hangs on a hinge, touching nothing yet.
    SceneObject* roller = box("TOCZ", 0, 300, 20, 1.0f);
    roller->addAddition(new DamageAdd(50, 0));
    // Hinges the roller to the world rather than to a second body, so this is the one constraint
    // the ball's trigger has to remove.
    auto* hinge = new btHingeConstraint(*roller->physics->body, btVector3(0, 0, 0), btVector3(0, 0, 1), true);
    physics->addJoint(hinge);
    SceneObject* trigger = box("", 500, 0, 20, 0, false);
    script(trigger, "CH6KULTR");
    SceneObject* ball = box("KULW", 500, 0, 5, 0.5f);
    ball->physics->body->setGravity(btVector3(0, 0, 0));
    steps(1);
    // The trigger empties itself, so the release happens once, however long the ball lies in it.
    EXPECT_TRUE(trigger->additions.empty());
    EXPECT_EQ(roller->physics->body->getNumConstraintRefs(), 0);
    // Bullet stores the inverse mass, hence the reciprocal: the release raises the roller from 1
    // to 100.
    EXPECT_NEAR(1.0f / roller->physics->body->getInvMass(), 100, 1e-3);
    EXPECT_FLOAT_EQ(roller->physics->body->getLinearDamping(), 0.45f);

    // The disarming trigger: the damage goes 99 steps after the touch.
    putAt(roller, -500, 0);
    roller->physics->body->setGravity(btVector3(0, 0, 0));
    SceneObject* disarm = box("", -500, 0, 30, 0, false);
    script(disarm, "CH6UNTOCZ");
    steps(1);
    // The trigger is already empty while the countdown runs, so the countdown cannot live in the
    // trigger's own script.
    ASSERT_TRUE(disarm->additions.empty());
    steps(98);
    EXPECT_NE(roller->getAddition(DamageAdd::kType), nullptr);
    steps(1);
    EXPECT_EQ(roller->getAddition(DamageAdd::kType), nullptr);

    // The undamping trigger.
    SceneObject* calm = box("", -500, 0, 30, 0, false);
    script(calm, "CH6UNTOCZE");
    steps(1);
    EXPECT_TRUE(calm->additions.empty());
    // Takes off the 0.45 of damping that the release had put on the roller.
    EXPECT_FLOAT_EQ(roller->physics->body->getLinearDamping(), 0.0f);
}

TEST_F(Chapter6LogicTest, ATriggerThatClearsItselfBehindOtherElementsIsSafe)
{
    // The word clears the chain it stands in while the DELAY in front of it is still running.
    SceneObject* roller = box("TOCZ", 0, 0, 20, 1.0f);
    roller->physics->body->setGravity(btVector3(0, 0, 0));
    SceneObject* trigger = box("", 0, 0, 30, 0, false);
    script(trigger, "DELAY 3 CH6UNTOCZ TIP 1");
    // A second chain on the same trigger: its word clears all the trigger's additions, the first
    // chain with its unfinished DELAY among them, while the trigger is being stepped.
    script(trigger, "CH6UNTOCZE");
    steps(5);
    EXPECT_TRUE(trigger->additions.empty());
}

TEST_F(Chapter6LogicTest, TheEndLightFadesForGood)
{
    SceneObject* endLight = box("ENDLIG", 0, 0);
    LightProperties props;
    props.size = 100;
    props.red = props.green = props.blue = 1;
    auto* light = new LightAdd(props);
    endLight->addAddition(light);
    fire("CH6DELIG2");
    steps(14);
    EXPECT_NEAR(light->properties.red, std::pow(0.95f, 14.0f), 1e-3);
    // The script is still queued after 14 steps, with the light at about 0.49: the fade multiplies
    // by 0.95 each step and has no arrival that would end it here.
    EXPECT_EQ(physics->globalScripts.size(), 1u);
}
