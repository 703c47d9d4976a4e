/*
 * Runs single script words against small scenes and checks what they leave behind: positions,
 * names, speech, sounds, scripts and cells of levelState. A test first places the markers and the
 * player that a word looks up, then fires the word between steps or from a script inside a step,
 * and advances the world by a counted number of steps. Delays are pinned by looking one step
 * before the event and again on it. State passes between calls through levelState: cell 0 marks
 * the wave won, 1 holds the stillness count, 2 to 4 the platforms' directions and 5 THING's
 * checkpoint.
 */
#include "chapters/ChapterObjects.h"

#include "levels/LevelActions.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

// Chapter 8's words one at a time, on hand-built objects: the wave, the ghost's walk, the rest that
// turns the player into THING, THING's steering, and the gadgets.

namespace {
// Slack for float rounding in places and distances, small enough that one platform step too many,
// 1.0 or 1.4, still fails.
constexpr float kNear = 0.01f;

int enemiesIn()
{
    int count = 0;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        count += object->kind == SceneObject::kKindEvilPlayer;
    return count;
}

// Gives the enemies in the order the scene holds them. The tests lean on that being the order they
// were made in, as enemy i is expected at 1000 + 20 * i. The pointers are borrowed from the scene.
std::vector<EvilPlayer*> wave()
{
    std::vector<EvilPlayer*> found;
    // The cast below has no check of its own: it holds as long as this kind is set on EvilPlayer
    // objects alone.
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            found.push_back(static_cast<EvilPlayer*>(object));
    return found;
}

// Builds the strings to compare with speechOf. The second number of a table entry (440, 180, 30)
// is dropped here, so the comparison covers the order of texts and pauses but not those numbers.
std::vector<std::string> texts(std::initializer_list<SpokenLine> lines)
{
    std::vector<std::string> out;
    // Text 0 is a pause and comes out as one space, not as an empty string or a lookup of text 0.
    for (const SpokenLine& line : lines)
        out.push_back(line.text ? getText(line.text) : std::string(" "));
    return out;
}
} // namespace

// Set-up shared by the tests below. fire acts at once, between steps, while fireInStep spends one
// step, so step counts that follow it start after that step.
class Chapter8LogicTest : public ChapterObjectsTest
{
protected:
    // A marker: a point that collides with nothing.
    SceneObject* marker(const std::string& name, float x, float y) const
    {
        SceneObject* object = box(name, x, y, 3, 0, false);
        object->physics->kind = 0;
        // The kind was changed after box had built the body, so the body is put into the world
        // again for the new kind to count.
        physics->reinsertBody(object->physics);
        return object;
    }

    // Runs the word as the map would, from a one-shot global script in the next step.
    void fireInStep(const std::string& word)
    {
        physics->addScript(parseScript("LOCK " + word + " REMOVESCRIPT"));
        steps(1);
    }

    // Looks through the world's own scripts, not those hung on objects.
    bool globalScriptHolds(const std::string& word) const
    {
        return std::any_of(physics->globalScripts.begin(), physics->globalScripts.end(),
                           [&](const So_Addition* script) { return scriptHoldsWord(script, word); });
    }

    // THING made above the player and handed the controls, as the change's script does.
    SceneObject* thingInControl()
    {
        // A player must already stand in the scene: THING is made 30 above it, so person(0, -30)
        // puts THING at the origin.
        fire("CH8CREATETHING");
        SceneObject* thing = named("THING");
        // With no REMOVESCRIPT in it, this script stays in the world and goes on steering THING in
        // later steps. The one step here is what hands over the controls.
        physics->addScript(parseScript("CH8CONTROLTHING"));
        steps(1);
        EXPECT_EQ(SceneManager::getInstance()->currentPlayer, thing);
        return thing;
    }
};

// A follower heads for the player's x plus 300, less the player's speed whichever way it goes, but
// no further left than W2's x plus 250 and no further right than where the enemy stands. Near
// enough to the player it drops the waypoint and hunts.
TEST_F(Chapter8LogicTest, TheWaveComesOutBesideSpawnAndTrailsThePlayerUntilItHunts)
{
    marker("SPAWN", 1000, 0);
    SceneObject* w2 = marker("W2", -5000, 0);
    TestPlayer* who = person(500, 0);
    fire("CH8GO1");
    std::vector<EvilPlayer*> enemies = wave();
    ASSERT_EQ(enemies.size(), 6u);
    for (size_t i = 0; i < enemies.size(); ++i)
    {
        EvilPlayer* enemy = enemies[i];
        EXPECT_NEAR(distance(enemy, 1000 + 20.0f * i, 0), 0, kNear) << i;
        EXPECT_EQ(enemy->state, EvilPlayer::kPatrolling);
        EXPECT_TRUE(enemy->eyesLit());
        EXPECT_FLOAT_EQ(enemy->statistics.speed, 500);
        EXPECT_FLOAT_EQ(enemy->statistics.pushStrength, 12);
        EXPECT_FLOAT_EQ(enemy->statistics.attackDamage, 101);
        EXPECT_EQ(scriptsHolding(enemy, "CH8ENEMYBEH"), 1);
    }
    EXPECT_EQ(speechOf(who).front(), getText(215));

    // Where the first follower heads for, by the player's place and pace and W2's bound.
    struct Case
    {
        float playerX, playerSpeed, w2X;
        bool hunts;
        float targetX;
    } cases[] = {
        {500, 0, -5000, false, 800},    // still, 500 to its left: 300 right of the player
        {500, -150, -5000, false, 650}, // walking away: closer by the speed
        {500, 150, -5000, false, 650},  // walking toward it: the same
        {500, -600, -5000, false, 200}, // running: the target falls behind the player
        {500, 0, 600, false, 850},      // the bound 250 right of W2
        {800, 0, -5000, false, 1000},   // never back to the right
        {950, 0, -5000, true, 0},       // 50 to its left: it hunts
    };
    // No step runs inside the loop, so the word reads exactly the places and the velocity set
    // here. One enemy serves all rows, so its state is put back to patrolling first.
    for (const Case& c : cases)
    {
        EvilPlayer* enemy = enemies[0];
        enemy->state = EvilPlayer::kPatrolling;
        putAt(enemy, 1000, 0);
        putAt(who, c.playerX, 0);
        who->physics->body->setLinearVelocity(btVector3(c.playerSpeed, 0, 0));
        putAt(w2, c.w2X, 0);
        fire("CH8ENEMYBEH", enemy);
        EXPECT_EQ(enemy->state, c.hunts ? EvilPlayer::kHunting : EvilPlayer::kPatrolling) << c.playerX;
        // The targetX of a hunting row is a filler and is not compared.
        if (c.hunts)
            continue;
        // The same enemy gets the word again and again, so a single waypoint shows that a call
        // replaces the target and does not queue another.
        ASSERT_EQ(enemy->waypoints.size(), 1u);
        EXPECT_NEAR(enemy->waypoints[0].x(), c.targetX, kNear) << c.playerX << " " << c.playerSpeed;
        EXPECT_NEAR(enemy->waypoints[0].y(), 0, kNear);
    }
    who->physics->body->setLinearVelocity(btVector3(0, 0, 0));
}

// Either marker may be missing: the wave needs SPAWN to come out beside, while W2 just limits how
// far left the followers go.
TEST_F(Chapter8LogicTest, WithoutW2TheFollowersHaveNoBoundAndWithoutSpawnNothingComes)
{
    person(-2000, 0);
    fire("CH8GO1");
    EXPECT_EQ(enemiesIn(), 0) << "no SPAWN, no wave";
    marker("SPAWN", 1000, 0);
    fire("CH8GO1");
    EvilPlayer* enemy = wave().front();
    fire("CH8ENEMYBEH", enemy);
    ASSERT_EQ(enemy->waypoints.size(), 1u);
    // -2000 + 300, with no bound to stop it on the left.
    EXPECT_NEAR(enemy->waypoints[0].x(), -1700, kNear);
    fire("CH8ENEMYBEH", nullptr);
}

// Once CH8WON has run, CH8ENEMYBEH sends a patrolling enemy back to SPAWN and leaves a hunting one
// as it is. One enemy is put in each state to show both.
TEST_F(Chapter8LogicTest, AfterTheWaveHuntersHuntFollowersGoHomeAndTheGhostComesAt599)
{
    marker("SPAWN", 1000, 0);
    marker("W2", -5000, 0);
    SceneObject* w1 = marker("W1", 0, 200);
    TestPlayer* who = person(500, 0);
    fire("CH8GO1");
    std::vector<EvilPlayer*> enemies = wave();
    enemies[0]->state = EvilPlayer::kHunting;
    fireInStep("CH8WON");
    EXPECT_EQ(levelState[0], 1);
    EXPECT_TRUE(hasPlayed("anxiety1.wav"));
    EXPECT_EQ(speechOf(who).size(), 5u) << "215, then the pause and 218, 219 with their pause";
    fire("CH8ENEMYBEH", enemies[0]);
    fire("CH8ENEMYBEH", enemies[1]);
    EXPECT_EQ(enemies[0]->state, EvilPlayer::kHunting);
    EXPECT_EQ(enemies[1]->state, EvilPlayer::kPatrolling);
    ASSERT_EQ(enemies[1]->waypoints.size(), 1u);
    EXPECT_NEAR(enemies[1]->waypoints[0].distance(btVector3(1000, 0, 0)), 0, kNear);

    // The step that ran CH8WON is not counted: 598 more pass without the ghost and the next one
    // brings it.
    steps(598);
    EXPECT_EQ(SceneManager::getInstance()->getObject("GHOST2"), nullptr);
    steps(1);
    SceneObject* ghost = SceneManager::getInstance()->getObject("GHOST2");
    ASSERT_NE(ghost, nullptr) << "599 steps after the wave is won";
    EXPECT_LE(positionOf(ghost).distance(positionOf(w1)), 1.5f + kNear);
    EXPECT_EQ(scriptsHolding(ghost, "CH8GHOST"), 1);
}

// The ghost's name carries its state: it goes from GHOST2 up to GHOST8 along the waypoints, so the
// test waits on the name. Markers 3 apart keep the walk short, and W7 lies at 3 * 7 = 21.
TEST_F(Chapter8LogicTest, TheGhostWalksTalksInTurnsAndRestsAtW7)
{
    marker("W1", 0, 0);
    for (int i = 2; i <= 7; ++i)
        marker("W" + std::to_string(i), 3.0f * i, 0);
    TestPlayer* who = person(-300, 0);
    fire("CH8GHOSTHELP");
    SceneObject* ghost = named("GHOST2");
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(stepUntil([&] { return nameOf(ghost) == "GHOST3"; }, 10));
    // The two lists interleave. Taking the second numbers as lengths, the player's 180 + 30 + 180
    // = 390 fits inside the ghost's opening pause of 440. The ghost's own 390 then ends at 830,
    // just where the player's pause does (390 + 440).
    EXPECT_EQ(speechOf(ghost->asPlayer()), texts({{0, 440},
                                                  {222, 180},
                                                  {0, 30},
                                                  {223, 180},
                                                  {0, 440},
                                                  {226, 180},
                                                  {0, 30},
                                                  {227, 180},
                                                  {0, 440},
                                                  {230, 180},
                                                  {0, 30},
                                                  {231, 180}}));
    EXPECT_EQ(speechOf(who), texts({{220, 180},
                                    {0, 30},
                                    {221, 180},
                                    {0, 440},
                                    {224, 180},
                                    {0, 30},
                                    {225, 180},
                                    {0, 440},
                                    {228, 180},
                                    {0, 30},
                                    {229, 180},
                                    {0, 440},
                                    {232, 180},
                                    {0, 30},
                                    {233, 180}}));
    // Emptied so that the last lines read below must have been spoken after GHOST3.
    who->lines.clear();
    ghost->asPlayer()->lines.clear();
    ASSERT_TRUE(stepUntil([&] { return nameOf(ghost) == "GHOST8"; }, 200));
    EXPECT_NEAR(distance(ghost, 21, 0), 0, kNear);
    EXPECT_EQ(speechOf(ghost->asPlayer()).back(), getText(234));
    EXPECT_EQ(speechOf(who).back(), getText(235));
    EXPECT_TRUE(globalScriptHolds("CH8CHECKFORREST"));
    // GHOST8 is where the walk ends: further steps neither rename the ghost nor move it.
    steps(5);
    EXPECT_EQ(nameOf(ghost), "GHOST8");
    EXPECT_NEAR(distance(ghost, 21, 0), 0, kNear);
}

// For an absent marker the ghost goes through the state where it stands, so it ends at W5, x = 9.
// Texts 234 and 235 and the rest check must still come, or nothing would lead on to CH8STARTMED.
TEST_F(Chapter8LogicTest, AMissingWaypointPassesItsStateWithItsArrival)
{
    marker("W2", 3, 0);
    marker("W3", 6, 0);
    marker("W5", 9, 0);
    TestPlayer* who = person(-300, 0);
    fire("CH8GHOSTHELP");
    SceneObject* ghost = named("GHOST2");
    ASSERT_TRUE(stepUntil([&] { return nameOf(ghost) == "GHOST8"; }, 100)) << "W4, W6 and W7 missing";
    EXPECT_NEAR(distance(ghost, 9, 0), 0, kNear);
    EXPECT_EQ(speechOf(ghost->asPlayer()).back(), getText(234));
    EXPECT_EQ(speechOf(who).back(), getText(235));
    EXPECT_TRUE(globalScriptHolds("CH8CHECKFORREST"));
    fire("CH8GHOST", nullptr);
}

// Undisturbed, steps 0 to 799 are counted and the word fires at step 800. A walking key at step
// 300 wipes the count, steps 301 to 1100 are counted afresh, and it fires at 1101. Down and Shift
// do not disturb it.
TEST_F(Chapter8LogicTest, StillnessCountsEightHundredStepsDownKeepsItAnyWalkResetsIt)
{
    struct Case
    {
        uint32_t heldThroughout;
        uint32_t oneStepAt300;
        int startsAt;
    } cases[] = {
        {0, 0, 800},
        {Player::kDown, 0, 800},
        {Player::kShift, 0, 800},
        {0, Player::kLeft, 1101},
        {Player::kDown, Player::kUp, 1101},
        {0, Player::kRight, 1101},
    };
    TestPlayer* who = person(0, 0);
    watch("CH8STARTMED");
    for (const Case& c : cases)
    {
        // Clears what the row before left behind: the fired words, the scripts and the count in
        // cell 1, which would otherwise carry over.
        fired.clear();
        physics->removeAllScripts();
        levelState[1] = 0;
        physics->addScript(parseScript("CH8CHECKFORREST"));
        int startedAt = -1;
        for (int step = 0; step <= 1200 && startedAt < 0; ++step)
        {
            // The flags are written anew before each step, so the extra key is held for step 300
            // alone.
            who->flags = c.heldThroughout | (step == 300 ? c.oneStepAt300 : 0);
            steps(1);
            if (timesFired("CH8STARTMED") > 0)
                startedAt = step;
        }
        EXPECT_EQ(startedAt, c.startsAt) << c.heldThroughout << " " << c.oneStepAt300;
        // The check takes itself out once it has fired, so it cannot start the change a second
        // time.
        EXPECT_FALSE(globalScriptHolds("CH8CHECKFORREST"));
        who->flags = 0;
    }
    // Without a player the count waits.
    physics->removeAllScripts();
    // 5 is neither a fresh count nor a finished one, so a reset and a further count would both
    // show.
    levelState[1] = 5;
    SceneManager::getInstance()->currentPlayer = nullptr;
    physics->addScript(parseScript("CH8CHECKFORREST"));
    steps(3);
    EXPECT_EQ(levelState[1], 5);
    movementLocked = false;
    // With no player the change must not begin: movement would be locked with nobody to hand the
    // controls on from.
    fire("CH8STARTMED");
    EXPECT_FALSE(movementLocked);
}

// Counts run from the end of the step that fired the word: 498 + 1 = 499 to THING, then 496 + 1
// more, 996 in all, to the controls. Movement is locked in between and freed at the handover.
TEST_F(Chapter8LogicTest, TheChangeMakesThingAboveThePlayerAndHandsItTheControls)
{
    TestPlayer* who = person(100, 200);
    fireInStep("CH8STARTMED");
    EXPECT_EQ(speechOf(who), texts({{236, 180}, {0, 60}, {237, 180}, {0, 10}, {238, 280}}));
    EXPECT_TRUE(movementLocked);
    EXPECT_TRUE(hasPlayed("mystery.wav"));
    steps(498);
    EXPECT_EQ(SceneManager::getInstance()->getObject("THING"), nullptr);
    steps(1);
    SceneObject* thing = SceneManager::getInstance()->getObject("THING");
    ASSERT_NE(thing, nullptr) << "499 steps after the change";
    EXPECT_NEAR(distance(thing, 100, 230), 0, kNear);
    EXPECT_EQ(thing->physics->kind, 4);
    // With this flag set Bullet would still report contacts but would not push THING off what it
    // meets.
    EXPECT_FALSE(thing->physics->body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    auto* glow = static_cast<ParticleEmiter*>(thing->getAddition(ParticleEmiter::kType));
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->properties.rate, 1.36f);
    EXPECT_FLOAT_EQ(glow->properties.startColor[1], 0.3f);
    EXPECT_FLOAT_EQ(glow->properties.endColor[2], 1.0f);
    steps(496);
    EXPECT_EQ(SceneManager::getInstance()->currentPlayer, who);
    steps(1);
    EXPECT_EQ(SceneManager::getInstance()->currentPlayer, thing) << "996 steps after the change";
    EXPECT_FALSE(movementLocked);
    EXPECT_EQ(SoundManager::getInstance()->currentPendingMusic(), "creepy6.ogg");
    auto* camera = dynamic_cast<LockedCamera*>(graphics->camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target, thing);
    EXPECT_FLOAT_EQ(camera->getZoom(), 1.5f);
    // Current and target zoom agree, so the view stands at 1.5 already and is not gliding towards
    // it.
    EXPECT_FLOAT_EQ(camera->getTargetZoom(), 1.5f);
    EXPECT_EQ(camera->mouseLead, 0);
}

TEST_F(Chapter8LogicTest, ThingCoversTwoPercentOfTheWayToThePointerEachStep)
{
    person(0, -30);
    SceneObject* thing = thingInControl();
    Player* orb = thing->asPlayer();
    orb->aimPoint = btVector3(1000, 0, 0);
    steps(1);
    EXPECT_NEAR(distance(thing, 20, 0), 0, kNear);
    steps(1);
    EXPECT_NEAR(distance(thing, 20 + 0.02f * 980, 0), 0, kNear);
    // With the aim on THING itself there is no distance to take a share of. The tests below set
    // the aim this way to park THING where they put it.
    orb->aimPoint = positionOf(thing);
    const btVector3 before = positionOf(thing);
    steps(3);
    EXPECT_NEAR(positionOf(thing).distance(before), 0, 1e-4) << "the pointer on THING holds it";
}

TEST_F(Chapter8LogicTest, ThingRecordsTheNearerCheckpointAndReturnsToItFromAWall)
{
    marker("THINGPOS", 0, 0);
    marker("THINGPOS1", 1000, 0);
    marker("THINGPOS2", 1200, 0);
    person(0, -30);
    SceneObject* thing = thingInControl();
    Player* orb = thing->asPlayer();
    // The rows run in order and build on cell 5. 1149 gives 1 although THINGPOS2 is 51 away and
    // THINGPOS1 149, so being nearer does not by itself decide. 1000 shows the record going back
    // from 2 to 1, and 3000 keeps the 1 of the row before.
    struct Case
    {
        float x;
        int checkpoint;
    } cases[] = {{500, 0}, {1100, 1}, {1149, 1}, {1300, 2}, {1000, 1}, {3000, 1}};
    for (const Case& c : cases)
    {
        putAt(thing, c.x, 0);
        orb->aimPoint = btVector3(c.x, 0, 0);
        steps(1);
        EXPECT_EQ(levelState[5], c.checkpoint) << c.x;
    }

    // Into a static wall: one kick, back to THINGPOS1, the view with it.
    box("", 3000, 400, 20);
    // The wall reaches 20 either way from 400, so its lower face is at 380 and THING at 385 is
    // already in it. Cell 5 still holds 1 from the last row, hence the return to x = 1000.
    putAt(thing, 3000, 385);
    orb->aimPoint = btVector3(3000, 385, 0);
    played.clear();
    ASSERT_TRUE(stepUntil([&] { return distance(thing, 1000, 0) < kNear; }, 3));
    // One more step gives a second kick the chance to show if the return were repeated.
    steps(1);
    EXPECT_EQ(timesPlayed("kick.wav"), 1);
    EXPECT_FLOAT_EQ(graphics->camera->getX(), 1000);
    EXPECT_FLOAT_EQ(graphics->camera->getY(), 0);
}

TEST_F(Chapter8LogicTest, WithoutItsCheckpointThingFallsBackToTheFirstAndWithoutThatStays)
{
    SceneObject* first = marker("THINGPOS", 0, 0);
    person(0, -30);
    SceneObject* thing = thingInControl();
    box("", 3000, 400, 20);
    // Names THINGPOS2, which this scene does not have, so the return falls to THINGPOS at the
    // origin.
    levelState[5] = 2;
    putAt(thing, 3000, 385);
    thing->asPlayer()->aimPoint = btVector3(3000, 385, 0);
    ASSERT_TRUE(stepUntil([&] { return distance(thing, 0, 0) < kNear; }, 3));
    SceneManager::getInstance()->removeObject(first);
    steps(1);
    // Drops the sounds of the first return, so that the count of 0 below speaks for the second
    // touch alone.
    played.clear();
    putAt(thing, 3000, 385);
    steps(3);
    EXPECT_NEAR(distance(thing, 3000, 385), 0, 1.0f);
    EXPECT_EQ(timesPlayed("kick.wav"), 0);
}

TEST_F(Chapter8LogicTest, ThingOnEnemyAndAWallEndsTheChapterWithoutReturning)
{
    marker("THINGPOS", 0, 0);
    person(0, -30);
    watch("CH8END");
    SceneObject* thing = thingInControl();
    box("", 3000, 400, 20);
    // ENEMY covers y from 340 to 380 and the wall from 380 to 420, so THING at 380 touches both at
    // once. ENEMY has to win: the chapter ends and THING is not sent back to THINGPOS.
    box("ENEMY", 3000, 360, 20);
    putAt(thing, 3000, 380);
    thing->asPlayer()->aimPoint = btVector3(3000, 380, 0);
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH8END") > 0; }, 3));
    EXPECT_NEAR(distance(thing, 3000, 380), 0, 1.0f);
    EXPECT_FALSE(hasPlayed("kick.wav"));
    // The steering script goes when the end is fired, which is why three more steps do not fire
    // CH8END again.
    EXPECT_FALSE(globalScriptHolds("CH8CONTROLTHING"));
    steps(3);
    EXPECT_EQ(timesFired("CH8END"), 1);
}

// REL hangs by two joints. The word switches off the first in the body's list and leaves the other
// one on.
TEST_F(Chapter8LogicTest, TheReleasedJointComesBack29StepsLaterAndReleasesDoNotStack)
{
    SceneObject* rel = box("REL", 0, 0, 10, 1.0f);
    for (float x : {-10.0f, 10.0f})
        physics->addJoint(new btPoint2PointConstraint(*rel->physics->body, btVector3(x, 0, 0)));
    btTypedConstraint* first = rel->physics->body->getConstraintRef(0);
    fireInStep("CH8BUREL");
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(rel->physics->body->getConstraintRef(1)->isEnabled());
    steps(10);
    // If this second release counted, the joint would come back some 10 steps later. Instead it is
    // still off after 10 + 18 = 28 steps and on after the 29th.
    fire("CH8BUREL");
    EXPECT_EQ(physics->globalScripts.size(), 1u) << "a release under way adds nothing";
    steps(18);
    EXPECT_FALSE(first->isEnabled());
    steps(1);
    EXPECT_TRUE(first->isEnabled()) << "29 steps after the release";

    // REL with one joint is never released.
    physics->removeJoint(rel->physics->body->getConstraintRef(1));
    // The first joint is on again and no release is under way, so the number of joints is what
    // holds the word back.
    fire("CH8BUREL");
    EXPECT_TRUE(first->isEnabled());
}

// The limit lies just below 0.5: 0.49 becomes 1.7 while 0.5 keeps its mass. A light body without
// contact response is left alone too.
TEST_F(Chapter8LogicTest, OnlyLightLooseBodiesTouchingTheHeavyPadGetMassOnePointSeven)
{
    SceneObject* pad = box("", 0, 0, 400);
    script(pad, "CH8MASSUP");
    struct Case
    {
        float mass;
        bool contactResponse;
        float after;
    } cases[] = {{0.4f, true, 1.7f}, {0.49f, true, 1.7f}, {0.5f, true, 0.5f}, {2.0f, true, 2.0f}, {0.3f, false, 0.3f}};
    std::vector<SceneObject*> boxes;
    // The pad's top is at 400 and the boxes reach 10 down from 410.5, so they fall 0.5 before
    // touching. At 120 apart they do not touch one another.
    for (size_t i = 0; i < std::size(cases); ++i)
        boxes.push_back(box("", -300 + 120.0f * i, 410.5f, 10, cases[i].mass, cases[i].contactResponse));
    // Bullet takes mass 0 as static, and 0 is also below 0.5, so a word that compared mass alone
    // would set this body loose.
    SceneObject* lid = box("", 300, 410, 10);
    // The word runs after the step's contacts are listed: the first step of contact already counts.
    ASSERT_TRUE(stepUntil([&] { return firstToucher(pad) != nullptr; }, 30));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(1.0f / boxes[i]->physics->body->getInvMass(), cases[i].after, 1e-4) << cases[i].mass;
    EXPECT_EQ(lid->physics->body->getInvMass(), 0) << "a static body stays static";
    EXPECT_EQ(pad->physics->body->getInvMass(), 0);
}

TEST_F(Chapter8LogicTest, TheTeleporterSendsABoxToTelrestAndKillsAPerson)
{
    ParticleProperties quiet;
    quiet.lifetime = 10;
    SceneObject* pad = box("", 0, 0, 20);
    pad->addAddition(new ParticleEmiter(quiet));
    script(pad, "CH8TEL");
    SceneObject* exit = marker("TELREST", 5000, 500);
    auto* exitGlow = new ParticleEmiter(quiet);
    exit->addAddition(exitGlow);
    TestPlayer* who = person(-100, 100);
    // A turned box whose lowest corner just meets the pad, gliding sideways.
    SceneObject* crate = box("", 0, 32.4f, 10, 1.0f);
    // Turned by 0.3, a box of half-size 10 reaches 10 * (cos 0.3 + sin 0.3), about 12.5,
    // downwards. From 32.4 its corner is thus about 0.1 under the pad's top at 20.
    crate->physics->body->setWorldTransform(
        btTransform(btQuaternion(btVector3(0, 0, 1), 0.3f), btVector3(0, 32.4f, 0)));
    // Without gravity nothing bends the glide, so the speed of 40 and the turn of 0.3 can be read
    // at the exit as they were set.
    crate->physics->body->setGravity(btVector3(0, 0, 0));
    crate->physics->body->setLinearVelocity(btVector3(40, 0, 0));
    const uint32_t drawsBefore = engineRandomState;
    ASSERT_TRUE(stepUntil([&] { return distance(crate, 5000, 500) < 2.0f; }, 5));
    EXPECT_NEAR(crate->physics->body->getLinearVelocity().x(), 40, 1.0f);
    EXPECT_NEAR(crate->physics->body->getOrientation().getAngle(), 0.3f, 0.02f);
    EXPECT_TRUE(exitGlow->randomSpeed);
    EXPECT_FALSE(hasPlayed("explosion.wav"));
    // Two draws for the two ends; only the pad's end is heard from where the player is.
    EXPECT_NE(engineRandomState, drawsBefore);
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const std::string& s) { return s.rfind("pass", 0) == 0; }),
              1);

    // A person on a pad, the word fired between steps: carried, but dead at its next update.
    SceneObject* secondPad = box("", -1000, 0, 20);
    secondPad->addAddition(new ParticleEmiter(quiet));
    putAt(who, -1000, 30);
    // Lets the contact between the person and the pad be listed before the word looks for it. This
    // pad carries no script, so nothing is sent until the fire below.
    steps(1);
    fire("CH8TEL", secondPad);
    EXPECT_NEAR(distance(who, 5000, 500), 0, kNear);
    EXPECT_LT(who->statistics.health, 0);
    steps(1);
    EXPECT_TRUE(hasPlayed("explosion.wav"));
    EXPECT_EQ(SceneManager::getInstance()->currentPlayer, nullptr);
}

// The shield counts as on while it carries a DamageAdd. Two firings before a step must still leave
// one addition and one sound, so that a single CH8UNSHIELD clears it.
TEST_F(Chapter8LogicTest, TheShieldSwitchesOnceEachWay)
{
    ParticleProperties sparks;
    sparks.lifetime = 10;
    SceneObject* shield = box("SHIELD", 0, 0, 20);
    auto* glow = new ParticleEmiter(sparks);
    shield->addAddition(glow);
    auto* hum = new SoundSourceAdd("hum.wav", 0);
    shield->addAddition(hum);
    person(0, 100);
    // Counts the switching-on sounds by their prefix. electroend.wav shares that prefix but
    // belongs to switching off, so it is left out.
    auto electro = [&] {
        return std::count_if(played.begin(), played.end(),
                             [](const std::string& s) { return s.rfind("electro", 0) == 0 && s != "electroend.wav"; });
    };
    auto damages = [&] {
        return std::count_if(shield->additions.begin(), shield->additions.end(),
                             [](const So_Addition* a) { return a->type == DamageAdd::kType; });
    };
    fire("CH8SETSHIELD");
    fire("CH8SETSHIELD");
    steps(1);
    EXPECT_EQ(damages(), 1);
    auto* damage = static_cast<DamageAdd*>(shield->getAddition(DamageAdd::kType));
    EXPECT_EQ(damage->damage, 101);
    EXPECT_FLOAT_EQ(damage->minImpulse, 0);
    EXPECT_EQ(electro(), 1);
    EXPECT_FLOAT_EQ(glow->properties.rate, 1);
    EXPECT_EQ(hum->volume, 128);
    // The second round finds the shield already off: the same state must hold and the count of
    // electroend.wav must stay at 1.
    for (int time = 0; time < 2; ++time)
    {
        fire("CH8UNSHIELD");
        steps(1);
        EXPECT_EQ(damages(), 0);
        EXPECT_EQ(timesPlayed("electroend.wav"), 1) << "an inactive shield goes off silently";
        EXPECT_FLOAT_EQ(glow->properties.rate, 0);
        EXPECT_EQ(hum->volume, 0);
    }
}

// Platforms with the same word read one direction cell, so the one that reaches its marker turns
// the other as well, wherever that one is.
TEST_F(Chapter8LogicTest, ThePlatformsShuttleAndShareTheirWordsDirection)
{
    struct Case
    {
        const char* word;
        const char* first;
        const char* second;
        int cell;
        float step;
    } cases[] = {{"CH8S1", "S1A", "S1B", 2, 1.4f}, {"CH8S2", "S2A", "S2B", 3, 1.0f}, {"CH8S3", "S3A", "S3B", 4, 1.4f}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const float y = 200.0f * i;
        marker(c.first, 100, y);
        marker(c.second, 0, y);
        SceneObject* platform = box("", 0, y, 10);
        // The twin starts about 112 from the first marker against the platform's 100, so the
        // platform arrives first and makes the turn.
        SceneObject* twin = box("", 50, y + 100, 10);
        script(platform, c.word);
        script(twin, c.word);
        steps(1);
        EXPECT_NEAR(distance(platform, c.step, y), 0, kNear) << c.word;
        // At 1.4 a step 100 takes 72 steps, at 1.0 it takes 100, both within 120. As 72 * 1.4 =
        // 100.8, the last step has to be cut short for the platform to stand at 100.
        ASSERT_TRUE(stepUntil([&] { return levelState[c.cell] == 1; }, 120)) << c.word;
        EXPECT_NEAR(distance(platform, 100, y), 0, kNear) << c.word;
        const float twinAtTurn = positionOf(twin).x();
        steps(10);
        // Ten steps back from 100 give 86 at 1.4 a step and 90 at 1.0.
        EXPECT_NEAR(distance(platform, 100 - 10 * c.step, y), 0, kNear) << c.word << " turned back";
        EXPECT_LT(positionOf(twin).x(), twinAtTurn) << c.word << " turned with it";
    }
    // Run with no object to move, the word must simply return.
    fire("CH8S1", nullptr);
}
