/*
 * Drives the water surfaces and the texture animation one call at a time and compares single
 * points, particles and counts of random draws. The water is a row of surface points ten units
 * apart: splash() pushes the velocities of the points near it and adds spray when strong enough,
 * and updateWaves() turns velocities into heights and steps the spray. Both draw from the one
 * engine random state, which the tests use to see whether a ripple or spray happened. The record
 * tests then read and write such graphics as text, and refuse damaged records.
 */
#include "sceneManager/SceneTestSupport.h"

#include "RecordCheck.h"
#include "core/EngineRandom.h"
#include "graphicsModule/StaticWaterGraphics.h"
#include "graphicsModule/TexcoordChanger.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "graphicsModule/TriangleMesh.h"
#include "graphicsModule/WaterGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
std::unique_ptr<WaterGraphics> waterOf(float left, float right, float surface = 0)
{
    return std::make_unique<WaterGraphics>(left, -100, right, surface, -1, 0.5f, 1, kTextureFitBounds, 0.2f, 0.3f, 0.8f,
                                           0.7f);
}

// Repeats the generator's own step, wrapping at 32 bits, so comparing the result with
// engineRandomState tells how many numbers were drawn. It has to match the engine's generator. A
// count of 0 returns the state as it was and stands for no draw at all.
uint32_t afterDraws(uint32_t state, int count)
{
    for (int i = 0; i < count; ++i)
        state = state * 1103515245u + 12345u;
    return state;
}

using WaterTest = SceneTest;
} // namespace

TEST_F(WaterTest, SurfacePointsAreTenUnitsApartWithoutTheRightEnd)
{
    struct Case
    {
        float left, right;
        int points;
    };
    // The count is the width divided by ten and rounded up, with nothing for an empty or reversed
    // extent: 100 gives points 0 to 90, and 100.5 adds one at 100.
    const Case cases[] = {{0, 95, 10}, {0, 100, 10}, {0, 100.5f, 11}, {0, 5, 1}, {0, 0, 0}, {5, -5, 0}, {-10, 10, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.left << " to " << c.right);
        StaticWaterGraphics still(c.left, -50, c.right, 20, -1, 0, 1, kTextureFitBounds, 1, 1, 1, 1);
        EXPECT_EQ(StaticWaterGraphics::pointCount(c.left, c.right), c.points);
        ASSERT_EQ(still.points(), c.points);
        // The bottom row stays in the texture coordinates only.
        EXPECT_EQ(still.polygon.texcoords.size(), 4u * c.points);
        for (int k = 0; k < c.points; ++k)
        {
            EXPECT_EQ(still.polygon.positions[2 * k], c.left + 10 * k);
            EXPECT_EQ(still.polygon.positions[2 * k + 1], 20.0f);
        }
        EXPECT_EQ(std::vector<float>(still.localBoundsBox, still.localBoundsBox + 4),
                  (std::vector<float>{c.left, -50, c.right, 20}));
        WaterGraphics moving(c.left, -50, c.right, 20, -1, 0, 1, kTextureFitBounds, 1, 1, 1, 1);
        EXPECT_EQ(moving.waveVelocity.size(), static_cast<size_t>(c.points));
        EXPECT_EQ(moving.localBoundsBox[3], 170.0f);
        // Narrow water takes its ripples and splashes without a wave step of its own.
        for (int step = 0; step < 40; ++step)
            moving.updateWaves();
        moving.splash(5, 30, 50);
    }
}

TEST_F(WaterTest, SplashesPushTheNearestPointsAndSprayOnlyFromStrengthTwenty)
{
    struct Case
    {
        float strength;
        size_t particles;
        int draws;
    };
    // Across 30 units from x 100: a row at 85, 95, 105 and 115, then one pair of side jets for every
    // started 20 of strength; three draws a particle either way (the row's two and the spin, or the
    // spin and the jets' two factors).
    const Case cases[] = {{19, 0, 0}, {-19.9f, 0, 0}, {20, 6, 18}, {-20, 6, 18}, {40, 8, 24}, {41, 10, 30}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength);
        auto water = waterOf(0, 200);
        const uint32_t before = engineRandomState;
        water->splash(100, 30, c.strength);
        EXPECT_EQ(water->spray.particles.size(), c.particles);
        EXPECT_EQ(engineRandomState, afterDraws(before, c.draws));
        // Point 10 lies at x 100, the middle of the splash. It takes the signed strength even
        // below 20, where no spray appears, while the spray goes by the size alone: -20 sprays
        // like 20.
        EXPECT_EQ(water->waveVelocity[10], c.strength);
    }
}

TEST_F(WaterTest, SplashIndicesRoundHalvesAwayFromZeroAndSkipTheOutside)
{
    struct Case
    {
        float x, width;
        std::vector<float> velocities; // of points 0 to 9, for strength 12
    };
    // A splash reaches two points past each end: 7.5 for the nearest neighbour and 5 for the next,
    // out of a strength of 12.
    const float near = 12 * 1.25f * 0.5f;
    const float far = 12 * 1.25f / 3;
    // An end becomes an index by x / 10: 45 gives 4.5 and so point 5, and -15 gives -2, whose
    // second neighbour is point 0. With width 20 around 40 the ends are 30 and 50, so points 3 to
    // 5 take the full strength. In the crossed case the ends are points 7 and 3, and point 5 gets
    // a share from both, so shares add up.
    const Case cases[] = {
        {45, 0, {0, 0, 0, far, near, 12, near, far, 0, 0}},
        {40, 20, {0, far, near, 12, 12, 12, near, far, 0, 0}},
        {5, 0, {near, 12, near, far, 0, 0, 0, 0, 0, 0}},
        {-15, 0, {far, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-45, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {95, 10, {0, 0, 0, 0, 0, 0, 0, far, near, 12}},
        // A negative width pushes nothing itself, only the neighbours of its crossed ends.
        {50, -40, {0, 0, 0, 0, near, 2 * far, near, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " width " << c.width);
        auto water = waterOf(0, 100);
        water->splash(c.x, c.width, 12);
        for (int k = 0; k < 10; ++k)
            EXPECT_FLOAT_EQ(water->waveVelocity[k], c.velocities[k]) << "point " << k;
    }
}

TEST_F(WaterTest, ADisturbedSurfaceIgnoresSplashes)
{
    auto water = waterOf(0, 200);
    water->meanDisturbance = 10.5f;
    const uint32_t before = engineRandomState;
    water->splash(100, 30, 80);
    EXPECT_EQ(engineRandomState, before);
    EXPECT_TRUE(water->spray.particles.empty());
    for (float v : water->waveVelocity)
        EXPECT_EQ(v, 0.0f);
    water->meanDisturbance = 10;
    water->splash(100, 30, 80);
    EXPECT_FALSE(water->spray.particles.empty());
}

TEST_F(WaterTest, WavesRippleEveryThirtyStepsAndSettle)
{
    auto water = waterOf(0, 300, 40);
    const int n = water->points();
    // A ripple is two draws and never sprays; the first comes in the first step.
    uint32_t before = engineRandomState;
    water->updateWaves();
    EXPECT_EQ(engineRandomState, afterDraws(before, 2));
    EXPECT_TRUE(water->spray.particles.empty());
    before = engineRandomState;
    // Ripples come when the step count is a multiple of 30, so the 29 steps after the first draw
    // nothing and the next one ripples.
    for (int step = 1; step < 30; ++step)
        water->updateWaves();
    EXPECT_EQ(engineRandomState, before);
    water->updateWaves();
    EXPECT_EQ(engineRandomState, afterDraws(before, 2));
    EXPECT_EQ(water->stepCount, 31);

    water->splash(150, 40, 300);
    const size_t sprayed = water->spray.particles.size();
    EXPECT_GT(sprayed, 0u);
    auto height = [&](int k) { return water->polygon.positions[2 * k + 1]; };
    auto swing = [&] {
        float most = 0;
        for (int k = 0; k < n; ++k)
            most = std::max(most, std::fabs(height(k) - 40));
        return most;
    };
    for (int step = 0; step < 20; ++step)
        water->updateWaves();
    const float early = swing();
    EXPECT_GT(early, 5.0f);
    // The outermost points have no motion of their own and copy the height of their inner
    // neighbour.
    EXPECT_EQ(height(0), height(1));
    EXPECT_EQ(height(n - 1), height(n - 2));
    // Ripples go on during these 1500 steps, fifty of them, so the surface is not expected to lie
    // flat; the swing is compared with half the early one.
    for (int step = 0; step < 1500; ++step)
        water->updateWaves();
    EXPECT_LT(swing(), early / 2);
    // The spray is stepped with the waves and has run out its lives.
    EXPECT_TRUE(water->spray.particles.empty());
    EXPECT_GE(water->meanDisturbance, 0.0f);
}

TEST_F(WaterTest, SprayStartsAtTheSurfaceOfTheWaterBody)
{
    PhysicsObject* body = PhysicsObject::makeBoxBody(1000, 500, 10, 10, 0, 0.5f, 0);
    auto water = waterOf(0, 200, 30);
    water->setPhysicsObject(body);
    water->splash(100, 20, 20);
    // The body at (1000, 500) shifts the local surface: the first drop starts at the left end,
    // 1000 + 90, and at 500 + 30. Three drops along the splash and two jets make five particles,
    // the last one a jet at the right end, 1000 + 110.
    ASSERT_EQ(water->spray.particles.size(), 5u);
    const Particle& first = water->spray.particles.front();
    EXPECT_EQ(first.transform.getOrigin().x(), 1090.0f);
    EXPECT_EQ(first.transform.getOrigin().y(), 530.0f);
    const Particle& jet = water->spray.particles.back();
    EXPECT_EQ(jet.transform.getOrigin().x(), 1110.0f);
    EXPECT_EQ(jet.life, 100.0f);
    EXPECT_EQ(jet.size, 10.0f);
    // The water outlives the body in this scope, so it is detached before the body is deleted.
    water->setPhysicsObject(nullptr);
    delete body;
}

TEST_F(WaterTest, TextureAnimationStepsThroughTheSheetAndRestartsOnTheSeventeenthAdvance)
{
    auto* sprite = new TransformGraphicsObject(makeRectPolygon(8, 8, -1, 0, 1, kTextureFitBounds, 1, 1, 1, 1), 0, 0);
    auto* animation = new TexcoordChanger(4, 0.25f, 0.25f, false, 4, 0, 1);
    sprite->polygon.modifiers.push_back(animation);
    auto u = [&] { return sprite->polygon.texcoords[0]; };
    auto v = [&] { return sprite->polygon.texcoords[1]; };
    for (int advance = 1; advance <= 16; ++advance)
    {
        animation->apply(*sprite);
        EXPECT_FLOAT_EQ(u(), 0.25f * advance) << "advance " << advance;
        EXPECT_FLOAT_EQ(v(), -0.25f * (advance / 4)) << "advance " << advance;
    }
    animation->apply(*sprite);
    // After sixteen advances u is 4 and v is -1. The restart goes back one sheet width before
    // stepping, 4 - 1 + 0.25 = 3.25, and v returns to 0.
    EXPECT_FLOAT_EQ(u(), 3.25f);
    EXPECT_FLOAT_EQ(v(), 0.0f);
    EXPECT_EQ(animation->frame, 2u);

    // Paced by the physics step count: an advance at most every interval steps.
    animation->interval = 3;
    physicsModule->stepCount = 100;
    // An advance at step 100 starts the wait, so 101 and 102 change nothing and 103 is the first
    // to move again.
    animation->apply(*sprite);
    const float paced = u();
    for (int t : {101, 102})
    {
        physicsModule->stepCount = t;
        animation->apply(*sprite);
        EXPECT_EQ(u(), paced) << "step " << t;
    }
    physicsModule->stepCount = 103;
    animation->apply(*sprite);
    EXPECT_FLOAT_EQ(u(), paced + 0.25f);
    delete sprite;
}

TEST_F(WaterTest, AFinishedOnceOnlyAnimationHidesGraphicsItsSceneObjectOwns)
{
    SceneObject* owner = addBox(0, 0, 5, 5, 0);
    auto* drawing = static_cast<GraphicsObjecte*>(owner->graphics);
    auto* animation = new TexcoordChanger(1, 0.5f, 0.5f, true, 2, 0, 1);
    drawing->polygon.modifiers.push_back(animation);
    // One row of two columns is used up after two advances; the third finishes the animation.
    // Alpha drops to 0 and the shadow goes, while the object stays in the scene and its owner
    // still holds the graphics.
    for (int advance = 0; advance < 3; ++advance)
        animation->apply(*drawing);
    EXPECT_EQ(drawing->polygon.colors[3], 0.0f);
    EXPECT_EQ(drawing->polygon.colors[15], 0.0f);
    EXPECT_EQ(drawing->polygon.colors[0], 1.0f);
    EXPECT_EQ(drawing->castsShadow, 0);
    EXPECT_TRUE(SceneManager::getInstance()->hasObject(owner));
}

TEST_F(WaterTest, WaterMeshAndAnimationRecordsReadBackAsWritten)
{
    const std::string animation = "0 4 0.25 0.25 0 4 2 1 ";
    // Water records give extent, surface, colour, texture mode, texture name and depth, then the
    // number of modifiers and their records. The mesh, kind 4, begins with its count of position
    // entries, two to a vertex, so 6 stands for three vertices of eight numbers each.
    const std::string records[] = {
        "6 0 -50 95 0 0.2 0.3 0.8 0.7 1 unknown 1 0.5 0 ",
        "5 -20 -80 300 10 0.1 0.2 0.9 0.6 0 unknown 0.5 -0.5 1 " + animation,
        "5 0 -10 20 0 1 1 1 1 2 unknown 1 0 2 " + animation + "0 1 -0.5 0 1 1 0 7 ",
        "4 6 0 0 1 0 0 1 0 0 10 0 0 1 0 1 1 0 0 10 0 0 1 1 0 1 unknown 1 0.5 1 " + animation,
    };
    for (const std::string& text : records)
        recordCheck::expectGraphicsRoundTrip(text);

    std::istringstream in(records[1]);
    std::unique_ptr<GraphicsObject> read(GraphicsRecordFactory::readRecord(in));
    auto* water = dynamic_cast<WaterGraphics*>(read.get());
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->points(), 32);
    EXPECT_EQ(water->surfaceY, 10.0f);
    EXPECT_EQ(water->getDepth(), -0.5f);
    EXPECT_EQ(water->polygon.textureMode, 0);
    ASSERT_EQ(water->polygon.modifiers.size(), 1u);
    auto* changer = static_cast<TexcoordChanger*>(water->polygon.modifiers[0]);
    EXPECT_EQ(changer->columns, 4u);
    EXPECT_EQ(changer->interval, 2u);
    EXPECT_EQ(changer->last, 0);
}

TEST_F(WaterTest, BrokenWaterAndAnimationRecordsAreCorrupt)
{
    const std::string whole = "5 -20 -80 300 10 0.1 0.2 0.9 0.6 0 unknown 0.5 -0.5 1 0 4 0.25 0.25 0 4 2 1 ";
    std::vector<std::string> cases;
    // Each cut keeps the blank after a whole field, so the record ends between fields and not
    // inside a number; the final blank is left out because it would give back the complete record.
    for (size_t cut = 0; cut + 1 < whole.size(); ++cut)
        if (whole[cut] == ' ')
            cases.push_back(whole.substr(0, cut + 1));
    const std::string head = "6 0 -50 95 0 0.2 0.3 0.8 0.7 ";
    cases.push_back("6 0 -50 2e6 0 0.2 0.3 0.8 0.7 1 unknown 1 0.5 0 "); // wider than any water
    cases.push_back(head + "3 unknown 1 0.5 0 ");                        // no such texture mode
    cases.push_back(head + "1 unknown 1 0.5 1 9 4 0.25 0.25 0 4 2 1 ");  // no such modifier
    cases.push_back(head + "1 unknown 1 0.5 1 0 4 0.25 0.25 0 0 2 1 ");  // a row of no columns
    cases.push_back(head + "1 unknown 1 0.5 1 0 -4 0.25 0.25 0 4 2 1 "); // negative rows
    cases.push_back(head + "1 unknown 1 0.5 1 0 4 0.25 0.25 2 4 2 1 ");  // once is 0 or 1
    cases.push_back(head + "1 unknown 1 0.5 1 0 4 0.25 0.25 0 4 2 5000000000 ");
    cases.push_back(head + "1 unknown 1 0.5 4000000000 0 4 0.25 0.25 0 4 2 1 ");
    cases.push_back("4 3 0 0 1 1 1 1 0 0 unknown 1 0 0 "); // odd position entries
    for (const std::string& text : cases)
        recordCheck::expectCorruptGraphics(text);
}

TEST_F(WaterTest, OneWaveStepByHand)
{
    // Five points at rest height 0: the two inner ends first, each from its two neighbours and the
    // rest height; then the middle from four neighbours, two of which already moved this step; the
    // mean disturbance keeps its old value, adds the middle's and is divided by all five points.
    ASSERT_FLOAT_EQ(ParticleEmiter::stepSeconds(), 1.0f / 60);
    auto water = waterOf(0, 50);
    ASSERT_EQ(water->points(), 5);
    const float start[5] = {0, 3, 6, 0, 1};
    for (int k = 0; k < 5; ++k)
        water->polygon.positions[2 * k + 1] = start[k];
    water->meanDisturbance = 2;
    water->stepCount = 1; // no ripple in this step
    water->updateWaves();
    const float heights[5] = {2.9834833f, 2.9834833f, 5.9141861f, 0.0385389f, 0.0385389f};
    // Each moving point's velocity is 0.991 times the gap between its height and the mean of its
    // neighbours and the rest height. Point 1: (0 + 6 + 0) / 3 - 3 = -1, so -0.991. The middle: (0
    // + 2.98348 + 0.03854 + 1 + 0) / 5 - 6 = -5.1956, so -5.1488. The height then moves by
    // velocity / 60.
    const float velocities[5] = {0, -0.991f, -5.1488352f, 2.3123333f, 0};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(water->polygon.positions[2 * k + 1], heights[k], 1e-5f) << "point " << k;
        EXPECT_NEAR(water->waveVelocity[k], velocities[k], 1e-5f) << "point " << k;
    }
    EXPECT_NEAR(water->meanDisturbance, 1.5828372f, 1e-5f);

    // The same step from a larger old disturbance: (40 + 5.914) / 5 still takes splashes, while
    // (48 + 5.914) / 5 is above 10 and does not.
    struct Case
    {
        float before;
        bool splashes;
    };
    for (const Case& c : {Case{40, true}, Case{48, false}})
    {
        SCOPED_TRACE(testing::Message() << "disturbance before " << c.before);
        auto again = waterOf(0, 50);
        for (int k = 0; k < 5; ++k)
            again->polygon.positions[2 * k + 1] = start[k];
        again->meanDisturbance = c.before;
        again->stepCount = 1;
        again->updateWaves();
        const float middle = again->waveVelocity[2];
        again->splash(20, 0, 5);
        EXPECT_EQ(again->waveVelocity[2] != middle, c.splashes);
    }
}
