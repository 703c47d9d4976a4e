#include "TestGlWindow.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/LightProbe.h"
#include "graphicsModule/LightSource.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TgaImage.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "platform/FakeGlfwLayer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {
std::string configWith(const std::string& key, const std::string& value)
{
    std::string text = kDefaultConfigText;
    size_t at = text.find(key + " ");
    size_t end = text.find("\r\n", at);
    return text.substr(0, at) + key + " " + value + (end == std::string::npos ? "" : text.substr(end));
}

// The window pixel of a world point, with the first camera (0, 0, zoom 1) in a 1280 by 800 window.
int pixelX(float worldX)
{
    return static_cast<int>(worldX + 640);
}
int pixelY(float worldY)
{
    return static_cast<int>(worldY + 400);
}

// A light for the light pass: a square drawn into the light map, with or without shadows.
class TestLight : public LightSource
{
public:
    TestLight(float x, float y, float size, float r, float g, float b, bool shadows)
        : square(makeRectPolygon(size, size, -1, 0, 1, kTextureFitBounds, r, g, b, 0), x, y), size(size),
          shadows(shadows)
    {
    }
    // Out of the module's list, as a light's owner takes it out when the light goes.
    ~TestLight() override
    {
        GraphicsModule* module = GraphicsModule::exists() ? GraphicsModule::getInstance() : nullptr;
        if (module && std::find(module->lights.begin(), module->lights.end(), this) != module->lights.end())
            module->detachObject(&square);
    }
    GraphicsObject* lightDrawable() override { return &square; }
    bool castsShadows() override { return shadows; }
    ShadowLight shadowLight() override
    {
        ShadowLight light;
        btTransform at = square.getMatrix();
        light.point = at.getOrigin();
        light.size = size;
        square.getBounds(light.minX, light.minY, light.maxX, light.maxY);
        return light;
    }
    void drawGlow() override { ++glows; }

    TransformGraphicsObject square;
    float size;
    bool shadows;
    int glows = 0;
};

class TestProbe : public LightProbe
{
public:
    TestProbe(float x, float y) : point(x, y, 0) {}
    ~TestProbe() override
    {
        if (GraphicsModule::exists())
            GraphicsModule::getInstance()->removeLightReader(this);
    }
    bool isBound() override { return bound; }
    btVector3 samplePoint() override { return point; }
    void storeLight(unsigned char r, unsigned char g, unsigned char b, bool isInside) override
    {
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
        inside = isInside;
        ++samples;
    }
    btVector3 point;
    bool bound = true;
    int rgb[3] = {-1, -1, -1};
    bool inside = false;
    int samples = 0;
};

// One graphics module on the real window, made from the shipped data, deleted with its Engine.
class GraphicsModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openTestWindow()) << "no window: graphics tests need a display (run them under xvfb-run)";
        start(kDefaultConfigText);
    }
    void TearDown() override
    {
        Engine::destroy();
        dataPath.clear();
    }

    // A fresh Engine and module; prepare may fill the temporary data folder, which is then used
    // instead of the shipped one.
    void start(const std::string& config, const std::function<void()>& prepare = {})
    {
        Engine::destroy();
        // One left behind by a test that never gave it to an Engine.
        if (GraphicsModule::exists())
            delete GraphicsModule::getInstance();
        TestEnvironment::reset(config);
        dataPath = shippedDataPath();
        if (prepare)
        {
            prepare();
            dataPath = TestEnvironment::folder();
        }
        module = GraphicsModule::getInstance();
        Engine::getInstance()->addModule(module);
        module->beforeSwap = [this] { shot = Screenshot::capture(); };
    }

    // Fades done and a fixed ambient colour, so pixels show the objects alone.
    void settle(float ambient)
    {
        module->fullScreenOverlay->setColor(0, 0, 0, 0);
        module->setSceneFadeColor(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i)
            module->ambient[i] = module->ambientTarget[i] = ambient;
    }

    TransformGraphicsObject* addQuad(float x, float y, float half, float depth, float r, float g, float b,
                                     int texture = -1)
    {
        auto* quad = new TransformGraphicsObject(
            makeRectPolygon(half, half, texture, depth, 1, kTextureFitBounds, r, g, b, 1), x, y);
        quad->updateTexcoords();
        module->addObject(quad);
        return quad;
    }

    void frame(bool expectLight = true)
    {
        shot = Screenshot();
        while (glGetError() != GL_NO_ERROR)
        {
        }
        module->update();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame left an OpenGL error";
        ASSERT_EQ(shot.width, windowWidth);
        if (expectLight)
        {
            ASSERT_TRUE(shot.hasLight()) << "an all-black picture";
        }
    }

    // Draws the frame with the renderer's cuts off and then on (the second stays in `shot`); how
    // many colour values of the two pictures differ.
    int valuesTheCutsChange()
    {
        module->skipHidden = false;
        frame();
        const Screenshot whole = shot;
        module->skipHidden = true;
        frame();
        return shot.colourValuesDiffering(whole);
    }

    GraphicsModule* module = nullptr;
    Screenshot shot;
};

TEST_F(GraphicsModuleTest, DepthBandsUnderAmbient)
{
    settle(0.2f);
    struct Band
    {
        float x, y, depth;
        float r, g, b;
        bool unlit;
        int expected[3];
    };
    // Band 1 is multiplied by the light map (only ambient here), bands 2 and 3 are tinted by the ambient
    // colour, an unlit object keeps its colour and one behind the light-map plane is not multiplied.
    const Band bands[] = {
        {-450, 200, 0, 1, 1, 1, false, {51, 51, 51}},     {-150, 200, 1, 1, 1, 1, false, {51, 51, 51}},
        {150, 200, 1.2f, 1, 1, 1, false, {51, 51, 51}},   {450, 200, 1.2f, 1, 1, 1, true, {255, 255, 255}},
        {-450, -200, 1.5f, 1, 1, 1, false, {51, 51, 51}}, {-150, -200, -3, 1, 1, 1, false, {255, 255, 255}},
        {150, -200, 0, 1, 0, 0, false, {51, 0, 0}},       {450, -200, 1.2f, 0, 1, 0, true, {0, 255, 0}},
    };
    for (const Band& band : bands)
        addQuad(band.x, band.y, 80, band.depth, band.r, band.g, band.b)->unlit = band.unlit;
    frame();
    shot.save("depth_bands");
    for (const Band& band : bands)
    {
        SCOPED_TRACE(testing::Message() << "object at depth " << band.depth << (band.unlit ? " unlit" : ""));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shot.at(pixelX(band.x), pixelY(band.y), c), band.expected[c], 1);
    }
    // The background keeps the ambient clear colour.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shot.at(pixelX(0), pixelY(-350), c), 51, 1);
}

TEST_F(GraphicsModuleTest, TexturedPolygonShowsItsTexelsTimesItsColour)
{
    // A texture of our own beside the shipped ones, in quadrants: red and green in the lower half,
    // blue and clear above, each 4 texels wide so the quadrant centres sample one colour.
    start(kDefaultConfigText, [] {
        namespace fs = std::filesystem;
        std::string folder = TestEnvironment::folder();
        fs::create_directories(folder + "data");
        for (const auto& entry : fs::directory_iterator(shippedDataPath() + "data"))
            fs::copy_file(entry.path(), folder + "data/" + entry.path().filename().string());
        const unsigned char quadrants[4][4] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}};
        std::vector<unsigned char> texels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                texels.insert(texels.end(), quadrants[(y >= 4) * 2 + (x >= 4)], quadrants[(y >= 4) * 2 + (x >= 4)] + 4);
        TestEnvironment::writeFile("data/zz_quadrants.tga", TgaImage::encode(8, 8, 4, texels));
    });
    settle(1.0f);
    int texture = TextureManager::getInstance()->getTextureId("zz_quadrants.tga");
    ASSERT_GE(texture, 0);
    addQuad(-300, 0, 200, 0, 1, 1, 1, texture);
    addQuad(300, 0, 200, 0, 1, 1, 0, texture);
    frame();
    shot.save("textured");

    struct Sample
    {
        float x, y;
        int expected[3];
    };
    const Sample samples[] = {
        {-400, -100, {255, 0, 0}},    {-200, -100, {0, 255, 0}}, {-400, 100, {0, 0, 255}},
        {-200, 100, {255, 255, 255}}, // the clear texel fails the alpha test: the white background shows
        {200, -100, {255, 0, 0}},     {400, -100, {0, 255, 0}},  {200, 100, {0, 0, 0}},
    };
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(testing::Message() << "pixel at " << s.x << ", " << s.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shot.at(pixelX(s.x), pixelY(s.y), c), s.expected[c], 2);
    }
}

TEST_F(GraphicsModuleTest, TextInTheGeneratedFont)
{
    settle(0.1f);
    struct Line
    {
        const char* text;
        float y;
    };
    const Line lines[] = {{"UMBRANE", 600}, {"the dark is quiet", 500}, {".", 400}, {"W", 300}, {" ", 200}};
    std::vector<Text*> texts;
    for (const Line& line : lines)
    {
        Text* text = new Text(line.text, 0, 0, 20, 1.0f, 0.8f, 0.3f);
        // Moved, not set: setting a group's position puts every letter on the same spot.
        text->move(100, line.y);
        text->setDepth(100);
        module->addInterfaceObject(text);
        texts.push_back(text);
    }
    frame();
    shot.save("text");

    // Pixels of the text's colour (well above the dark background) inside each line's box.
    auto litPixels = [this](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (shot.at(x, y, 0) > 128 && shot.at(x, y, 2) < shot.at(x, y, 0))
                    ++count;
        return count;
    };
    std::vector<int> counts;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        int y = static_cast<int>(lines[i].y);
        counts.push_back(litPixels(100, y, 100 + static_cast<int>(texts[i]->width()) + 1, y + 36));
        // Nothing of a line spills into the band between it and the next line.
        EXPECT_EQ(litPixels(90, y - 60, 900, y - 5), 0) << lines[i].text;
    }
    EXPECT_GT(counts[0], 300) << "UMBRANE";
    EXPECT_GT(counts[1], counts[0]) << "a longer line lights more";
    EXPECT_GT(counts[3], counts[2] * 3) << "W against .";
    EXPECT_GT(counts[2], 0) << ".";
    EXPECT_EQ(counts[4], 0) << "a blank";
}

TEST_F(GraphicsModuleTest, FullScreenFadeClearsAfter101Steps)
{
    for (int i = 0; i < 3; ++i)
        module->ambient[i] = module->ambientTarget[i] = 1.0f;
    frame(false);
    // Black at start over everything, the cursor included.
    EXPECT_FALSE(shot.hasLight());

    struct Step
    {
        int steps;
        float alpha;
        bool clear;
    };
    const Step steps[] = {{1, 0.99f, false}, {50, 0.5f, false}, {100, 0.0f, false}, {101, 0.0f, true}};
    int done = 0;
    for (const Step& s : steps)
    {
        for (; done < s.steps; ++done)
            module->updateFades();
        float r, g, b, a;
        module->fullScreenOverlay->getColor(r, g, b, a);
        SCOPED_TRACE(testing::Message() << "after " << s.steps << " steps");
        EXPECT_NEAR(a, s.alpha, 1e-4);
        EXPECT_EQ(module->isFadeClear(), s.clear);
        if (s.steps == 50)
        {
            frame();
            shot.save("fade_half");
            // The white background under both black overlays at alpha 0.5: a quarter of the light.
            EXPECT_NEAR(shot.at(640, 200, 0), 64, 3);
        }
    }
    frame();
    EXPECT_NEAR(shot.at(640, 200, 0), 255, 1);
}

TEST_F(GraphicsModuleTest, SceneFadeDarkensTheWorldButNotTheInterface)
{
    settle(1.0f);
    addQuad(-200, 0, 100, 0, 1, 0, 0);
    auto* panel = new InterfaceGraphicsObject(800, 300, 1000, 500, -1);
    panel->setDepth(100);
    module->addInterfaceObject(panel);
    module->setSceneFadeColor(0, 0, 0.5f, 0.5f);
    EXPECT_FALSE(module->isFadeClear());
    frame();
    shot.save("scene_fade");
    // Half of the red object and half of the overlay's blue; the white background likewise.
    const int world[][3] = {{128, 0, 64}, {128, 128, 191}};
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(shot.at(pixelX(-200), pixelY(0), c), world[0][c], 2);
        EXPECT_NEAR(shot.at(pixelX(-200), pixelY(300), c), world[1][c], 2);
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shot.at(900, 400, c), 255, 1);
    module->setSceneFadeColor(0, 0, 0, 0);
    EXPECT_TRUE(module->isFadeClear());
}

TEST_F(GraphicsModuleTest, BrightnessAddsTheFractionalPart)
{
    struct Case
    {
        const char* setting;
        int litWhite;
        int unlitGrey;
    };
    // A white band-1 object under ambient 0.2, and an unlit grey one in front of the light map.
    const Case cases[] = {{"0", 51, 127}, {"0.3", 66, 165}, {"1.0", 51, 127}, {"1.25", 63, 159}, {"1.3", 66, 165}};
    for (const Case& c : cases)
    {
        start(configWith("BRIGHTNESS", c.setting));
        settle(0.2f);
        addQuad(-200, 0, 150, 0, 1, 1, 1);
        addQuad(200, 0, 150, 1.2f, 0.5f, 0.5f, 0.5f)->unlit = true;
        frame();
        if (std::string(c.setting) == "1.3")
            shot.save("brightness_1_3");
        SCOPED_TRACE(testing::Message() << "BRIGHTNESS " << c.setting);
        EXPECT_NEAR(shot.at(pixelX(-200), pixelY(0), 0), c.litWhite, 1);
        EXPECT_NEAR(shot.at(pixelX(200), pixelY(0), 0), c.unlitGrey, 1);
    }
}

TEST_F(GraphicsModuleTest, LightsAddToTheLitBandAndShadowsHideThem)
{
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    ASSERT_EQ(alphaBits, 8) << "the shadows are marked in destination alpha";
    settle(0.1f);
    // A white floor over the whole screen; it holds the light, so it casts no shadow of its own.
    addQuad(0, 0, 700, 0, 1, 1, 1);
    // A box to the right of the shadowed light, and a plain light far to the left.
    addQuad(-100, 0, 20, 0.5f, 1, 1, 1);
    TestLight shadowed(-250, 0, 250, 0.6f, 0.6f, 0.6f, true);
    TestLight plain(450, 0, 100, 0.0f, 0.5f, 0.0f, false);
    module->addLight(&shadowed);
    module->addLight(&plain);
    frame();
    shot.save("light_shadow");

    struct Sample
    {
        float x, y;
        int expected[3];
    };
    const Sample samples[] = {
        {-400, 0, {178, 178, 178}},                           // lit: ambient 0.1 plus 0.6
        {-250, 150, {178, 178, 178}}, {-40, 0, {25, 25, 25}}, // behind the box, seen from the light
        {20, 0, {25, 25, 25}},                                // beyond the light's square
        {-100, 100, {178, 178, 178}},                         // above the box, clear of its shadow
        {450, 0, {25, 153, 25}},                              // the plain light
        {600, 300, {25, 25, 25}},                             // no light reaches here
    };
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(testing::Message() << "pixel at " << s.x << ", " << s.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shot.at(pixelX(s.x), pixelY(s.y), c), s.expected[c], 3);
    }
    EXPECT_EQ(shadowed.glows, 1);
    module->detachObject(&shadowed.square);
    EXPECT_EQ(module->lights.size(), 1u);
}

TEST_F(GraphicsModuleTest, LightReadersSampleBeforeTheCopy)
{
    settle(0.0f);
    module->ambient[0] = 0.2f;
    module->ambient[1] = 0.4f;
    module->ambient[2] = 0.6f;
    TestLight light(0, 0, 100, 0.5f, 0, 0, false);
    module->addLight(&light);
    TestProbe lit(0, 0);
    TestProbe far(5000, 0);
    TestProbe unbound(0, 0);
    unbound.bound = false;
    for (TestProbe* probe : {&lit, &far, &unbound})
        module->addLightReader(probe);
    frame();
    EXPECT_TRUE(lit.inside);
    EXPECT_NEAR(lit.rgb[0], 178, 1);
    EXPECT_NEAR(lit.rgb[1], 102, 1);
    EXPECT_NEAR(lit.rgb[2], 153, 1);
    EXPECT_FALSE(far.inside);
    EXPECT_EQ(far.rgb[0], 51);
    EXPECT_EQ(far.rgb[1], 102);
    EXPECT_EQ(far.rgb[2], 153);
    EXPECT_EQ(unbound.samples, 0);
    module->removeLightReader(&lit);
    frame();
    EXPECT_EQ(lit.samples, 1);
}

TEST_F(GraphicsModuleTest, WindowSmallerThanTheLightMapStillLights)
{
    // The window reports 400 by 250, too small to hold the 512 by 512 light map in its corner.
    FakeGlfwLayer small;
    small.width = 400;
    small.height = 250;
    module->updateViewport();
    settle(0.2f);
    addQuad(0, 0, 700, 0, 1, 1, 1);
    TestLight light(0, 0, 100, 0.5f, 0, 0, false);
    module->addLight(&light);
    TestProbe probe(0, 0);
    module->addLightReader(&probe);
    frame();
    ASSERT_EQ(shot.width, 400);
    shot.save("small_window");
    EXPECT_TRUE(probe.inside);
    EXPECT_NEAR(probe.rgb[0], 178, 1);
    // The picture's centre is lit; a point outside the light keeps the ambient colour.
    EXPECT_NEAR(shot.at(200, 125, 0), 178, 2);
    EXPECT_NEAR(shot.at(200, 125, 1), 51, 2);
    EXPECT_NEAR(shot.at(20, 20, 0), 51, 2);
}

TEST_F(GraphicsModuleTest, CursorFollowsThePointerThroughTheLetterbox)
{
    FakeGlfwLayer pointer;
    struct Case
    {
        int width, height;
        int mouseX, mouseY;
        float x, y;
    };
    const Case cases[] = {
        {1280, 800, 100, 700, 100, 100},
        // Held to the window: a pointer outside it draws the cursor at the edge.
        {1280, 800, -50, 5000, 0, 0},
        {1280, 800, 2000, -3, 1280, 800},
        // Bars of 79 pixels: the picture's left edge is at pixel 79.
        {1440, 800, 79, 0, 0, 800},
        {1440, 800, 720, 400, 640, 400},
    };
    for (const Case& c : cases)
    {
        pointer.width = c.width;
        pointer.height = c.height;
        pointer.mouseX = c.mouseX;
        pointer.mouseY = c.mouseY;
        settle(0.2f);
        frame();
        btVector3 at = module->cursor->getMatrix().getOrigin();
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height << ", pointer " << c.mouseX << ", "
                                        << c.mouseY);
        EXPECT_NEAR(at.x(), c.x, 0.01);
        EXPECT_NEAR(at.y(), c.y, 0.01);
        EXPECT_EQ(at.z(), 900);
    }
    // Drawn where it is: bluish over the grey background.
    pointer.width = 1280;
    pointer.height = 800;
    pointer.mouseX = 100;
    pointer.mouseY = 700;
    frame();
    EXPECT_GT(shot.at(100, 100, 2), shot.at(100, 100, 0) + 10);
    EXPECT_NEAR(shot.at(130, 100, 2), 51, 1);
}

TEST_F(GraphicsModuleTest, DrawListIsSortedByDepthThenTextureAndKeepsTies)
{
    settle(0.2f);
    struct Entry
    {
        float depth;
        int texture;
    };
    // Added in this order; expected after a frame: the indices in the order below.
    const Entry entries[] = {{0, 5}, {-1, 2}, {0, -1}, {0, 5}, {2, 0}, {0, 3}, {-1, 2}};
    const int expectedOrder[] = {1, 6, 2, 5, 0, 3, 4};
    std::vector<GraphicsObject*> added;
    for (const Entry& e : entries)
        added.push_back(addQuad(5000, 5000, 1, e.depth, 1, 1, 1, e.texture));
    // The module's three burst emitters are world drawables too; the order of what we added is checked.
    ASSERT_EQ(module->worldObjects.size(), added.size() + 3);
    frame();
    std::vector<GraphicsObject*> ours;
    for (GraphicsObject* object : module->worldObjects)
        if (std::find(added.begin(), added.end(), object) != added.end())
            ours.push_back(object);
    ASSERT_EQ(ours.size(), added.size());
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(ours[i], added[static_cast<size_t>(expectedOrder[i])]) << "place " << i;
}

TEST_F(GraphicsModuleTest, ListMisuseIsReportedAndRemovalsWaitForTheFrameEnd)
{
    settle(0.2f);
    // The module's own burst emitters stay in the list throughout.
    const size_t own = module->worldObjects.size();
    GraphicsObject* quad = addQuad(0, 0, 10, 0, 1, 1, 1);
    testing::internal::CaptureStdout();
    module->addObject(quad);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "there already is such GraphicsObject!\n");
    EXPECT_EQ(module->worldObjects.size(), own + 1);

    auto* stray = new TransformGraphicsObject(makeRectPolygon(1, 1, -1, 0, 1, 1, 1, 1, 1, 1), 0, 0);
    testing::internal::CaptureStdout();
    module->removeObject(stray);
    module->removeInterfaceObject(stray);
    module->detachObject(stray);
    module->removeObject(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GraphicsObject not exist!\nGraphicsObject not exist!\nGraphicsObject not exist!\n");
    delete stray;

    module->queueRemoval(quad);
    module->queueRemoval(quad);
    EXPECT_EQ(module->worldObjects.size(), own + 1);
    testing::internal::CaptureStdout();
    frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(module->worldObjects.size(), own);
    EXPECT_TRUE(std::find(module->worldObjects.begin(), module->worldObjects.end(), quad) ==
                module->worldObjects.end());
    EXPECT_TRUE(module->pendingRemovals.empty());
}

TEST_F(GraphicsModuleTest, AmbientAndFadesStepInSinglePrecision)
{
    struct Case
    {
        float from, to;
        int steps;
    };
    const Case cases[] = {{0, 0.2f, 20}, {0.205f, 0.2f, 1}, {0, 1, 101}, {1, 0, 101}};
    for (const Case& c : cases)
    {
        module->ambient[0] = c.from;
        module->ambientTarget[0] = c.to;
        int steps = 0;
        while (module->ambient[0] != c.to && steps < 1000)
        {
            module->updateAmbient();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << "ambient from " << c.from << " to " << c.to;

        module->sceneOverlay->setColor(0, 0, 0, c.from);
        module->sceneFadeTarget[3] = c.to;
        module->fullScreenOverlay->setColor(0, 0, 0, 0);
        steps = 0;
        float r, g, b, a = c.from;
        while (a != c.to && steps < 1000)
        {
            module->updateFades();
            module->sceneOverlay->getColor(r, g, b, a);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << "scene fade from " << c.from << " to " << c.to;
    }
}

TEST_F(GraphicsModuleTest, BurstsDrawThreeRandomsAParticleAndAgeOut)
{
    const btVector3 at(10, 20, 0);
    uint32_t before = engineRandomState;
    module->emitDust(at, 0);
    EXPECT_EQ(engineRandomState, before);
    EXPECT_TRUE(module->dustEmitter->particles.empty());

    module->emitDust(at, 2);
    module->emitBlood(at, 1);
    module->emitParticles(at, 3);
    uint32_t after = engineRandomState;
    engineRandomState = before;
    for (int i = 0; i < 18; ++i)
        engineRandom();
    EXPECT_EQ(after, engineRandomState);

    struct Source
    {
        ParticleEmiter* emitter;
        size_t count;
        float speed;
        float lifetime;
    };
    const Source sources[] = {{module->dustEmitter.get(), 2, 50, 40},
                              {module->bloodEmitter.get(), 1, 150, 20},
                              {module->glowEmitter.get(), 3, 100, 40}};
    for (const Source& s : sources)
    {
        ASSERT_EQ(s.emitter->particles.size(), s.count);
        for (const Particle& p : s.emitter->particles)
        {
            EXPECT_EQ(p.transform.getOrigin(), at);
            EXPECT_LE(p.velocity.length(), s.speed + 1e-3);
            EXPECT_LE(std::fabs(p.angularSpeed), 5.0f);
            EXPECT_EQ(p.life, s.lifetime);
        }
    }
    // A particle moves in the lifetime steps after its birth and goes in the step after that.
    for (int step = 1; step <= 41; ++step)
    {
        module->updateFades();
        EXPECT_EQ(module->bloodEmitter->particles.empty(), step > 20) << "step " << step;
        EXPECT_EQ(module->dustEmitter->particles.empty(), step > 40) << "step " << step;
    }
}

TEST_F(GraphicsModuleTest, WorldToLightmapCentresTheCamera)
{
    struct Case
    {
        float cameraX, cameraY, zoom;
        float x, y;
        int px, py;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 256, 256},      {123, -45, 1, 123, -45, 256, 256}, {123, -45, 2.5f, 123, -45, 256, 256},
        {-7, 9, 0.5f, -7, 9, 256, 256}, {0, 0, 1, -640, -400, 0, 0},       {0, 0, 1, 640, 400, 512, 512},
        {0, 0, 2, 320, 200, 512, 512},  {0, 0, 1, -641, 0, 0, 256},
    };
    for (const Case& c : cases)
    {
        module->setCamera(new FreeCamera(c.cameraX, c.cameraY, c.zoom));
        int px, py;
        module->worldToLightmap(c.x, c.y, px, py);
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << ", " << c.cameraY << " zoom " << c.zoom
                                        << " point " << c.x << ", " << c.y);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
}

TEST_F(GraphicsModuleTest, MinimisedWindowSkipsFramesAndKeepsItsSize)
{
    FakeGlfwLayer fake;
    fake.width = 0;
    fake.height = 0;
    module->update();
    EXPECT_EQ(fake.swaps, 0);
    module->updateViewport();
    EXPECT_EQ(windowWidth, 1280);
    EXPECT_EQ(windowHeight, 800);

    fake.width = 1280;
    fake.height = 800;
    fake.iconified = true;
    module->update();
    EXPECT_EQ(fake.swaps, 0);
    fake.iconified = false;
    module->update();
    EXPECT_EQ(fake.swaps, 1);
}

TEST_F(GraphicsModuleTest, ViewportFollowsTheWindowSize)
{
    FakeGlfwLayer fake;
    struct Case
    {
        int width, height;
        int barX, barY;
        int viewport[4];
    };
    // The picture's aspect is held as a float, a hair above 1.6: sizes come out a pixel short, and
    // 1440 by 800 gets bars of 79.
    const Case cases[] = {
        {1280, 800, 0, 0, {0, 0, 1280, 800}},     {1280, 1024, 0, 112, {0, 112, 1280, 799}},
        {1920, 1080, 95, 0, {95, 0, 1728, 1080}}, {1024, 768, 0, 64, {0, 64, 1024, 639}},
        {1440, 800, 79, 0, {79, 0, 1280, 800}},   {640, 400, 0, 0, {0, 0, 640, 400}},
    };
    for (const Case& c : cases)
    {
        fake.width = c.width;
        fake.height = c.height;
        module->updateViewport();
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
        EXPECT_EQ(windowWidth, c.width);
        EXPECT_EQ(windowHeight, c.height);
        EXPECT_EQ(letterboxX, c.barX);
        EXPECT_EQ(letterboxY, c.barY);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(viewport[i], c.viewport[i]) << "viewport value " << i;
    }
    // Full screen stretches whatever the aspect.
    windowMode = GLFW2_FULLSCREEN;
    fake.width = 1920;
    fake.height = 1080;
    module->updateViewport();
    windowMode = GLFW2_WINDOW;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(letterboxX, 0);
    EXPECT_EQ(viewport[2], 1920);
    EXPECT_EQ(viewport[3], 1080);
}
} // namespace

// Leaving out what opaque boxes and slopes hide must not change a pixel: translucent layers behind
// them, objects half off the screen's edges, a layer that drifts slower than the world, an opaque
// veil in front of the lit band, a shadowed light and the scene's fade, seen from two cameras.
TEST_F(GraphicsModuleTest, LeavingOutHiddenObjectsKeepsThePicture)
{
    settle(0.3f);
    TestLight light(-100, 50, 500, 1, 0.9f, 0.7f, true);
    module->addLight(&light);
    auto* backdrop = new TransformGraphicsObject(
        makeRectPolygon(900, 600, -1, -5, 0.5f, kTextureFitBounds, 0.4f, 0.5f, 0.9f, 0.5f), 0, 0);
    module->addObject(backdrop);
    addQuad(0, 0, 700, -1.0f, 0.9f, 0.6f, 0.2f)->setColor(0.9f, 0.6f, 0.2f, 0.6f);
    addQuad(-640, -100, 150, 0, 0.2f, 0.8f, 0.3f); // across the left edge
    addQuad(640, 400, 120, 0, 0.7f, 0.7f, 0.7f);   // over the upper right corner
    addQuad(-300, -250, 250, 0.2f, 0.5f, 0.4f, 0.3f);
    addQuad(-250, -200, 90, 0.5f, 1, 1, 1)->setColor(1, 1, 1, 0.4f);
    addQuad(250, 100, 160, 0.3f, 0.6f, 0.2f, 0.2f);
    addQuad(300, 150, 100, 1.2f, 0.05f, 0.05f, 0.1f); // a veil in front of the light map
    // Textured: stone, drawn without blending, under a falloff whose clear texels must still blend.
    const TextureManager& textures = *TextureManager::getInstance();
    const int stone = textures.getTextureId("stone.tga");
    const int falloff = textures.getTextureId("light1.tga");
    ASSERT_TRUE(stone >= 0 && textures.isOpaque(stone));
    ASSERT_TRUE(falloff >= 0 && !textures.isOpaque(falloff));
    addQuad(-120, 260, 130, 0.1f, 0.8f, 0.75f, 0.7f, stone);
    addQuad(-60, 200, 160, 0.15f, 0.9f, 0.9f, 0.6f, falloff);
    // A ridge's piece: an opaque slope over part of the translucent box and the backdrop.
    PolygonData slope = makeRectPolygon(1, 1, -1, -0.5f, 1, kTextureFitBounds, 0.3f, 0.3f, 0.35f, 1);
    slope.positions = {-400, -200, -400, 120, 350, 20, 350, -200};
    slope.texcoords.assign(8, 0.0f);
    module->addObject(new TransformGraphicsObject(slope, 0, 0));
    // The scene's fade half way, in the white texture the fades are drawn with.
    module->setSceneFadeColor(0.2f, 0.3f, 0.4f, 0.5f);

    struct View
    {
        float x, y, zoom;
    };
    for (const View view : {View{0, 0, 1}, View{137.3f, -61.7f, 0.7f}})
    {
        SCOPED_TRACE(testing::Message() << "camera at " << view.x << ", " << view.y << " zoom " << view.zoom);
        module->setCamera(new FreeCamera(view.x, view.y, view.zoom));
        const int differing = valuesTheCutsChange();
        shot.save(view.zoom == 1 ? "hidden_left_out" : "hidden_left_out_zoomed");
        EXPECT_EQ(differing, 0);
    }
    // The green box across the left edge still shows on the edge itself.
    module->setSceneFadeColor(0, 0, 0, 0);
    module->setCamera(new FreeCamera(0, 0, 1));
    frame();
    EXPECT_GT(shot.at(0, pixelY(-100), 1), shot.at(0, pixelY(-100), 0) + 20);
}

// A frame whose opaque backdrop paints the whole window is not cleared: the backdrop writes every
// pixel and its depth over what the last frame left, a nearer box among it, and the picture is the
// one a cleared frame gives, the light map over the lit objects included.
TEST_F(GraphicsModuleTest, ABackdropOverTheWholeWindowStandsForTheClear)
{
    settle(0.3f);
    TestLight light(-100, 50, 500, 1, 0.9f, 0.7f, true);
    module->addLight(&light);
    addQuad(0, 0, 700, -6, 0.35f, 0.3f, 0.4f, TextureManager::getInstance()->getTextureId("stone.tga"));
    addQuad(-200, -100, 60, 0, 0.8f, 0.8f, 0.8f);
    addQuad(150, 120, 90, -1, 0.2f, 0.7f, 0.3f)->setColor(0.2f, 0.7f, 0.3f, 0.5f);
    module->skipHidden = false;
    frame();
    const Screenshot cleared = shot;

    // The last frame leaves a bright box nearer than everything where the backdrop must paint.
    module->skipHidden = true;
    TransformGraphicsObject* stale = addQuad(300, -150, 120, 1.2f, 1, 0.1f, 0.1f);
    frame();
    stale->setPosition(5000, 5000);
    stale->updateBounds();
    frame();
    EXPECT_EQ(shot.colourValuesDiffering(cleared), 0);
}

// An interface pane of alpha 0 changes nothing; left out, the text over it still shows.
TEST_F(GraphicsModuleTest, AClearPaneLeftOutKeepsThePicture)
{
    settle(0.5f);
    addQuad(0, 0, 300, 0, 0.8f, 0.3f, 0.3f);
    auto* pane = new InterfaceGraphicsObject(100, 100, 1000, 700, -1);
    pane->setColor(1, 1, 1, 0);
    pane->setDepth(100);
    module->addInterfaceObject(pane);
    auto* mark = new InterfaceGraphicsObject(600, 380, 680, 420, -1);
    mark->setColor(0.1f, 0.9f, 0.1f, 1);
    mark->setDepth(101);
    module->addInterfaceObject(mark);
    EXPECT_EQ(valuesTheCutsChange(), 0);
    EXPECT_GT(shot.at(640, 400, 1), shot.at(560, 400, 1) + 40) << "the mark over the pane is missing";
}

// The light-map quad drawn only over the lit objects in front of its plane lights them as the whole
// quad does, and leaves the far layers and whatever lies behind the plane as they were: objects on
// the plane and just behind it, one across the window's edge, dust in the light, from two cameras.
TEST_F(GraphicsModuleTest, TheLightMapOverLitObjectsAloneKeepsThePicture)
{
    settle(0.2f);
    TestLight light(-50, 0, 600, 1, 0.8f, 0.6f, true);
    module->addLight(&light);
    addQuad(0, 0, 900, -5, 0.3f, 0.35f, 0.4f);
    addQuad(-200, -100, 40, 0, 0.8f, 0.8f, 0.8f);
    addQuad(100, 50, 25, -2, 0.7f, 0.6f, 0.5f);      // on the plane: lit
    addQuad(250, -150, 60, -2.5f, 0.6f, 0.7f, 0.5f); // just behind it: not lit
    addQuad(-640, 200, 70, 0.5f, 0.5f, 0.9f, 0.5f);  // across the left edge
    addQuad(30, 330, 15, 1, 0.9f, 0.9f, 0.3f);       // at the top of the lit band
    struct View
    {
        float x, y, zoom;
    };
    for (const View view : {View{0, 0, 1}, View{-83.1f, 47.9f, 1.6f}})
    {
        SCOPED_TRACE(testing::Message() << "camera at " << view.x << ", " << view.y << " zoom " << view.zoom);
        module->setCamera(new FreeCamera(view.x, view.y, view.zoom));
        seedEngineRandom(1);
        module->emitDust(btVector3(-100, -60, 0), 6);
        EXPECT_EQ(valuesTheCutsChange(), 0);
    }
}

// Behind an opaque scene fade nothing of the world shows but what stands in front of the fade, and
// the interface over it: left out, the picture stays the same, and the fade still runs its steps.
TEST_F(GraphicsModuleTest, AnOpaqueSceneFadeLeavesTheWorldBehindItOut)
{
    settle(0.4f);
    TestLight light(0, 0, 500, 1, 1, 1, false);
    module->addLight(&light);
    addQuad(0, 0, 900, -5, 0.3f, 0.35f, 0.4f);
    addQuad(-200, -100, 80, 0, 0.8f, 0.8f, 0.8f);
    addQuad(200, 100, 60, 3, 0.2f, 0.9f, 0.2f);
    addQuad(300, -200, 50, 60, 0.9f, 0.1f, 0.1f); // in front of the fade
    auto* mark = new InterfaceGraphicsObject(600, 380, 680, 420, -1);
    mark->setColor(0.1f, 0.1f, 0.9f, 1);
    mark->setDepth(101);
    module->addInterfaceObject(mark);
    for (const float alpha : {1.0f, 0.99f})
    {
        SCOPED_TRACE(testing::Message() << "fade alpha " << alpha);
        module->setSceneFadeColor(1, 1, 1, alpha);
        EXPECT_EQ(valuesTheCutsChange(), 0);
        EXPECT_GT(shot.at(pixelX(300), pixelY(-200), 0), shot.at(pixelX(300), pixelY(-200), 1) + 50)
            << "the box in front of the fade is missing";
        EXPECT_GT(shot.at(640, 400, 2), shot.at(640, 400, 0) + 100) << "the interface over the fade is missing";
    }
}
