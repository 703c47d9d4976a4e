// Chapter 3 played with the controls alone, from the chapter list.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {
class ChapterThreePlay : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word : {"CH3TON1", "CH3TON2", "CH3TON3", "CH3TON4", "CH3TON5", "CH3LSPAWN", "CH3LSPAWNS"})
            watchedWords.push_back(word);
    }

    int tonesPlayed() const
    {
        int count = 0;
        for (int tone = 1; tone <= 5; ++tone)
            count += timesFired("CH3TON" + std::to_string(tone));
        return count;
    }

    // A jump toward x that lets go of the direction key near it, so the air brake stops the player
    // over it; then a short walk onto it.
    bool hopTo(float x)
    {
        const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
        press(kKeyUp);
        press(key);
        bool letGo = false;
        int i = 0;
        for (; i < 200; ++i)
        {
            if (!letGo && std::fabs(playerAt().x() - x) < 14)
            {
                release(key);
                letGo = true;
            }
            if (i == 12)
                release(kKeyUp);
            if (i > 15 && onGround())
                break;
            frame();
        }
        release(key);
        release(kKeyUp);
        frames(4);
        return i < 200 && walkTo(x, 120, 4);
    }

    // Plays a tone: a hop onto its plate along the given stops (gaps between plates or plates).
    void play(std::initializer_list<float> stops, int tone)
    {
        const int before = timesFired("CH3TON" + std::to_string(tone));
        const int all = tonesPlayed();
        for (float stop : stops)
            ASSERT_TRUE(hopTo(stop)) << state();
        frames(10);
        EXPECT_EQ(timesFired("CH3TON" + std::to_string(tone)), before + 1) << "tone " << tone << ": " << state();
        EXPECT_EQ(tonesPlayed(), all + 1) << "only tone " << tone << ": " << state();
    }

    // The unnamed body nearest the point.
    static SceneObject* bodyNear(float x, float y)
    {
        SceneObject* best = nullptr;
        float bestDistance = 40;
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        {
            if (!object->physics || object->physics->isStatic() || object->kind != SceneObject::kKindPlain)
                continue;
            const float d = where(object).distance(btVector3(x, y, 0));
            if (d < bestDistance)
            {
                best = object;
                bestDistance = d;
            }
        }
        return best;
    }
};

TEST_F(ChapterThreePlay, ChapterThreeByTheControls)
{
    setProgress("MAGIC_NUMBER", "000000000000011");
    ASSERT_TRUE(chapterFromList(3));
    std::printf("start %s\n", state().c_str());
    SceneObject* crate = bodyNear(500, -8);
    ASSERT_NE(crate, nullptr);

    // East: the gate drops behind the player; over the block that holds it, to the crate.
    ASSERT_TRUE(walkTo(200)) << state();
    std::printf("gate %s\n", state().c_str());
    ASSERT_TRUE(jumpAtEdge(235, 440)) << state();
    std::printf("over the block %s block at %f %f\n", state().c_str(), where(find("BLOCK")).x(), where(find("BLOCK")).y());
    ASSERT_TRUE(walkTo(where(crate).x() - 27, 600, 2)) << state();
    ASSERT_TRUE(grab(crate)) << state();
    ASSERT_TRUE(carryTo(648)) << state();
    drop();
    frames(30);
    std::printf("crate at %f %f; %s\n", where(crate).x(), where(crate).y(), state().c_str());
    SceneObject* barrier = find("SCHG");
    ASSERT_TRUE(walkTo(600, 300, 3)) << state();
    EXPECT_TRUE(waitUntil([&] { return barrier->physics->body->getNumConstraintRefs() == 0; }, 120))
        << state() << " SW1 " << find("SW1")->hasContact() << " SW2 " << find("SW2")->hasContact();
    screenshot("play3_switches");

    // The climb to the tone room.
    const float faces[] = {900, 1000, 1100, 1200, 1257, 1314, 1371, 1428, 1485, 1542};
    ASSERT_TRUE(walkTo(860)) << state();
    for (float face : faces)
    {
        ASSERT_TRUE(jumpAtEdge(face - 25, face + 22)) << "at the face " << face << ": " << state();
        std::printf("  step %f: %s\n", face, state().c_str());
    }
    ASSERT_TRUE(walkTo(1700)) << state();
    std::printf("tone room %s\n", state().c_str());
    screenshot("play3_tones");

    // The first melody, 1 3 5 2 4, as the hint plays it: plates at 1850 + 80 (n - 1), the gaps
    // between them at 1890, 1970, 2050 and 2130.
    ASSERT_TRUE(walkTo(1850)) << state();
    EXPECT_EQ(timesFired("CH3TON1"), 1) << state();
    ASSERT_NO_FATAL_FAILURE(play({2010}, 3));
    ASSERT_NO_FATAL_FAILURE(play({2170}, 5));
    ASSERT_NO_FATAL_FAILURE(play({2050, 1930}, 2));
    ASSERT_NO_FATAL_FAILURE(play({2090}, 4));
    EXPECT_EQ(levelState[0], 5);
    EXPECT_EQ(find("DROP")->physics->body->getNumConstraintRefs(), 0) << "DROP fell";

    // The second melody, 3 1 4 5 1 4 5 5, read behind the lifted veil; it opens the end gate.
    ASSERT_NO_FATAL_FAILURE(play({2010}, 3));
    ASSERT_NO_FATAL_FAILURE(play({1850}, 1));
    ASSERT_NO_FATAL_FAILURE(play({1970, 2090}, 4));
    ASSERT_NO_FATAL_FAILURE(play({2170}, 5));
    ASSERT_NO_FATAL_FAILURE(play({2050, 1890, 1850}, 1));
    ASSERT_NO_FATAL_FAILURE(play({1970, 2090}, 4));
    ASSERT_NO_FATAL_FAILURE(play({2170}, 5));
    ASSERT_NO_FATAL_FAILURE(play({2130, 2170}, 5));
    EXPECT_EQ(levelState[0], 13);
    SceneObject* endGate = find("GATEND");
    EXPECT_TRUE(waitUntil([&] { return where(endGate).y() > 915; }, 450)) << "the end gate opens";

    // The secret: the lightened TURL pushed off the cellar, a drop into it, and a jump out.
    ASSERT_TRUE(walkTo(2180)) << state();
    press(kKeyRight);
    waitUntil([this] { return timesFired("SECRET3") > 0; }, 300);
    release(kKeyRight);
    EXPECT_EQ(timesFired("SECRET3"), 1) << state() << " TURL at " << where(find("TURL")).x();
    std::printf("secret %s\n", state().c_str());
    press(kKeyUp);
    frames(12);
    press(kKeyRight);
    frames(40);
    release(kKeyUp);
    release(kKeyRight);
    frames(20);
    std::printf("out %s\n", state().c_str());

    // Over the pushed slab, up the blocks at the room's east end to the corridor, and west
    // through the end gate.
    std::printf("TURL %f %f DROP %f %f\n", where(find("TURL")).x(), where(find("TURL")).y(), where(find("DROP")).x(),
                where(find("DROP")).y());
    ASSERT_TRUE(walkTo(where(find("TURL")).x() - 60)) << state();
    ASSERT_TRUE(jumpAtEdge(where(find("TURL")).x() - 56, where(find("TURL")).x() + 60)) << state();
    std::printf("over %s\n", state().c_str());
    ASSERT_TRUE(walkTo(2480)) << state();
    ASSERT_TRUE(jumpAtEdge(2510, 2580)) << state();
    ASSERT_TRUE(jumpAtEdge(2595, 2660)) << state();
    ASSERT_TRUE(walkTo(2685)) << state();
    ASSERT_TRUE(jumpAtEdge(2670, 2480)) << state();
    std::printf("corridor %s\n", state().c_str());

    // West through the end gate: the wave comes behind; up the stair to the refuge's lamp, where the
    // player stops to talk while the hunters die in the light.
    ASSERT_TRUE(walkTo(150, 1500)) << state();
    EXPECT_EQ(timesFired("CH3LSPAWN"), 1);
    ASSERT_TRUE(jumpAtEdge(140, 95)) << state();
    ASSERT_TRUE(jumpAtEdge(80, 35)) << state();
    ASSERT_TRUE(jumpAtEdge(20, -25)) << state();
    ASSERT_TRUE(jumpAtEdge(-40, -110)) << state();
    std::printf("refuge floor %s\n", state().c_str());
    walkTo(-185);
    EXPECT_EQ(timesFired("CH3LSPAWNS"), 1) << state();
    ASSERT_TRUE(waitUntil([] { return movementLocked != 0; }, 30));
    ASSERT_TRUE(waitUntil([] { return movementLocked == 0; }, 1200)) << state();
    std::printf("after the talk %s lowest %d\n", state().c_str(), lowestHealth());
    screenshot("play3_refuge");
    EXPECT_EQ(deaths(), 0);
}
} // namespace
