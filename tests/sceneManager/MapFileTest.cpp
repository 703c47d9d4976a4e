#include "sceneManager/SceneTestSupport.h"

#include "core/Engine.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/TestGlWindow.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneGraphics.h"

#include <filesystem>

namespace
{
std::vector<std::string> shippedMaps()
{
    std::vector<std::string> maps;
    for (const char* folder : {"maps", "maps/fixtures"})
    {
        std::string path = TestEnvironment::gameFolder() + folder;
        if (!std::filesystem::is_directory(path))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.path().extension() == ".kdm")
                maps.push_back(entry.path().string());
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

std::string mapPath(const std::string& name) { return TestEnvironment::gameFolder() + "maps/" + name; }
} // namespace

TEST_F(SceneTest, EveryBuiltMapLoads)
{
    std::vector<std::string> maps = shippedMaps();
    ASSERT_GE(maps.size(), 4u);
    for (const std::string& path : maps)
    {
        for (bool withTail : {false, true})
        {
            SceneData data;
            EXPECT_NO_THROW(data = loadSceneFile(path, withTail)) << path;
            EXPECT_FALSE(data.objects.empty()) << path;
            data.discard();
        }
    }
}

TEST_F(SceneTest, TheMenuMapWithoutItsTailLeavesAmbientAndMusicAlone)
{
    sceneGraphics::setAmbient(0.5f, 0.4f, 0.3f);
    SceneData data = loadSceneFile(mapPath("MENU.kdm"), false);
    float r, g, b;
    sceneGraphics::getAmbientTarget(r, g, b);
    EXPECT_EQ(r, 0.5f);
    EXPECT_EQ(b, 0.3f);
    data.discard();

    data = loadSceneFile(mapPath("fixtures/every_record.kdm"), true);
    sceneGraphics::getAmbientTarget(r, g, b);
    EXPECT_FLOAT_EQ(g, 0.15f);
    EXPECT_EQ(data.joints.size(), 4u);
    data.discard();
}

TEST_F(SceneTest, ADroppedStackComesToRestOnTheFixtureFloor)
{
    SceneData data = loadSceneFile(mapPath("fixtures/drop.kdm"), true);
    SceneManager::getInstance()->addObjects(data);
    steps(300);
    SceneManager* scene = SceneManager::getInstance();
    ASSERT_EQ(scene->movingObjects.size(), 5u);
    for (SceneObject* object : scene->movingObjects)
    {
        EXPECT_GT(yOf(object), 0) << "on the floor, not through it";
        EXPECT_LT(yOf(object), 100);
        EXPECT_LT(object->physics->body->getLinearVelocity().length(), 1) << "at rest";
    }
    // The pass-through box sank through the stack onto the floor itself.
    EXPECT_NEAR(yOf(scene->movingObjects.back()), 5, 0.5f);
}

TEST_F(SceneTest, TheMenuBackdropIsVisible)
{
    if (!openTestWindow())
        GTEST_SKIP() << "no window";
    dataPath = TestEnvironment::gameFolder();
    Engine::getInstance()->addModule(GraphicsModule::getInstance());
    GraphicsModule* graphics = GraphicsModule::getInstance();
    SceneData data = loadSceneFile(dataPath + "maps\\MENU.kdm", false);
    SceneManager::getInstance()->addObjects(data);
    graphics->ambient[0] = graphics->ambient[1] = graphics->ambient[2] = 0;
    graphics->ambientTarget[0] = graphics->ambientTarget[1] = graphics->ambientTarget[2] = 0;
    graphics->fullScreenOverlay->setColor(0, 0, 0, 0);
    graphics->sceneOverlay->setColor(0, 0, 0, 0);
    graphics->update();
    Screenshot shot = Screenshot::capture();
    shot.save("menu_backdrop");
    EXPECT_TRUE(shot.hasLight());
    // The sky shows at the top; the ground, unlit, is dark at the bottom.
    EXPECT_GT(shot.at(640, 780, 2), shot.at(640, 10, 2));
}
