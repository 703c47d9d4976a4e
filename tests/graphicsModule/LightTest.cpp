/*
 * Steps a small scene and compares its lights and light readers with values worked out separately
 * in the tests. The light tests put a light on a box through addLight, advance the scene with
 * steps(), then look at the light's fields or the colour it reports. Order matters: the body and
 * serial number are bound in the first step, so they are checked after it. The flicker can be
 * predicted because its draws are seeded from the step count and that serial number, which lets
 * lcgValue repeat them. The record tests send text through the addition reader instead and check
 * what comes back or is refused.
 */
#include "sceneManager/SceneTestSupport.h"

#include "RecordCheck.h"

#include "core/EngineRandom.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/TextureManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace {
// The generator's formula written out independently of the engine's code.
int lcgValue(uint32_t seed)
{
    // The arithmetic is unsigned so that it wraps at 32 bits, and the mask keeps 15 bits, giving 0
    // to 32767. Seed 1 gives 16838; seed 2 gives 33676 after the shift and 908 after the mask.
    return static_cast<int>(((seed * 1103515245u + 12345u) >> 16) & 0x7fff);
}

LightProperties lightOf(float r, float g, float b, int flicker)
{
    LightProperties p;
    p.size = 100;
    p.red = r;
    p.green = g;
    p.blue = b;
    p.flicker = flicker;
    p.castsShadows = true;
    p.shadowOriginX = 3;
    p.shadowOriginY = -4;
    return p;
}

using recordCheck::savedAddition;

class LightTest : public SceneTest
{
protected:
    // A box holding the light, as the second object of the scene (its serial number is 2).
    LightAdd* addLight(const LightProperties& properties)
    {
        // This box takes the first serial number so that the holder gets the second. Tests that
        // expect identity 2 depend on the order of these two calls.
        addBox(-500, 0, 5, 5, 0);
        holder = addBox(0, 0, 10, 10, 0);
        // The returned pointer is for looking at the light: no test deletes it or uses it after
        // SceneManager::destroy().
        auto* light = new LightAdd(properties);
        holder->addAddition(light);
        return light;
    }

    static void colourOf(LightAdd& light, float rgba[4]) { light.getColor(rgba[0], rgba[1], rgba[2], rgba[3]); }

    SceneObject* holder = nullptr;
};
} // namespace

TEST_F(LightTest, SeededDrawsLeaveTheSharedGeneratorAloneUnlessTheSeedIsZero)
{
    // The largest seed makes the product wrap, and the expected draw is then 15929.
    for (uint32_t seed : {1u, 2u, 12345u, 0xffffffffu})
    {
        const uint32_t before = engineRandomState;
        EXPECT_EQ(seededRandom(seed), lcgValue(seed)) << "seed " << seed;
        EXPECT_EQ(engineRandomState, before) << "seed " << seed;
    }
    // With seed 0 the draw comes from the shared state, so the expected value is computed from the
    // state saved before the call, and the state must have moved on afterwards.
    const uint32_t before = engineRandomState;
    const int shared = seededRandom(0);
    EXPECT_EQ(shared, lcgValue(before));
    EXPECT_NE(engineRandomState, before);
}

TEST_F(LightTest, SteadyLightsKeepTheirColourAndIgnoreTheClock)
{
    // Flicker values below 2 count as steady. Half of 1 in whole numbers would be a period of 0,
    // which could not be used as a divisor.
    for (int flicker : {0, 1, -3})
    {
        SCOPED_TRACE(flicker);
        LightAdd* light = addLight(lightOf(0.8f, 1.7f, -0.5f, flicker));
        // The on field holds -1 until the first update and 1 from then on.
        EXPECT_EQ(light->on, -1);
        steps(10);
        EXPECT_EQ(light->on, 1);
        float c[4];
        colourOf(*light, c);
        // Out-of-range colours stay as built: only a flickering light clamps.
        EXPECT_FLOAT_EQ(c[0], 0.8f);
        EXPECT_FLOAT_EQ(c[1], 1.7f);
        EXPECT_FLOAT_EQ(c[2], -0.5f);
        EXPECT_EQ(c[3], 0.0f);
        EXPECT_EQ(light->intensity, 1.0f);
        EXPECT_EQ(light->currentShadowOrigin[0], 3.0f);
        EXPECT_EQ(light->currentShadowOrigin[1], -4.0f);
        // Clears the scene so that the next pass does not add its boxes to this one.
        SceneManager::destroy();
    }
}

TEST_F(LightTest, FirstUpdateBindsTheBodyAndTheHolderStopsCastingShadows)
{
    LightAdd* light = addLight(lightOf(1, 1, 1, 0));
    auto* holderDrawing = static_cast<GraphicsObjecte*>(holder->graphics);
    EXPECT_EQ(holderDrawing->castsShadow, 1);
    EXPECT_EQ(light->body, nullptr);
    steps(1);
    EXPECT_EQ(holderDrawing->castsShadow, 0);
    EXPECT_EQ(light->body, holder->physics);
    EXPECT_EQ(light->identity, 2u);
    // The phase is 1 only for the largest draw.
    EXPECT_EQ(light->phase, lcgValue(2) == 32767 ? 1 : 0);
}

TEST_F(LightTest, FlickerCrossfadesBetweenSeededIntensitiesOverEachPeriod)
{
    // The period is half the flicker in whole numbers, so 2 and 3 both give 1 and 9 gives 4. With
    // period 1 a new intensity is drawn in each step.
    struct Case
    {
        int flicker;
        int period;
    };
    const Case cases[] = {{2, 1}, {3, 1}, {4, 2}, {9, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flicker " << c.flicker);
        const float base[3] = {0.9f, 0.5f, 0.2f};
        LightAdd* light = addLight(lightOf(base[0], base[1], base[2], c.flicker));
        // The first step stays outside the loop. It binds the identity used below, and its draw
        // can be seeded with 0, which would take the value from the shared generator instead of
        // the formula.
        steps(1);
        for (int step = 0; step < 40; ++step)
        {
            // The count is read before stepping, because the coming update draws from the count as
            // it stands now.
            const int t = physicsModule->stepCount + light->phase;
            const int k = t % c.period;
            const float before = light->intensity;
            steps(1);
            if (k == 0)
            {
                // A new intensity from the step count and the holder's serial number; the old one is kept.
                const int b = lcgValue(static_cast<uint32_t>(lcgValue(static_cast<uint32_t>(t))) + light->identity);
                // For t = 1 and identity 2 the inner draw is 16838, the outer seed 16840 and b
                // 15575, so the intensity is about 0.975. The range of b keeps it between 0.5 and
                // 1.5.
                EXPECT_FLOAT_EQ(light->intensity, b / 32767.0f + 0.5f);
                EXPECT_EQ(light->previousIntensity, before);
            }
            else
                EXPECT_EQ(light->intensity, before);
            EXPECT_GE(light->intensity, 0.5f);
            EXPECT_LE(light->intensity, 1.5f);
            // The share of the new intensity grows through the period. With period 4 and k = 1 the
            // colour is a quarter new and three quarters old; at k = 0 it is still wholly the old
            // one.
            const float u = static_cast<float>(k) / c.period;
            float colour[4];
            colourOf(*light, colour);
            for (int i = 0; i < 3; ++i)
            {
                const float expected = u * base[i] * light->intensity + (1 - u) * base[i] * light->previousIntensity;
                // The clamp does matter here: red 0.9 at intensity 1.5 would be 1.35 and must be
                // reported as 1.
                EXPECT_NEAR(colour[i], std::clamp(expected, 0.0f, 1.0f), 1e-6) << "step " << step << " channel " << i;
            }
            // The shadow origin wanders within 2 units of the configured point.
            EXPECT_LE(std::fabs(light->currentShadowOrigin[0] - 3), 2.0f);
            EXPECT_LE(std::fabs(light->currentShadowOrigin[1] + 4), 2.0f);
        }
        SceneManager::destroy();
    }
}

TEST_F(LightTest, FlickerFourAlternatesBetweenThePreviousIntensityAndTheMidpoint)
{
    LightAdd* light = addLight(lightOf(0.5f, 0.5f, 0.5f, 4));
    steps(1);
    int seen[2] = {0, 0};
    for (int step = 0; step < 20; ++step)
    {
        // Period 2 leaves two states: k = 0 shows the previous intensity alone and k = 1 the mean
        // of both. The base of 0.5 keeps the result at 0.75 or less, so clamping cannot hide a
        // wrong blend.
        const int k = (physicsModule->stepCount + light->phase) % 2;
        steps(1);
        float c[4];
        colourOf(*light, c);
        const float expected =
            k == 0 ? 0.5f * light->previousIntensity : 0.5f * (light->previousIntensity + light->intensity) / 2;
        EXPECT_FLOAT_EQ(c[0], expected) << "step " << step;
        ++seen[k];
    }
    EXPECT_EQ(seen[0], 10);
    EXPECT_EQ(seen[1], 10);
}

TEST_F(LightTest, TheSharedGeneratorMovesOnlyWhenTheSeedWrapsToZero)
{
    // Step 0 with phase 0 seeds the draw with 0: the only flicker draw from the shared state.
    LightAdd* light = addLight(lightOf(1, 1, 1, 2));
    uint32_t before = engineRandomState;
    steps(1);
    ASSERT_EQ(light->phase, 0);
    // The state must have moved by exactly one draw. It keeps all 32 bits, not the 15 that a draw
    // returns.
    EXPECT_EQ(engineRandomState, before * 1103515245u + 12345u);
    before = engineRandomState;
    steps(30);
    EXPECT_EQ(engineRandomState, before);
}

TEST_F(LightTest, AStoppedSimulationFreezesTheFlicker)
{
    LightAdd* light = addLight(lightOf(1, 1, 1, 2));
    steps(3);
    simulationEnabled = false;
    float before[4];
    colourOf(*light, before);
    steps(10);
    float after[4];
    colourOf(*light, after);
    // Vectors are compared because == on the arrays themselves would compare addresses.
    EXPECT_EQ(std::vector<float>(before, before + 4), std::vector<float>(after, after + 4));
}

TEST_F(LightTest, SetPropertiesRebuildsTheSquareAtTheBodyOriginAndKeepsTheFlicker)
{
    LightProperties p = lightOf(0.2f, 0.3f, 0.4f, 6);
    p.polygonOffsetX = 50;
    p.polygonOffsetY = -20;
    LightAdd* light = addLight(p);
    // The offset square is culled where it is.
    EXPECT_EQ(light->localBoundsBox[0], -50.0f);
    EXPECT_EQ(light->localBoundsBox[1], -120.0f);
    EXPECT_EQ(light->localBoundsBox[2], 150.0f);
    EXPECT_EQ(light->localBoundsBox[3], 80.0f);
    steps(5);
    const float intensity = light->intensity;
    const float origin[2] = {light->currentShadowOrigin[0], light->currentShadowOrigin[1]};

    // Only the size and red are changed in the copy. The new square is still expected around 0,
    // from -40 to 40, and not around the offset given at construction.
    LightProperties changed = light->properties;
    changed.size = 40;
    changed.red = 1;
    light->setProperties(changed);
    EXPECT_EQ(light->polygon.positions, (std::vector<float>{-40, -40, -40, 40, 40, 40, 40, -40}));
    EXPECT_EQ(light->localBoundsBox[0], -40.0f);
    EXPECT_EQ(light->localBoundsBox[3], 40.0f);
    float c[4];
    colourOf(*light, c);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[3], 0.0f);
    EXPECT_EQ(light->intensity, intensity);
    EXPECT_EQ(light->currentShadowOrigin[0], origin[0]);
    EXPECT_EQ(light->currentShadowOrigin[1], origin[1]);
    EXPECT_EQ(light->on, 1);
    // The texture is fitted to the square: its corners sample the edge texels' centres.
    EXPECT_FLOAT_EQ(light->polygon.texcoords[0], 0.5f);
}

TEST_F(LightTest, RecordsReadBackAsWrittenAndUnknownTexturesAreKeptAsUnknown)
{
    // The name light1.tga must be known to the manager before the records are read. Otherwise it
    // would become texture -1 and be written back as unknown, as nosuch.tga is below.
    TextureManager::Record record;
    record.width = record.height = 64;
    record.glName = 0;
    record.fileName = "light1.tga";
    TextureManager::getInstance()->records.push_back(record);

    const std::string texts[] = {
        "16 100 0.8 0.5 0 4 1 3 -4 0 0 light1.tga ",
        "16 2.5 1 1 1 0 0 0 0 12.5 -7 unknown ",
        "23 ",
    };
    for (const std::string& text : texts)
        recordCheck::expectAdditionRoundTrip(text);
    std::istringstream missing("16 1 1 1 1 0 0 0 0 0 0 nosuch.tga ");
    std::unique_ptr<So_Addition> light(So_Addition::read(missing));
    EXPECT_EQ(static_cast<LightAdd*>(light.get())->properties.texture, -1);
    EXPECT_EQ(savedAddition(*light), "16 1 1 1 1 0 0 0 0 0 0 unknown ");

    std::istringstream reader("23 ");
    std::unique_ptr<So_Addition> loaded(So_Addition::read(reader));
    EXPECT_FALSE(static_cast<LightReaderAdd*>(loaded.get())->bound);
}

TEST_F(LightTest, BrokenLightRecordsAreCorrupt)
{
    // After the leading 16 come the size, three colour values, the flicker, the shadow flag, two
    // pairs of numbers and the texture name.
    const std::string whole = "16 100 0.8 0.5 0 4 1 3 -4 0 0 light1.tga ";
    // The name starts at index 30, so the cuts run from an empty string to 29 characters, which
    // holds all the numbers but no name.
    std::vector<std::string> cases;
    // Every cut before the texture name (a cut inside the name still reads as a name).
    for (size_t cut = 0; cut < whole.find("light1"); ++cut)
        cases.push_back(whole.substr(0, cut));
    cases.push_back("16 100 0.8 0.5 0 4 2 3 -4 0 0 light1.tga ");   // shadow flag 2
    cases.push_back("16 nan 0.8 0.5 0 4 1 3 -4 0 0 light1.tga ");   // size
    cases.push_back("16 100 0.8 0.5 0 4.5 1 3 -4 0 0 light1.tga "); // flicker is whole
    cases.push_back("16 100 0.8 0.5 0 4 1 3 -4 0 inf light1.tga ");
    for (const std::string& text : cases)
        recordCheck::expectCorruptAddition(text);
}

TEST_F(LightTest, ReadersBindOnTheirOwnersUpdateAndTakeInjectedLight)
{
    SceneObject* owner = addBox(30, 40, 5, 5, 0);
    auto* reader = new LightReaderAdd();
    owner->addAddition(reader);
    EXPECT_FALSE(reader->bound);
    EXPECT_EQ(reader->red + reader->green + reader->blue, 0);
    steps(1);
    // The first step also copies the owner's position into the reader.
    EXPECT_TRUE(reader->bound);
    EXPECT_EQ(reader->owner, owner);
    EXPECT_EQ(reader->positionX, 30.0f);
    EXPECT_EQ(reader->positionY, 40.0f);
    // What the graphics module stores each frame, injected as a scene test without a window does.
    reader->storeLight(10, 20, 30, true);
    EXPECT_EQ(reader->green, 20);
    EXPECT_TRUE(reader->inside);
    // The stored light is not part of the record, so a lit reader saves the same text as a fresh
    // one.
    EXPECT_EQ(savedAddition(*reader), "23 ");
}
