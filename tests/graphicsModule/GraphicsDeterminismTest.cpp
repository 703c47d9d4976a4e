/*
 * Runs one scene twice from the same random seed and compares the two histories as text, so a
 * difference in one written digit fails the test. The run() method seeds the generator, has
 * build() fill the scene, then steps it and writes one line per step from the objects that build()
 * left in the fixture's members. Those members point into the scene of the current run, so they
 * are read before the scene is destroyed. The two peak counters carry over both runs and show at
 * the end that there was something to compare.
 */
#include "sceneManager/SceneTestSupport.h"

#include "core/EngineRandom.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/WaterGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {
// A scene of two flickering lights, a falling emitter box, a circle emitter with random speed and a
// moving water surface, traced step by step: everything that chance drives.
class GraphicsDeterminismTest : public SceneTest
{
protected:
    void build()
    {
        LightProperties light;
        light.size = 200;
        light.red = 0.9f;
        light.green = 0.6f;
        light.blue = 0.3f;
        light.flicker = 9;
        light.castsShadows = true;
        lights[0] = new LightAdd(light);
        addBox(-300, 100, 10, 10, 0)->addAddition(lights[0]);
        // The second light takes over every other property from the first; flicker alone differs.
        // The emitters below share their settings in the same way.
        light.flicker = 2;
        lights[1] = new LightAdd(light);
        addBox(300, 100, 10, 10, 0)->addAddition(lights[1]);

        ParticleProperties dust;
        dust.startSize = 5;
        dust.lifetime = 45;
        dust.startColor[0] = dust.startColor[3] = 1;
        dust.fadeTime = 20;
        dust.endSize = 15;
        dust.speed = 80;
        dust.acceleration[1] = -2;
        dust.spinRange = 3;
        dust.spread = 3.1415927f;
        dust.rate = 0.7f;
        emitters[0] = new ParticleEmiter(dust);
        addBox(0, 300, 20, 20, 1)->addAddition(emitters[0]);
        PhysicsObject* ball = PhysicsObject::makeCircleBody(-100, 400, 15, 0.3f, 0.5f, 1);
        auto* circle = new SceneObject(ball, boxDrawing(15, 15, ball), 0);
        SceneManager::getInstance()->addObject(circle);
        dust.rate = 1.5f;
        emitters[1] = new ParticleEmiter(dust);
        emitters[1]->randomSpeed = true;
        circle->addAddition(emitters[1]);
        addBox(0, -50, 600, 20, 0);

        water = new WaterGraphics(-400, -300, 400, -100, -1, 0.5f, 1, 1, 0.2f, 0.3f, 0.8f, 0.7f);
        auto* pool = new SceneObject(nullptr, water, SceneObject::kKindBodyless);
        SceneManager::getInstance()->addObject(pool);
        // Stands in for the water addition: the waves step with their owner, and a body splashes in.
        pool->addAddition(new ProbeAddition(3, [this](ProbeAddition& probe, SceneObject*) {
            // The lambda captures the fixture and reads water when it runs, so it reaches the
            // surface of the current run.
            water->updateWaves();
            // Update counts 1, 51, 101 and so on make a splash, and the count is also its first
            // argument, so no two splashes of a run are the same.
            if (probe.updates % 50 == 1)
                water->splash(static_cast<float>(probe.updates), 40, 60);
        }));
    }

    // With ballast the second run's objects lie at other addresses, which must not matter.
    std::vector<std::string> run(int count, size_t ballast)
    {
        // Held until run() returns, so this memory stays taken while build() allocates the scene.
        std::vector<std::unique_ptr<LightAdd>> shifted;
        for (size_t i = 0; i < ballast; ++i)
            shifted.emplace_back(new LightAdd(LightProperties()));
        // Seeded after the ballast and before build(), so random numbers drawn while making the
        // ballast could not shift the sequence that the scene sees.
        seedEngineRandom(1);
        physicsModule->stepCount = 0;
        build();
        std::vector<std::string> trace;
        for (int step = 0; step < count; ++step)
        {
            steps(1);
            std::ostringstream line;
            // Nine significant digits tell any two floats apart. The default six would print both
            // 0.1f and the next float as 0.1, where nine give 0.100000001 and 0.100000009.
            line.precision(9);
            for (LightAdd* light : lights)
            {
                float r, g, b, a;
                light->getColor(r, g, b, a);
                line << r << ' ' << g << ' ' << b << ' ' << light->currentShadowOrigin[0] << ' '
                     << light->currentShadowOrigin[1] << " | ";
            }
            for (ParticleEmiter* emitter : {emitters[0], emitters[1], &water->spray})
            {
                line << emitter->particles.size() << ':';
                for (const Particle& p : emitter->particles)
                    line << ' ' << p.transform.getOrigin().x() << ',' << p.transform.getOrigin().y() << ','
                         << p.color[0] << ',' << p.size;
                line << " | ";
            }
            // Positions are stored as x, y pairs, so point k has its height at 2k + 1: index 1 for
            // point 0, index 5 for point 2.
            for (int k = 0; k < water->points(); ++k)
                line << water->polygon.positions[2 * k + 1] << ' ';
            // The generator's state exposes an extra or missing draw even in a step where no
            // traced value shows it.
            line << "| " << engineRandomState;
            mostParticles = std::max(mostParticles, emitters[0]->particles.size() + emitters[1]->particles.size());
            mostSpray = std::max(mostSpray, water->spray.particles.size());
            trace.push_back(line.str());
        }
        // The trace holds only text, so it outlives the scene; the next build() replaces the
        // pointers.
        SceneManager::destroy();
        return trace;
    }

    LightAdd* lights[2] = {};
    ParticleEmiter* emitters[2] = {};
    WaterGraphics* water = nullptr;
    size_t mostParticles = 0;
    size_t mostSpray = 0;
};
} // namespace

TEST_F(GraphicsDeterminismTest, TwoRunsOfTheSameSceneGiveTheSameTrace)
{
    const std::vector<std::string> first = run(240, 0);
    const std::vector<std::string> second = run(240, 7);
    // Checked first because the loop indexes both traces by the length of the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t step = 0; step < first.size(); ++step)
        ASSERT_EQ(first[step], second[step]) << "step " << step + 1;
    // The scene really moved: particles and spray were made and the lights changed.
    EXPECT_NE(first[10], first[11]);
    EXPECT_GT(mostParticles, 20u);
    EXPECT_GT(mostSpray, 0u);
}
