#pragma once
#include "chapters/WalkThroughSupport.h"

#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"

#include <filesystem>

// Chapter 1 from its set-up to its end word: the opening, the save point, the veils, the long cut
// scene, the refuge, the secret behind the false wall west of the start and the falling weight.
namespace chapter1route {
inline float alphaOf(SceneObject* object)
{
    float r, g, b, a;
    object->graphics->getColor(r, g, b, a);
    return a;
}

inline EvilPlayer* enemyNamed(SceneObject* object)
{
    return object && object->kind == SceneObject::kKindEvilPlayer ? static_cast<EvilPlayer*>(object) : nullptr;
}

inline bool eyesOpen(const char* name)
{
    EvilPlayer* enemy = enemyNamed(SceneManager::getInstance()->getObject(name));
    return enemy && enemy->eyesLit();
}

inline int enemiesWithEyes()
{
    int lit = 0;
    for (const char* name : {"EN1", "EN2", "EN3"})
        lit += eyesOpen(name) ? 1 : 0;
    return lit;
}

// The player on the trigger that fires the word, then two steps so the trigger sees it.
inline void stepOnto(WalkThroughTest& walk, const std::string& word)
{
    SceneObject* trigger = walk.holdingWord(word);
    ASSERT_NE(trigger, nullptr);
    walk.touch(trigger);
    ASSERT_EQ(walk.timesFired(word), 1) << word << " fired by its trigger";
}

// The opening's talk ends by handing back the controls; its key tip follows 199 steps later.
inline void sitOutOpening(WalkThroughTest& walk)
{
    ASSERT_TRUE(walk.stepUntil([] { return movementLocked == 0; }, 2200)) << "the opening hands back the controls";
    walk.steps(200);
}

// West of the start through the false wall into the niche.
inline void findSecret(WalkThroughTest& walk)
{
    SceneObject* falseWall = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->getAddition(ObscuredAdd::kType) && !object->name())
            falseWall = object;
    ASSERT_NE(falseWall, nullptr);
    walk.character()->flags |= Player::kLeft;
    EXPECT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET1") == 1; }, 1500)) << "walked into the niche";
    walk.character()->flags &= ~Player::kLeft;
    EXPECT_LT(alphaOf(falseWall), 1.0f) << "the wall fades once walked through";
    EXPECT_NEAR(ChapterTest::positionOf(walk.player()).y(), 145.5, 2.0) << "on the floor all the way";
}
} // namespace chapter1route

inline void playChapter1(WalkThroughTest& walk)
{
    using namespace chapter1route;
    sitOutOpening(walk);
    const float startX = ChapterTest::positionOf(walk.player()).x();
    walk.character()->flags |= Player::kRight;
    walk.steps(120);
    walk.character()->flags &= ~Player::kRight;
    EXPECT_GT(ChapterTest::positionOf(walk.player()).x(), startX + 150) << "the controls walk the player east";

    // The save point before the veil writes a save and leaves the cut scene to come.
    ASSERT_NO_FATAL_FAILURE(stepOnto(walk, "SAVEGAME"));
    walk.steps(150);
    EXPECT_FALSE(std::filesystem::is_empty(userPath + "save")) << "a save was written";
    EXPECT_EQ(cutSceneFlag, 1);

    // The veil over the hall lifts, with its sound.
    SceneObject* veil = walk.named("OBSCUR");
    ASSERT_NE(veil, nullptr);
    walk.played.clear();
    ASSERT_NO_FATAL_FAILURE(stepOnto(walk, "CH1OBSCUR"));
    EXPECT_TRUE(walk.hasPlayed("anxiety10.wav"));
    walk.steps(110);
    EXPECT_LE(alphaOf(veil), 0.0f) << "faded out and kept out";

    // The long cut scene: three pairs of eyes open in order, then the sleepers hunt.
    walk.played.clear();
    ASSERT_NO_FATAL_FAILURE(stepOnto(walk, "CH1SC"));
    walk.steps(1);
    EXPECT_NE(movementLocked, 0);
    EXPECT_TRUE(walk.hasPlayed("whisp.wav"));
    ASSERT_TRUE(walk.stepUntil([] { return eyesOpen("EN1"); }, 1600));
    EXPECT_TRUE(walk.hasPlayed("kick2.wav"));
    EXPECT_EQ(enemiesWithEyes(), 1);
    ASSERT_TRUE(walk.stepUntil([] { return eyesOpen("EN3"); }, 60));
    EXPECT_FALSE(eyesOpen("EN2"));
    ASSERT_TRUE(walk.stepUntil([] { return eyesOpen("EN2"); }, 160));
    EXPECT_TRUE(walk.hasPlayed("kick1.wav"));
    EXPECT_TRUE(walk.hasPlayed("kick.wav"));
    ASSERT_TRUE(walk.stepUntil([] { return movementLocked == 0; }, 60));
    ASSERT_TRUE(walk.stepUntil([] { return cutSceneFlag == 0; }, 60));
    EXPECT_TRUE(walk.hasPlayed("anxiety8.wav"));
    bool groaned = false;
    for (const std::string& sound : walk.played)
        groaned = groaned || sound.rfind("zom", 0) == 0;
    EXPECT_TRUE(groaned) << "EN1 groans as the hunt starts";
    for (const char* name : {"EN1", "EN2", "EN3"})
        EXPECT_EQ(enemyNamed(walk.named(name))->state, EvilPlayer::kHunting) << name;

    // The refuge: the player's remarks, and the light keeps the hunters off.
    ASSERT_NO_FATAL_FAILURE(stepOnto(walk, "CH1ER"));
    std::vector<std::string> remarks = ChapterTest::speechOf(walk.character());
    ASSERT_GE(remarks.size(), 6u);
    EXPECT_EQ(remarks[remarks.size() - 5], getText(42));
    EXPECT_EQ(remarks.back(), getText(44));
    const int healthInRefuge = walk.character()->statistics.health;
    walk.stepsInLight(900);
    int hunters = 0;
    for (const char* name : {"EN1", "EN2", "EN3"})
        if (SceneObject* hunter = SceneManager::getInstance()->getObject(name))
        {
            ++hunters;
            EXPECT_LT(ChapterTest::positionOf(hunter).x(), 3300) << name << " stays out in the dark";
        }
    EXPECT_LT(hunters, 3) << "a hunter that ran into the lamp died there";
    ASSERT_NE(walk.character(), nullptr);
    EXPECT_EQ(walk.character()->statistics.health, healthInRefuge) << "no bite reaches the lamp's light";

    // Back past the start to the secret, shielded from the hunters still roaming the dark.
    walk.character()->statistics.armour = 100;
    walk.putPlayerAt(ChapterTest::kChapterOneStartX, 146);
    walk.steps(10);
    ASSERT_NO_FATAL_FAILURE(findSecret(walk));

    // The last room's veil lifts in silence.
    SceneObject* lastVeil = walk.named("OBSCURO");
    ASSERT_NE(lastVeil, nullptr);
    walk.played.clear();
    ASSERT_NO_FATAL_FAILURE(stepOnto(walk, "CH1OBSCURO"));
    EXPECT_FALSE(walk.hasPlayed("anxiety10.wav"));
    walk.steps(110);
    EXPECT_LE(alphaOf(lastVeil), 0.0f);

    // The end: the weight is let go, with its sounds, and the controls lock.
    SceneObject* zap = walk.named("ZAP");
    ASSERT_NE(zap, nullptr);
    walk.played.clear();
    ASSERT_NO_FATAL_FAILURE(stepOnto(walk, "CH1END"));
    EXPECT_EQ(zap->physics->body->getNumConstraintRefs(), 0);
    EXPECT_TRUE(walk.hasPlayed("kick.wav"));
    EXPECT_TRUE(walk.hasPlayed("mysteryloop1.wav"));
    EXPECT_NE(movementLocked, 0);
}
