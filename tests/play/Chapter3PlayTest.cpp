// Chapter 3 played with the controls alone, from the chapter list.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cstdio>

namespace {
class ChapterThreePlay : public PlayTest
{
protected:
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
    EXPECT_EQ(deaths(), 0);
}
} // namespace
