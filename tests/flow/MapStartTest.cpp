// Starting straight in a map: its player becomes the current player; a bad map changes nothing.
#include "flow/MapStart.h"
#include "core/Files.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/TestPlayer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {
class MapStartTest : public testing::Test
{
protected:
    // The script readers are registered before a map is loaded, so that scripts in it find their
    // words known.
    void SetUp() override
    {
        TestEnvironment::reset();
        registerScriptReaders();
        PhysicsModule::getInstance();
    }
    // The scene goes first because its objects have bodies belonging to the physics module.
    void TearDown() override
    {
        SceneManager::destroy();
        PhysicsModule::destroy();
    }
};
} // namespace

TEST_F(MapStartTest, ThePlaygroundStartsWithItsPlayer)
{
    ASSERT_TRUE(startInMap(TestEnvironment::gameFolder() + "maps/fixtures/playground.kdm"));
    SceneManager* scene = SceneManager::getInstance();
    ASSERT_NE(scene->currentPlayer, nullptr);
    EXPECT_EQ(scene->currentPlayer->kind, SceneObject::kKindTestPlayer);
    // The current player must be the very object the scene holds, not one standing beside it.
    EXPECT_TRUE(scene->hasObject(scene->currentPlayer));
    ASSERT_NE(scene->currentPlayer->asPlayer()->hands(), nullptr);
}

TEST_F(MapStartTest, AMissingMapOrOneWithoutAPlayerIsRefused)
{
    // Capture spans both calls, so the two complaints are looked for in one text.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(startInMap(TestEnvironment::folder() + "nothing.kdm"));
    EXPECT_FALSE(startInMap(TestEnvironment::gameFolder() + "maps/fixtures/drop.kdm"));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("nothing.kdm"), std::string::npos) << said;
    EXPECT_NE(said.find("no player in the map"), std::string::npos) << said;
    SceneManager* scene = SceneManager::getInstance();
    // The second map can be read but has no player. Its objects must not be left in the scene, nor
    // a current player set.
    EXPECT_TRUE(scene->sceneObjects.empty());
    EXPECT_EQ(scene->currentPlayer, nullptr);
}
