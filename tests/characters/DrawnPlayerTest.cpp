// The drawn player and the camera stay with the player's body when frames come slower than the
// physics period and lazy physics lets its accumulator grow.
#include "characters/CharacterTestSupport.h"

#include "core/Engine.h"
#include "graphicsModule/LockedCamera.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/TestPlayer.h"

#include <LinearMath/btTransformUtil.h>

#include "../graphicsModule/TestGlWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
struct Drift
{
    float drawn = 0;  // the largest distance between the drawn player and its body
    float camera = 0; // the largest distance between the view's centre and the body
    float travel = 0; // the largest distance the body covers in one physics step at its speed
    float over = 0;   // how far the drawing ever was beyond one step's travel at that frame
};
} // namespace

class DrawnPlayerTest : public CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        // Drawing goes to the real window; the clock and the window's state are the test's.
        layer = std::make_unique<FakeGlfwLayer>();
        layer->opened = true;
        layer->mouseX = 640;
        layer->mouseY = 400;
        Engine* engine = Engine::getInstance();
        engine->addModule(physicsModule);
        engine->addModule(GraphicsModule::getInstance());
        addFloor(0, 20000);
        player = new TestPlayer();
        player->move(-TestPlayer::kStartX, kFloorTop + kRadius + 0.5f - TestPlayer::kStartY);
        SceneManager::getInstance()->addObject(player);
        steps(30);
        // One frame first, so the drawing has caught up with the body the view starts on.
        GraphicsModule::getInstance()->update();
        camera = new LockedCamera(player, 1.0f);
        GraphicsModule::getInstance()->setCamera(camera);
    }

    void TearDown() override
    {
        SceneManager::destroy();
        // The engine owns the physics and graphics modules now.
        Engine::destroy();
        layer.reset();
        CharacterTest::TearDown();
    }

    // Walks right for `seconds` of the clock in frames of `frame` seconds, as the engine's loop runs.
    Drift walk(double frame, double seconds)
    {
        player->flags = Player::kRight;
        Drift drift;
        for (double t = 0; t < seconds; t += frame)
        {
            layer->time += frame;
            Engine::getInstance()->tick();
            const btVector3 body = bodyAt();
            const float travel = player->physics->body->getLinearVelocity().length() / 60.0f;
            const float drawn = (player->physics->getMatrix().getOrigin() - body).length();
            drift.travel = std::max(drift.travel, travel);
            drift.drawn = std::max(drift.drawn, drawn);
            drift.over = std::max(drift.over, drawn - travel);
            drift.camera = std::max(drift.camera, std::hypot(camera->getX() - body.x(), camera->getY() - body.y()));
        }
        return drift;
    }

    btVector3 bodyAt() const { return player->physics->body->getWorldTransform().getOrigin(); }

    std::unique_ptr<FakeGlfwLayer> layer;
    TestPlayer* player = nullptr;
    LockedCamera* camera = nullptr;
};

TEST_F(DrawnPlayerTest, AtTwentyFramesASecondTheDrawnPlayerAndTheViewStayWithTheBody)
{
    physicsModule->period = 1.0 / 60;
    physicsModule->catchUp = false;
    const Drift drift = walk(1.0 / 20, 10);
    ASSERT_LE(physicsModule->accumulator, physicsModule->period) << "slow frames leave no backlog";
    EXPECT_LE(drift.over, 0.01f) << "drawn up to " << drift.drawn << " from the body";
    // The view eases a tenth of the way each frame, so it trails a walking body by nine frames'
    // travel (one step each here), plus the drawing's step ahead.
    EXPECT_LE(drift.camera, 10 * drift.travel + 1.0f);
    EXPECT_GT(xOf(player), 500) << "the player walked";
}

TEST_F(DrawnPlayerTest, AtSixtyFramesASecondTheDrawingLeadsByTheGatheredTime)
{
    physicsModule->period = 1.0 / 60;
    physicsModule->catchUp = false;
    const Drift drift = walk(1.0 / 60, 10);
    EXPECT_LT(physicsModule->accumulator, physicsModule->period);
    // The drawing is the body carried forward by exactly the gathered time.
    btTransform expected;
    btTransformUtil::integrateTransform(
        player->physics->body->getWorldTransform(), player->physics->body->getLinearVelocity(),
        player->physics->body->getAngularVelocity(), static_cast<btScalar>(physicsModule->accumulator), expected);
    GraphicsModule::getInstance()->update();
    EXPECT_NEAR(player->physics->getMatrix().getOrigin().x(), expected.getOrigin().x(), 1e-3);
    EXPECT_LE(drift.over, 0.01f);
    EXPECT_LE(drift.camera, 10 * drift.travel + 1.0f);
}
