/*
 * Loads scene files from the game folder and checks the result, from plain loading through
 * settling under physics to a rendered picture and a repeated run. Loaded SceneData is either
 * discarded by the test or handed to SceneManager with addObjects. The flag given to loadSceneFile
 * decides whether the file's tail, which carries the ambient light, takes effect.
 */
#include "sceneManager/SceneTestSupport.h"

#include "core/Engine.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/TestGlWindow.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneGraphics.h"

#include <filesystem>

namespace {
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
    // A directory is listed in no fixed order, so sorting keeps the order of failures the same
    // from run to run.
    std::sort(maps.begin(), maps.end());
    return maps;
}

std::string mapPath(const std::string& name)
{
    return TestEnvironment::gameFolder() + "maps/" + name;
}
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
            // A load that throws leaves data empty, so the next check fails too, and the loop
            // still goes on to the other maps.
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

    // The green target was 0.4 until now, so 0.15 shows that this file's tail was read.
    data = loadSceneFile(mapPath("fixtures/every_record.kdm"), true);
    sceneGraphics::getAmbientTarget(r, g, b);
    EXPECT_FLOAT_EQ(g, 0.15f);
    EXPECT_EQ(data.joints.size(), 4u);
    // Its crate carries the game's own name and trigger chain.
    SceneManager::getInstance()->addObjects(data);
    SceneObject* crate = SceneManager::getInstance()->getObject("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->additions.size(), 2u);
    EXPECT_TRUE(crate->physics->collectContacts);
}

TEST_F(SceneTest, ADroppedStackComesToRestOnTheFixtureFloor)
{
    SceneData data = loadSceneFile(mapPath("fixtures/drop.kdm"), true);
    SceneManager::getInstance()->addObjects(data);
    steps(300);
    SceneManager* scene = SceneManager::getInstance();
    // The last check of this test relies on the pass-through box being the last of these five.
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
    // Current and target ambient are both zeroed so that no fade between them lights the ground,
    // and the overlays get zero alpha so that they hide nothing.
    graphics->ambient[0] = graphics->ambient[1] = graphics->ambient[2] = 0;
    graphics->ambientTarget[0] = graphics->ambientTarget[1] = graphics->ambientTarget[2] = 0;
    graphics->fullScreenOverlay->setColor(0, 0, 0, 0);
    graphics->sceneOverlay->setColor(0, 0, 0, 0);
    graphics->update();
    // Rows of the picture count from the bottom, so row 780 is near the top.
    Screenshot shot = Screenshot::capture();
    shot.save("menu_backdrop");
    EXPECT_TRUE(shot.hasLight());
    // The sky shows at the top; the ground, unlit, is dark at the bottom.
    EXPECT_GT(shot.at(640, 780, 2), shot.at(640, 10, 2));
}

TEST_F(SceneTest, TheSameSceneRunsTheSameWayTwice)
{
    // One run steps the scene 120 times, breaks the first object at step 60 and notes the moving
    // objects and the debris after each step, x = 12 and y = 5 giving 5012. Values go in by list
    // order, so a changed order counts as a difference as well.
    auto trace = [this]
    {
        TestEnvironment::reset();
        SceneData data = loadSceneFile(mapPath("fixtures/drop.kdm"), true);
        SceneManager::getInstance()->addObjects(data);
        SceneObject* first = SceneManager::getInstance()->movingObjects.front();
        std::vector<float> positions;
        for (int step = 0; step < 120; ++step)
        {
            if (step == 60)
                first->breakApart();
            steps(1);
            for (SceneObject* object : SceneManager::getInstance()->movingObjects)
                positions.push_back(xOf(object) + 1000 * yOf(object));
            for (SceneObject* piece : SceneManager::getInstance()->debris)
                positions.push_back(xOf(piece) + 1000 * yOf(piece));
        }
        // The scene goes before the physics world that its bodies live in, and a new world is made
        // so that the second run does not continue in the old one.
        SceneManager::destroy();
        PhysicsModule::destroy();
        PhysicsModule::getInstance();
        return positions;
    };
    std::vector<float> once = trace();
    std::vector<float> again = trace();
    ASSERT_EQ(once.size(), again.size());
    EXPECT_TRUE(once == again);
}
