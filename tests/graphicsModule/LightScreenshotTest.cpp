#include "TestGlWindow.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsRecords.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TexcoordChanger.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "graphicsModule/WaterGraphics.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace {
// The window pixel of a world point, with the first camera (0, 0, zoom 1) in a 1280 by 800 window.
int pixelX(float worldX)
{
    return static_cast<int>(worldX + 640);
}
int pixelY(float worldY)
{
    return static_cast<int>(worldY + 400);
}

struct Rgb
{
    int r, g, b;
};

// A real graphics module on the test window with a scene stepped by hand.
class LightScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openTestWindow()) << "no window: graphics tests need a display (run them under xvfb-run)";
        Engine::destroy();
        if (GraphicsModule::exists())
            delete GraphicsModule::getInstance();
        TestEnvironment::reset(kDefaultConfigText);
        dataPath = shippedDataPath();
        module = GraphicsModule::getInstance();
        Engine::getInstance()->addModule(module);
        module->beforeSwap = [this] { shot = Screenshot::capture(); };
        PhysicsModule::getInstance();
        registerGraphicsRecords();
        module->fullScreenOverlay->setColor(0, 0, 0, 0);
        module->setSceneFadeColor(0, 0, 0, 0);
        setAmbient(0.2f);
    }

    void TearDown() override
    {
        SceneManager::destroy();
        PhysicsModule::destroy();
        Engine::destroy();
        dataPath.clear();
    }

    void setAmbient(float value)
    {
        for (int i = 0; i < 3; ++i)
            module->ambient[i] = module->ambientTarget[i] = value;
    }

    // A white floor over the whole screen that casts no shadow.
    void addFloor()
    {
        auto* floor =
            new TransformGraphicsObject(makeRectPolygon(700, 450, -1, 0, 1, kTextureFitBounds, 1, 1, 1, 1), 0, 0);
        floor->setCastsShadow(0);
        module->addObject(floor);
    }

    static SceneObject* addBox(float x, float y, float half, float depth, int textureId = -1)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, half, half, 0, 0.5f, 0);
        auto* drawing = new PhysicsGraphicsObject(
            makeRectPolygon(half, half, textureId, depth, 1, kTextureTileWorld, 1, 1, 1, 1), body);
        drawing->updateTexcoords();
        auto* object = new SceneObject(body, drawing, 0);
        SceneManager::getInstance()->addObject(object);
        return object;
    }

    static LightProperties lampOf(float size, float r, float g, float b, int flicker, bool shadows, int texture = -1)
    {
        LightProperties p;
        p.size = size;
        p.red = r;
        p.green = g;
        p.blue = b;
        p.flicker = flicker;
        p.castsShadows = shadows;
        p.texture = texture;
        return p;
    }

    LightAdd* addLamp(float x, float y, const LightProperties& properties)
    {
        SceneObject* holder = addBox(x, y, 6, 0.5f);
        auto* light = new LightAdd(properties);
        holder->addAddition(light);
        return light;
    }

    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physicsModule->update();
    }

    void frame()
    {
        shot = Screenshot();
        while (glGetError() != GL_NO_ERROR)
        {
        }
        module->update();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame left an OpenGL error";
        ASSERT_EQ(shot.width, windowWidth);
        ASSERT_TRUE(shot.hasLight()) << "an all-black picture";
    }

    // A frame as the whole-window light-map quad draws it, then the same frame as the renderer
    // draws it with all its texture units (left in `shot`): the quad's picture is returned.
    Screenshot frameByTheQuadThenAsDrawn()
    {
        const int units = module->textureUnits;
        module->textureUnits = 1;
        frame();
        const Screenshot quad = shot;
        module->textureUnits = units;
        frame();
        return quad;
    }

    Rgb at(float x, float y) const
    {
        return {shot.at(pixelX(x), pixelY(y), 0), shot.at(pixelX(x), pixelY(y), 1), shot.at(pixelX(x), pixelY(y), 2)};
    }

    void expectPixel(float x, float y, Rgb expected, const char* what) const
    {
        const Rgb got = at(x, y);
        SCOPED_TRACE(testing::Message() << what << " at " << x << ", " << y);
        EXPECT_NEAR(got.r, expected.r, 3);
        EXPECT_NEAR(got.g, expected.g, 3);
        EXPECT_NEAR(got.b, expected.b, 3);
    }

    GraphicsModule* module = nullptr;
    Screenshot shot;
};

const Rgb kLit = {255, 179, 51};
const Rgb kAmbient = {51, 51, 51};
} // namespace

TEST_F(LightScreenshotTest, AShadowedLightTurnsBoxesIntoSilhouettesAndGoesOutWhenSwitchedOff)
{
    addFloor();
    LightAdd* light = addLamp(-250, 0, lampOf(450, 0.8f, 0.5f, 0, 0, true));
    for (float y : {-200.0f, 0.0f, 200.0f})
        addBox(-50, y, 30, 0.5f);
    // Nothing is drawn before the light's first update.
    frame();
    expectPixel(-400, 0, kAmbient, "before the first update");
    steps(1);
    frame();
    shot.save("lights_shadowed");
    expectPixel(-400, 0, kLit, "lit floor");
    expectPixel(-200, 300, kLit, "lit floor above the lamp");
    expectPixel(-50, -100, kLit, "between the boxes");
    expectPixel(-50, 0, kAmbient, "a box, a dark silhouette against the light");
    expectPixel(50, 0, kAmbient, "behind the middle box");
    expectPixel(150, -10, kAmbient, "further behind it");
    expectPixel(50, 300, kAmbient, "behind the upper box");
    expectPixel(100, 80, kLit, "between the shadows of two boxes");
    expectPixel(-250, 0, kLit, "the lamp's own box casts nothing");
    expectPixel(150, -150, kLit, "lit floor past the boxes");
    expectPixel(300, 0, kAmbient, "beyond the light's square");

    light->on = 0;
    frame();
    shot.save("lights_switched_off");
    for (float x : {-400.0f, -200.0f, 0.0f, 250.0f})
        expectPixel(x, 150, kAmbient, "with the light off");
}

// In the dark, a shadowed lamp above a box: wound counter-clockwise the box is lit on its top and casts
// its shadow below it; wound as a rectangle is made (clockwise) it stands in its own shadow.
TEST_F(LightScreenshotTest, ABodyWoundCounterClockwiseIsLitOnTheSideFacingTheLamp)
{
    for (bool wound : {true, false})
    {
        SCOPED_TRACE(wound ? "counter-clockwise" : "clockwise");
        SceneManager::destroy();
        setAmbient(0);
        addFloor();
        addLamp(0, 150, lampOf(500, 1, 1, 1, 0, true));
        SceneObject* box = addBox(0, 0, 20, 0);
        auto* drawing = static_cast<GraphicsObjecte*>(box->graphics);
        if (wound)
            windCounterClockwise(drawing->polygon);
        steps(2);
        frame();
        if (wound)
            EXPECT_GT(at(0, 15).r, 150) << "the box's top under the lamp";
        else
            EXPECT_LT(at(0, 15).r, 10) << "a clockwise box covers itself with its shadow";
        EXPECT_LT(at(0, -60).r, 10) << "the floor behind the box";
        EXPECT_GT(at(-150, -60).r, 100) << "the floor beside the shadow";
    }
}

TEST(PolygonWinding, ClockwiseOutlinesTurnAndKeepTheirFirstVertex)
{
    PolygonData box = makeRectPolygon(2, 1, -1, 0, 1, kTextureTileWorld, 1, 0, 0, 1);
    box.colors[4] = 0.5f; // the second vertex's red marks where it goes
    windCounterClockwise(box);
    EXPECT_EQ(box.positions, (std::vector<float>{-2, -1, 2, -1, 2, 1, -2, 1}));
    EXPECT_EQ(box.colors[12], 0.5f) << "the colours follow their vertices";
    const PolygonData turned = box;
    windCounterClockwise(box);
    EXPECT_EQ(box.positions, turned.positions) << "a counter-clockwise outline stays";
    PolygonData circle = makeCirclePolygon(30, -1, 0, 1, kTextureTileWorld, 1, 1, 1, 1);
    windCounterClockwise(circle);
    EXPECT_EQ(circle.positions[0], 0);
    EXPECT_LT(circle.positions[2], 0) << "the second point lies left of the top";
}

TEST_F(LightScreenshotTest, OddFlickerAddsTheGlowOverTheLitBand)
{
    addFloor();
    LightAdd* light = addLamp(0, 0, lampOf(200, 0.4f, 0.2f, 0, 0, false));
    steps(1);
    struct Case
    {
        int flicker;
        int on;
        Rgb expected;
    };
    // The glow adds the light's colour once more: 0.2 + 0.4 lit, then + 0.4 again.
    const Case cases[] = {
        {0, 1, {153, 102, 51}},
        {1, 1, {255, 153, 51}},
        {1, 0, {51, 51, 51}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flicker " << c.flicker << " on " << c.on);
        light->properties.flicker = c.flicker;
        light->on = c.on;
        frame();
        expectPixel(100, 100, c.expected, "under the lamp");
        expectPixel(300, 100, kAmbient, "off the lamp");
    }
}

TEST_F(LightScreenshotTest, ReadersOffTheLightMapReadTheAmbientColour)
{
    addFloor();
    addLamp(0, 0, lampOf(300, 0.8f, 0.5f, 0, 0, false));
    auto* inLight = new LightReaderAdd();
    addBox(100, 50, 5, 0.5f)->addAddition(inLight);
    auto* farAway = new LightReaderAdd();
    addBox(5000, 0, 5, 0.5f)->addAddition(farAway);
    auto* unbound = new LightReaderAdd();
    steps(1);
    frame();
    EXPECT_TRUE(inLight->inside);
    EXPECT_EQ(inLight->red, 255);
    EXPECT_NEAR(inLight->green, 178, 1);
    EXPECT_EQ(inLight->blue, 51);
    EXPECT_FALSE(farAway->inside);
    EXPECT_EQ(farAway->red, 51);
    EXPECT_EQ(farAway->green, 51);
    EXPECT_EQ(farAway->blue, 51);
    EXPECT_EQ(unbound->red + unbound->green + unbound->blue, 0);
    delete unbound;
    EXPECT_EQ(module->lightReaders.size(), 2u);
}

TEST_F(LightScreenshotTest, ParticlesAndAWavingWaterSurfaceAreVisible)
{
    setAmbient(0.35f);
    // Additive particles ignore alpha: their texture must fade to black, as the glow texture does.
    const int particleTexture = TextureManager::getInstance()->getTextureId("particle14.tga");
    addLamp(0, 250,
            lampOf(700, 0.6f, 0.55f, 0.45f, 9, false, TextureManager::getInstance()->getTextureId("light1.tga")));

    ParticleProperties sparks;
    sparks.startSize = 14;
    sparks.depth = 2;
    sparks.texture = particleTexture;
    sparks.lifetime = 80;
    sparks.startColor[0] = 1;
    sparks.startColor[1] = 0.8f;
    sparks.startColor[2] = 0.3f;
    sparks.startColor[3] = 1;
    sparks.fadeTime = 60;
    sparks.endSize = 4;
    sparks.endColor[0] = 0.6f;
    sparks.speed = 160;
    sparks.acceleration[1] = -1.5f;
    sparks.spinRange = 3;
    sparks.spread = 0.6f;
    sparks.rate = 1.5f;
    sparks.additive = 1;
    SceneObject* fountain = addBox(-350, 0, 25, 0.5f);
    fountain->addAddition(new ParticleEmiter(sparks));

    auto* water = new WaterGraphics(-100, -390, 600, -150, TextureManager::getInstance()->getTextureId("water.tga"),
                                    0.5f, 1, kTextureTileWorld, 0.3f, 0.5f, 1, 0.85f);
    module->addObject(water);
    water->splash(250, 60, 90);
    water->splash(450, 20, 60);
    for (int step = 0; step < 40; ++step)
    {
        // Impact dust from the graphics module's own burst emitter, still young when the frame is drawn.
        if (step == 30)
            module->emitDust(btVector3(-100, -120, 0), 12);
        steps(1);
        water->updateWaves();
    }
    frame();
    shot.save("lights_particles_water");

    // Sparks rise from the fountain box, bright against the dark.
    int bright = 0;
    for (int y = pixelY(40); y < pixelY(350); y += 2)
        for (int x = pixelX(-450); x < pixelX(-250); x += 2)
            if (shot.at(x, y, 0) > 150 && shot.at(x, y, 0) > shot.at(x, y, 2) + 40)
                ++bright;
    EXPECT_GT(bright, 50) << "sparks above the fountain";

    // The surface is the top of the water-blue band in each column; the waves make it uneven.
    int highest = -1;
    int lowest = 1 << 20;
    for (float x = -90; x < 590; x += 10)
    {
        // Up from the bottom while the band lasts, so spray above the surface does not count.
        int top = -1;
        for (int y = pixelY(-380); y < pixelY(100) && shot.at(pixelX(x), y, 2) > shot.at(pixelX(x), y, 0) + 30; ++y)
            top = y;
        ASSERT_GE(top, 0) << "no water in column " << x;
        highest = std::max(highest, top);
        lowest = std::min(lowest, top);
    }
    EXPECT_GT(highest - lowest, 6) << "a flat surface";
    EXPECT_FALSE(water->spray.particles.empty());
}

TEST_F(LightScreenshotTest, AOnceOnlyAnimationRemovesAModuleOwnedObjectAtTheFrameEnd)
{
    setAmbient(1.0f);
    auto* sprite = new TransformGraphicsObject(makeRectPolygon(20, 20, -1, 0, 1, kTextureFitBounds, 1, 1, 1, 1), 0, 0);
    sprite->polygon.modifiers.push_back(new TexcoordChanger(1, 0.5f, 0.5f, true, 2, 0, 1));
    module->addObject(sprite);
    auto listed = [&] {
        return std::find(module->worldObjects.begin(), module->worldObjects.end(), sprite) !=
               module->worldObjects.end();
    };
    for (int advance = 1; advance <= 2; ++advance)
    {
        frame();
        EXPECT_TRUE(listed()) << "advance " << advance;
    }
    frame();
    EXPECT_FALSE(listed());
    EXPECT_TRUE(module->pendingRemovals.empty());
}

TEST_F(LightScreenshotTest, AFixtureMapOfLightsEmittersAndWaterSavesLoadsAndDraws)
{
    const int stone = TextureManager::getInstance()->getTextureId("stone.tga");
    addFloor();
    LightAdd* lamp = addLamp(
        -300, 150, lampOf(500, 0.9f, 0.7f, 0.4f, 7, true, TextureManager::getInstance()->getTextureId("light1.tga")));
    lamp->properties.shadowOriginY = -4;
    for (float x : {-120.0f, 60.0f, 240.0f})
        addBox(x, 60, 35, 0.5f, stone);
    ParticleProperties smoke;
    smoke.startSize = 12;
    smoke.texture = TextureManager::getInstance()->getTextureId("particle8.tga");
    smoke.lifetime = 90;
    smoke.startColor[0] = smoke.startColor[1] = smoke.startColor[2] = 0.7f;
    smoke.startColor[3] = 0.8f;
    smoke.fadeTime = 60;
    smoke.endSize = 40;
    smoke.speed = 50;
    smoke.acceleration[1] = 0.5f;
    smoke.spinRange = 1;
    smoke.spread = 0.4f;
    smoke.rate = 0.5f;
    addBox(240, 110, 8, 0.5f)->addAddition(new ParticleEmiter(smoke));
    auto* pool = new SceneObject(nullptr,
                                 new WaterGraphics(-600, -390, 600, -200,
                                                   TextureManager::getInstance()->getTextureId("water.tga"), 0.5f, 1,
                                                   kTextureTileWorld, 0.3f, 0.5f, 1, 0.8f),
                                 SceneObject::kKindBodyless);
    SceneManager::getInstance()->addObject(pool);
    // A box stands in its own shadow; the reader's holder casts none, so it reads the lamp.
    auto* reader = new LightReaderAdd();
    SceneObject* readerBox = addBox(-200, 0, 5, 0.5f);
    readerBox->graphics->setCastsShadow(0);
    readerBox->addAddition(reader);

    const std::string path = TestEnvironment::folder() + "lights.kdm";
    ASSERT_TRUE(SceneManager::getInstance()->saveSceneFile(path));
    const std::string written = readWholeFile(path);
    const size_t drawnAlone = module->worldObjects.size();
    SceneManager::destroy();
    EXPECT_TRUE(module->lights.empty());
    EXPECT_TRUE(module->lightReaders.empty());
    const size_t ownDrawables = module->worldObjects.size();
    EXPECT_LT(ownDrawables, drawnAlone);

    // A map cut short fails as a whole: the light, reader and emitter it had read leave no trace.
    const std::string text = uncompressScene(written);
    for (size_t keep : {text.size() / 2, text.size() - 30})
    {
        std::istringstream cut(text.substr(0, keep));
        EXPECT_THROW(readScene(cut, true), EngineError) << "kept " << keep;
        EXPECT_TRUE(module->lights.empty());
        EXPECT_TRUE(module->lightReaders.empty());
        EXPECT_EQ(module->worldObjects.size(), ownDrawables);
    }

    SceneData loaded = loadSceneFile(path, true);
    ASSERT_EQ(loaded.objects.size(), 7u);
    SceneManager::getInstance()->addObjects(loaded);
    ASSERT_TRUE(SceneManager::getInstance()->saveSceneFile(path));
    EXPECT_EQ(readWholeFile(path), written) << "the map reads back as written";
    ASSERT_EQ(module->lights.size(), 1u);
    ASSERT_EQ(module->lightReaders.size(), 1u);

    auto* water = dynamic_cast<WaterGraphics*>(SceneManager::getInstance()->sceneObjects[5]->graphics);
    ASSERT_NE(water, nullptr);
    water->splash(300, 40, 250);
    setAmbient(0.2f);
    for (int step = 0; step < 60; ++step)
    {
        steps(1);
        water->updateWaves();
    }
    frame();
    shot.save("lights_fixture_map");
    auto* loadedLamp = static_cast<LightAdd*>(module->lights[0]);
    EXPECT_EQ(loadedLamp->on, 1);
    EXPECT_EQ(loadedLamp->properties.flicker, 7);
    // Behind the first box, seen from the lamp, only the odd flicker's glow (which casts no shadow) shows.
    const Rgb shadowed = at(-60, 40);
    const Rgb beside = at(-60, 120);
    EXPECT_GT(beside.r, shadowed.r + 40) << "the shadow of the first box";
    EXPECT_GT(at(-300, 300).r, 200) << "light above the lamp";
    auto* loadedReader = static_cast<LightReaderAdd*>(module->lightReaders[0]);
    EXPECT_TRUE(loadedReader->inside);
    EXPECT_GT(loadedReader->red, 51);
}

TEST_F(LightScreenshotTest, TheBuiltLightsFixtureMapLoadsAndDraws)
{
    SceneData loaded = loadSceneFile(TestEnvironment::gameFolder() + "maps/fixtures/lights.kdm", true);
    SceneManager::getInstance()->addObjects(loaded);
    ASSERT_EQ(module->lights.size(), 1u);
    ASSERT_EQ(module->lightReaders.size(), 1u);
    auto* lamp = static_cast<LightAdd*>(module->lights[0]);
    EXPECT_EQ(lamp->properties.flicker, 7);
    EXPECT_TRUE(lamp->properties.castsShadows);
    EXPECT_EQ(lamp->properties.texture, TextureManager::getInstance()->getTextureId("light1.tga"));
    WaterGraphics* water = nullptr;
    ParticleEmiter* smoke = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
    {
        if (auto* found = dynamic_cast<WaterGraphics*>(object->graphics))
            water = found;
        if (So_Addition* emitter = object->getAddition(ParticleEmiter::kType))
            smoke = static_cast<ParticleEmiter*>(emitter);
    }
    ASSERT_NE(water, nullptr);
    ASSERT_NE(smoke, nullptr);
    water->splash(300, 40, 120);
    for (int step = 0; step < 90; ++step)
    {
        steps(1);
        water->updateWaves();
    }
    frame();
    shot.save("lights_built_fixture");
    EXPECT_EQ(lamp->on, 1);
    EXPECT_GT(smoke->particles.size(), 30u);
    EXPECT_GT(at(-300, 300).r, 200) << "light above the lamp";
}

// A light drawn only around its texture's coloured disc, into the light map and as its glow, and
// shadow marks left where no later shadowed light reads them, leave the picture as it was: lamps
// with and without shadows, two shadowed ones overlapping, one half off the screen's edge, over
// boxes that cast shadows. A lamp whose square reaches into a corner of the view, but not its disc,
// is not drawn at all.
TEST_F(LightScreenshotTest, LightsDrawnAroundTheirDiscKeepThePicture)
{
    const int falloff = TextureManager::getInstance()->getTextureId("light1.tga");
    ASSERT_GE(falloff, 0);
    // The falloff ends at the square's inscribed circle: the corners add nothing.
    EXPECT_LT(TextureManager::getInstance()->records[static_cast<size_t>(falloff)].colourReach, 1.1f);
    addFloor();
    addLamp(-250, 0, lampOf(350, 0.8f, 0.5f, 0.2f, 1, true, falloff));
    addLamp(600, 250, lampOf(300, 0.2f, 0.4f, 0.9f, 3, false, falloff));
    addLamp(100, -150, lampOf(150, 0.5f, 0.5f, 0.5f, 1, false, falloff));
    addLamp(150, 50, lampOf(300, 0.3f, 0.6f, 0.3f, 0, true, falloff));
    addLamp(-500, -300, lampOf(120, 0.6f, 0.3f, 0.6f, 0, true, falloff));
    // Its square's corner spans 50 by 50 of the view's top left corner; its disc ends 14 short of it.
    const GraphicsObject* beyond = addLamp(-810, 570, lampOf(220, 1, 1, 1, 0, true, falloff))->lightDrawable();
    for (float y : {-200.0f, 0.0f, 200.0f})
        addBox(-50, y, 30, 0.5f);
    steps(1);
    int beyondDrawn = 0;
    module->frameObserver = [&](FrameStage stage, GraphicsObject* object) {
        beyondDrawn += (stage == FrameStage::Light || stage == FrameStage::Shadows) && object == beyond;
    };
    module->skipHidden = false;
    frame();
    const Screenshot whole = shot;
    EXPECT_GT(beyondDrawn, 0) << "the lamp off the corner is not reached by the light pass at all";
    beyondDrawn = 0;
    module->skipHidden = true;
    frame();
    module->frameObserver = nullptr;
    shot.save("lights_around_their_disc");
    EXPECT_EQ(shot.colourValuesDiffering(whole, 1), 0);
    EXPECT_EQ(beyondDrawn, 0) << "the lamp whose disc misses the view is drawn";
    // Lit under the lamps, the one across the right edge too.
    EXPECT_GT(at(-250, 100).r, kAmbient.r + 40);
    EXPECT_GT(at(630, 250).b, kAmbient.b + 40);
}

// Drawn into a texture of its own or in the window's corner and copied out, the light map gives the
// same picture and the same readings: shadowed lights overlapping, one across the edge of the view,
// lit boxes in front of the light-map plane and a backdrop behind it.
TEST_F(LightScreenshotTest, TheLightMapInItsOwnTextureLightsAsTheCopiedCornerDid)
{
    const int falloff = TextureManager::getInstance()->getTextureId("light1.tga");
    auto* backdrop =
        new TransformGraphicsObject(makeRectPolygon(700, 450, -1, -6, 1, kTextureFitBounds, 0.3f, 0.35f, 0.4f, 1), 0, 0);
    module->addObject(backdrop);
    addFloor();
    addLamp(-250, 0, lampOf(350, 0.8f, 0.5f, 0.2f, 0, true, falloff));
    addLamp(-50, 100, lampOf(300, 0.2f, 0.4f, 0.9f, 0, true));
    addLamp(620, -200, lampOf(260, 0.5f, 0.5f, 0.3f, 0, false, falloff));
    for (float y : {-200.0f, 0.0f, 200.0f})
        addBox(-120, y, 30, 0.5f);
    auto* reader = new LightReaderAdd();
    addBox(-200, -60, 4, 0.5f)->addAddition(reader);
    steps(1);

    module->lightMapInWindow = true;
    frame();
    const Screenshot copied = shot;
    const int copiedRed = reader->red;
    module->lightMapInWindow = false;
    frame();
    shot.save("light_map_own_texture");
    EXPECT_EQ(shot.colourValuesDiffering(copied), 0);
    EXPECT_TRUE(reader->inside);
    EXPECT_EQ(reader->red, copiedRed);
    EXPECT_GT(at(-250, 100).r, kAmbient.r + 40) << "the lamp lights nothing";
}

// Behind a lit wall's face, the lit band takes the light map from a second texture unit as it is
// drawn, and the picture is the one the quad over it gave: the face with a gap down to a backdrop
// behind the light-map plane, shadowed and plain lamps, boxes and a half-clear pane in front of the
// face, and in the gap a group one of whose parts lies behind the plane.
TEST_F(LightScreenshotTest, BehindALitWallTheSecondUnitLightsAsTheQuadDid)
{
    ASSERT_GE(module->textureUnits, 2) << "no second texture unit to light with";
    const int falloff = TextureManager::getInstance()->getTextureId("light1.tga");
    auto rect = [](float x, float y, float halfWidth, float halfHeight, float depth, float r, float g, float b,
                   float a) {
        return new TransformGraphicsObject(
            makeRectPolygon(halfWidth, halfHeight, -1, depth, 1, kTextureFitBounds, r, g, b, a), x, y);
    };
    module->addObject(rect(0, 0, 700, 450, -6, 0.3f, 0.35f, 0.4f, 1));
    // The face, x -700 to 100 and 250 to 700.
    module->addObject(rect(-300, 0, 400, 450, -1.5f, 0.9f, 0.9f, 0.95f, 1));
    module->addObject(rect(475, 0, 225, 450, -1.5f, 0.9f, 0.9f, 0.95f, 1));
    module->addObject(rect(-400, 200, 80, 60, 0, 0.2f, 0.9f, 0.3f, 0.5f));
    auto* group = new MultiGraphics();
    group->add(rect(140, -250, 20, 20, 0.5f, 1, 1, 1, 1));
    group->add(rect(210, -250, 20, 20, -3, 0.8f, 0.2f, 0.2f, 1));
    module->addObject(group);
    addLamp(-250, 0, lampOf(350, 0.8f, 0.5f, 0.2f, 0, true, falloff));
    addLamp(500, 150, lampOf(300, 0.2f, 0.4f, 0.9f, 0, true, falloff));
    addLamp(175, -200, lampOf(260, 0.6f, 0.6f, 0.5f, 0, false, falloff));
    for (float y : {-200.0f, 0.0f, 200.0f})
        addBox(-120, y, 30, 0.5f);
    steps(1);

    const Screenshot quad = frameByTheQuadThenAsDrawn();
    shot.save("lit_band_second_unit");
    // Both multiply the same bytes, rounding each its own way.
    EXPECT_EQ(shot.colourValuesDiffering(quad, 2), 0);
    EXPECT_GT(at(-250, 100).r, 0.9 * kAmbient.r + 40) << "the face under the lamp is not lit";
    EXPECT_GT(at(140, -250).r, kAmbient.r + 40) << "the group's part in front of the plane is not lit";
    expectPixel(210, -250, {204, 51, 51}, "the group's part behind the plane, in its own colour");
    expectPixel(175, 100, {77, 89, 102}, "the backdrop in the gap, in its own colour");
}

// Where no lamp's square reaches, a lit wall's face is drawn without the light map, multiplied by
// the ambient as the map holds it; the picture stays the quad's wherever the lamps stand: in the
// middle of a face mostly dark, at an edge of the view (the map repeats under its filter), nowhere,
// and with the camera off the window's pixel grid. A lamp across an edge leaves the far side of the
// view to the ambient alone, and a lamp its square's corners beyond its disc.
TEST_F(LightScreenshotTest, AWallWhereNoLampReachesLooksAsUnderTheQuad)
{
    struct Case
    {
        const char* name;
        float lampX, lampY;
        float cameraX, cameraY;
        float ambient;
        // A point the lamp does not light, drawn as where no lamp reaches: across the view from a
        // lamp at an edge, which the repeating map's filter does not reach, or in its square's corner.
        bool farSide = false;
        float farX = 0, farY = 0;
    };
    const Case cases[] = {
        {"a lamp in the middle", 0, 0, 0, 0, 0.1237f},
        {"a lamp at the left edge", -600, -120, 0, 0, 0.2f, true, 600, -120},
        {"a lamp at the top right corner", 610, 380, 0, 0, 0.05f, true, -600, -380},
        {"no lamp in view", 3000, 0, 0, 0, 0.3f},
        {"the camera between pixels", 150, 90, 13.37f, -7.61f, 0.1237f},
        {"a lamp's square corner beyond its disc", -100, 0, 0, 0, 0.2f, true, 128, 228},
    };
    ASSERT_GE(module->textureUnits, 2) << "no second texture unit to light with";
    const int wall = TextureManager::getInstance()->getTextureId("litwall.tga");
    const int falloff = TextureManager::getInstance()->getTextureId("light1.tga");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneManager::destroy();
        module->setCamera(new FreeCamera(c.cameraX, c.cameraY, 1.0f));
        setAmbient(c.ambient);
        auto* face = new TransformGraphicsObject(
            makeRectPolygon(900, 600, wall, -1.5f, 1, kTextureTileWorld, 0.9f, 0.85f, 1, 1), 0, 0);
        face->setCastsShadow(0);
        face->updateTexcoords();
        module->addObject(face);
        addLamp(c.lampX, c.lampY, lampOf(240, 0.9f, 0.7f, 0.4f, 0, true, falloff));
        addBox(c.lampX + 60, c.lampY - 40, 20, 0.5f);
        steps(1);

        bool farSideUnlit = false;
        const int farX = pixelX(c.farX);
        const int farY = pixelY(c.farY);
        module->frameObserver = [&](FrameStage stage, GraphicsObject*) {
            if (stage != FrameStage::LitBand || renderContext().lightMap == 0)
                return;
            const std::vector<std::array<int, 4>>& boxes = renderContext().unlitBoxes;
            farSideUnlit = std::any_of(boxes.begin(), boxes.end(), [&](const std::array<int, 4>& b) {
                return farX >= b[0] && farX < b[0] + b[2] && farY >= b[1] && farY < b[1] + b[3];
            });
        };
        const Screenshot quad = frameByTheQuadThenAsDrawn();
        module->frameObserver = nullptr;
        EXPECT_EQ(shot.colourValuesDiffering(quad, 2), 0);
        if (c.farSide)
            EXPECT_TRUE(farSideUnlit) << "the far side of the view is taken as lit";
        // The dark part of the face is the face's colour under the ambient, not black nor unlit.
        const Rgb dark = at(c.lampX > 0 ? -500 : 500, c.lampY > 0 ? -300 : 300);
        EXPECT_GT(dark.b, 0) << "the face far from the lamp is black";
        EXPECT_LT(dark.b, 255 * c.ambient + 3) << "the face far from the lamp is not under the ambient";
        module->removeObject(face);
    }
}
