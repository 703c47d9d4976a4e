#pragma once
#include "chapters/WalkThroughSupport.h"

#include "flow/PlayerSetup.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <vector>

// Chapter 8 from its set-up to CH8END on the real map: up the lifts, the tipping shelf whose box the
// teleporter sends onto the heavy pad, the seesaw that the heavy box holds up to the secret nook, the
// shield, the save, the wave trailing a walking player, the ghost's walk and talk, the long rest,
// and THING steered through its course to ENEMY. Watch SAVEGAME, SECRET8, CH8WON, CH8STARTMED and
// CH8END before the chapter starts.
namespace chapter8Route {
inline float massOf(const SceneObject* object)
{
    return 1.0f / object->physics->body->getInvMass();
}

inline std::vector<EvilPlayer*> enemies()
{
    return sceneEnemies();
}

inline bool anyHunting()
{
    for (EvilPlayer* enemy : enemies())
        if (enemy->state == EvilPlayer::kHunting)
            return true;
    return false;
}

// Steers THING at the point until the condition holds; whether it did within the steps.
inline bool steer(WalkThroughTest& walk, SceneObject* thing, const btVector3& aim, const std::function<bool()>& done,
                  int most)
{
    thing->asPlayer()->aimPoint = btVector3(aim.x(), aim.y(), 0);
    return walk.stepUntil(done, most);
}
} // namespace chapter8Route

inline void playChapter8(WalkThroughTest& walk)
{
    using namespace chapter8Route;

    // The first lift carries the player up out of the pit.
    SceneObject* firstLift = walk.holdingWord("CH8S2");
    ASSERT_NE(firstLift, nullptr);
    walk.standOn(firstLift);
    const btVector3 firstTop = walk.positionOf(walk.named("S2B"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(firstLift, firstTop.x(), firstTop.y()); }, 400));
    EXPECT_GT(walk.positionOf(walk.player()).y(), -150.0f) << "the player rode up on it";
    SceneObject* secondLift = walk.holdingWord("CH8S3");
    ASSERT_NE(secondLift, nullptr);
    const btVector3 secondFoot = walk.positionOf(walk.named("S3A"));
    const btVector3 secondTop = walk.positionOf(walk.named("S3B"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(secondLift, secondFoot.x(), secondFoot.y()); }, 400));
    walk.standOn(secondLift);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(secondLift, secondTop.x(), secondTop.y()); }, 400));
    EXPECT_GT(walk.positionOf(walk.player()).y(), 0.0f) << "up on the main floor";

    // The shelf tips its light box onto the teleporter, which sends it onto the heavy pad.
    SceneObject* rel = walk.named("REL");
    SceneObject* load = walk.named("LIGHTBOX");
    ASSERT_NE(rel, nullptr);
    ASSERT_NE(load, nullptr);
    EXPECT_NEAR(massOf(load), 0.4f, 1e-4);
    btTypedConstraint* shelfJoint = rel->physics->body->getConstraintRef(0);
    walk.putPlayerOn(walk.holdingWord("CH8BUREL"));
    ASSERT_TRUE(walk.stepUntil([&] { return !shelfJoint->isEnabled(); }, 3));
    ASSERT_TRUE(walk.stepUntil([&] { return shelfJoint->isEnabled(); }, 30)) << "on again 29 steps later";
    walk.putPlayerAt(3700, 15.5f);
    ASSERT_TRUE(walk.stepUntil([&] { return massOf(load) > 1.0f; }, 400)) << "the box reached the heavy pad";
    EXPECT_NEAR(massOf(load), 1.7f, 1e-4);
    EXPECT_TRUE(std::any_of(walk.played.begin(), walk.played.end(),
                            [](const std::string& sound) { return sound.rfind("pass", 0) == 0; }));

    // The heavy box on the seesaw's low end holds it while the player walks up to the nook.
    walk.putAt(load, 2625, 45);
    walk.steps(60);
    walk.putPlayerAt(2910, 175);
    walk.steps(90);
    EXPECT_GT(walk.positionOf(walk.player()).y(), 150.0f) << "the seesaw held the player up at its high end";
    walk.standOn(walk.holdingWord("SECRET8"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET8") == 1; }, 30));

    // The shield: off from the ledge over the third lift, back on behind the player.
    SceneObject* shield = walk.named("SHIELD");
    ASSERT_NE(shield, nullptr);
    ASSERT_NE(shield->getAddition(DamageAdd::kType), nullptr) << "on at the start";
    walk.standOn(walk.holdingWord("CH8S1"));
    walk.steps(20);
    walk.putPlayerOn(walk.holdingWord("CH8UNSHIELD"));
    ASSERT_TRUE(walk.stepUntil([&] { return shield->getAddition(DamageAdd::kType) == nullptr; }, 5));
    walk.steps(2);
    EXPECT_TRUE(walk.hasPlayed("electroend.wav"));
    auto* hum = static_cast<SoundSourceAdd*>(shield->getAddition(SoundSourceAdd::kType));
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->volume, 0);
    walk.putPlayerAt(2300, 15.5f);
    walk.steps(20);
    EXPECT_EQ(walk.character()->statistics.health, 100) << "through the shield unharmed";
    walk.putPlayerOn(walk.holdingWord("CH8SETSHIELD"));
    ASSERT_TRUE(walk.stepUntil([&] { return shield->getAddition(DamageAdd::kType) != nullptr; }, 5));
    EXPECT_EQ(hum->volume, 128);

    // The save, then the wave: out at SPAWN behind a player who walks west past the bound.
    const int savesBefore = walk.timesFired("SAVEGAME");
    walk.putPlayerOn(walk.holdingWord("SAVEGAME"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("SAVEGAME") == savesBefore + 1; }, 5));
    // The save holds the world still while it fades.
    ASSERT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 200));
    walk.putPlayerAt(1030, 15.5f);
    walk.steps(5);
    walk.character()->flags = Player::kLeft;
    ASSERT_TRUE(walk.stepUntil([&] { return enemies().size() == 6; }, 60));
    for (EvilPlayer* enemy : enemies())
        EXPECT_NEAR(walk.positionOf(enemy).x(), 1900, 110);
    bool caught = false;
    ASSERT_TRUE(walk.stepUntil(
        [&] {
            caught = caught || anyHunting();
            return walk.timesFired("CH8WON") == 1;
        },
        600))
        << "a walk west reaches the end of the wave";
    EXPECT_FALSE(caught) << "no follower came within reach of a walking player";
    EXPECT_EQ(walk.character()->statistics.health, 100);
    walk.character()->flags = 0;
    const int savesAtTheWave = walk.timesFired("SAVEGAME");

    // The followers go home; the ghost comes, talks at W2 and walks to the quiet room.
    const btVector3 home = walk.positionOf(walk.named("SPAWN"));
    walk.steps(2);
    for (EvilPlayer* enemy : enemies())
    {
        ASSERT_EQ(enemy->waypoints.size(), 1u);
        EXPECT_NEAR(enemy->waypoints[0].x(), home.x(), 0.01f);
    }
    ASSERT_TRUE(walk.stepUntil([] { return SceneManager::getInstance()->getObject("GHOST2") != nullptr; }, 600));
    SceneObject* ghost = SceneManager::getInstance()->getObject("GHOST2");
    ASSERT_TRUE(walk.stepUntil([&] { return *ghost->name() == "GHOST3"; }, 600)) << "the ghost reaches W2";
    EXPECT_FALSE(ChapterTest::speechOf(walk.character()).empty());
    const btVector3 rest = walk.positionOf(walk.named("W7"));
    walk.putPlayerAt(rest.x() + 60, 15.5f);
    ASSERT_TRUE(walk.stepUntil([&] { return *ghost->name() == "GHOST8"; }, 4000)) << "the ghost rests at W7";
    EXPECT_TRUE(walk.near(ghost, rest.x(), rest.y()));

    // The rest: 800 still steps, the change, and THING in the player's place.
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH8STARTMED") == 1; }, 820));
    SceneObject* person = walk.player();
    ASSERT_TRUE(walk.stepUntil([] { return SceneManager::getInstance()->getObject("THING") != nullptr; }, 500));
    SceneObject* thing = SceneManager::getInstance()->getObject("THING");
    EXPECT_NEAR(walk.positionOf(thing).distance(walk.positionOf(person) + btVector3(0, 30, 0)), 0, 1.0f);
    const std::string pointerTip = getText(457);
    ASSERT_TRUE(walk.stepUntil(
        [&] {
            EXPECT_NE(walk.tipShown(), pointerTip) << "before THING is the player's";
            return walk.player() == thing;
        },
        500));
    // The pointer steers THING: a tip says so once it is the player's, and goes again.
    ASSERT_TRUE(walk.stepUntil([&] { return walk.tipShown() == pointerTip; }, 3));
    ASSERT_TRUE(steer(
        walk, thing, walk.positionOf(thing), [&] { return walk.tipShown() != pointerTip; }, 620));

    // THING up the crack, along the tunnel, back from a wall once, and down to ENEMY.
    const btVector3 crackTop = walk.positionOf(walk.named("THINGPOS1"));
    const btVector3 tunnelEnd = walk.positionOf(walk.named("THINGPOS2"));
    ASSERT_TRUE(steer(
        walk, thing, crackTop, [] { return levelState[5] == 1; }, 800));
    ASSERT_TRUE(steer(
        walk, thing, crackTop, [&] { return walk.positionOf(thing).distance(crackTop) < 2; }, 800));
    const int kicks = static_cast<int>(std::count(walk.played.begin(), walk.played.end(), "kick.wav"));
    ASSERT_TRUE(steer(
        walk, thing, crackTop + btVector3(0, 300, 0),
        [&] { return std::count(walk.played.begin(), walk.played.end(), "kick.wav") > kicks; }, 300))
        << "the tunnel's roof sends THING back";
    walk.steps(1);
    ASSERT_TRUE(steer(
        walk, thing, tunnelEnd, [] { return levelState[5] == 2; }, 800));
    ASSERT_TRUE(steer(
        walk, thing, tunnelEnd, [&] { return walk.positionOf(thing).distance(tunnelEnd) < 2; }, 800));
    ASSERT_TRUE(steer(
        walk, thing, walk.positionOf(walk.named("ENEMY")), [&] { return walk.timesFired("CH8END") == 1; }, 800));
    EXPECT_TRUE(getMagicNumber().test(7));
    EXPECT_EQ(walk.timesFired("SAVEGAME"), savesAtTheWave) << "no save once the wave is won";
}
