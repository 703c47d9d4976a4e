// Frame cost of the renderer against plain OpenGL drawing the same picture: 300 textured polygons,
// 20 lines of text and the light-map pass at 1280 by 800. Run it from the game folder under a
// display (xvfb-run); it prints milliseconds per frame for both and their ratio. A second variant
// draws the same world under 10 shadow-casting scene lights and 3 particle emitters.
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "graphicsModule/GraphicsLetter.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightSource.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "platform/Glfw2.h"

#include <GL/gl.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kPolygons = 300;
constexpr int kTextLines = 20;
// Run untimed, so that first-use costs such as loading and driver set-up stay out of the averages.
constexpr int kWarmUpFrames = 30;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 60;
constexpr int kSceneLights = 10;
constexpr int kEmitters = 3;
constexpr unsigned kParticlesPerEmitter = 300;

const char* const kTextures[] = {"stone.tga", "wood.tga", "metal.tga", "rust.tga", "wall.tga", "dirt.tga"};

// A steady lamp, with or without shadows.
class BenchLight : public LightSource
{
public:
    // The size is the square's half extent, so a light of 250 covers 500 by 500 units around its
    // point.
    BenchLight(float x, float y, float size, int texture)
        : square(makeRectPolygon(size, size, texture, 0, 1, kTextureFitBounds, 0.8f, 0.7f, 0.5f, 0), x, y), size(size)
    {
        square.updateTexcoords();
    }
    GraphicsObject* lightDrawable() override { return &square; }
    bool castsShadows() override { return shadows; }
    // Read from the square on each call, so the point and bounds follow the square if it is moved.
    ShadowLight shadowLight() override
    {
        ShadowLight light;
        light.point = square.getMatrix().getOrigin();
        light.size = size;
        square.getBounds(light.minX, light.minY, light.maxX, light.maxY);
        return light;
    }
    // The plain side draws no glow, so the engine's lamp adds none either.
    void drawGlow() override {}

    TransformGraphicsObject square;
    float size;
    // Switched by main between timed spans: the same lamps serve the plain comparison and the
    // shadowed one.
    bool shadows = false;
};

// One polygon as plain OpenGL draws it: world vertices, texture coordinates, colours.
struct FlatPolygon
{
    // The three arrays run in step: vertex k owns 2 floats of xy, 2 of uv and 4 of rgba.
    int texture;
    float depth;
    std::vector<float> xy, uv, rgba;
};

// Applies the object's transform once, so the plain side does no matrix work while it is timed. A
// world vertex at (-620, 380) becomes (20, 780), while screen-space vertices keep their values.
// The result is a copy: the object must be placed, rotated and given its texture coordinates
// beforehand, as later changes do not reach it.
FlatPolygon flatten(GraphicsObjecte& object, bool screenSpace)
{
    FlatPolygon flat;
    flat.texture = object.polygon.textureId;
    btTransform at = object.getMatrix();
    flat.depth = at.getOrigin().z();
    for (int k = 0; k < object.polygon.vertexCount(); ++k)
    {
        btVector3 p = at(btVector3(object.polygon.positions[2 * k], object.polygon.positions[2 * k + 1], 0));
        // The benchmark's camera stands at (0, 0) with zoom 1: the world's origin is the screen centre.
        flat.xy.push_back(p.x() + (screenSpace ? 0 : 640));
        flat.xy.push_back(p.y() + (screenSpace ? 0 : 400));
        flat.uv.push_back(object.polygon.texcoords[2 * k]);
        flat.uv.push_back(object.polygon.texcoords[2 * k + 1]);
        for (int c = 0; c < 4; ++c)
            flat.rgba.push_back(object.polygon.colors[4 * k + c]);
    }
    return flat;
}

// Binds only when the texture changes. The caller's bound carries the current binding from one
// list to the next, so it must be updated whenever a texture is bound outside this function.
void drawFlat(const std::vector<FlatPolygon>& polygons, GLuint& bound)
{
    for (const FlatPolygon& p : polygons)
    {
        if (static_cast<GLuint>(p.texture) != bound)
        {
            bound = static_cast<GLuint>(p.texture);
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        glBegin(GL_POLYGON);
        for (size_t k = 0; k < p.xy.size() / 2; ++k)
        {
            glColor4f(p.rgba[4 * k], p.rgba[4 * k + 1], p.rgba[4 * k + 2], p.rgba[4 * k + 3]);
            glTexCoord2f(p.uv[2 * k], p.uv[2 * k + 1]);
            glVertex3f(p.xy[2 * k], p.xy[2 * k + 1], p.depth);
        }
        glEnd();
    }
}

// The same picture without the engine: light squares into the corner, copied, the polygons, the light
// map multiplied over them, the text.
void plainFrame(const std::vector<FlatPolygon>& world, const std::vector<FlatPolygon>& lightsFlat,
                const std::vector<FlatPolygon>& letters, GLuint lightMap)
{
    // Engine frames run between plain ones, so the binding of the previous plain frame cannot be
    // relied on; tracking starts afresh here.
    GLuint bound = 0xFFFFFFFFu;
    glBindTexture(GL_TEXTURE_2D, bound);
    glClearColor(0.2f, 0.2f, 0.2f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only the viewport shrinks, not the projection: the whole 1280 by 800 picture is squeezed
    // into the corner.
    glViewport(0, 0, kLightMapSize, kLightMapSize);
    // Without the depth test overlapping lights all count, and GL_ONE, GL_ONE adds them up on top
    // of the 0.2 clear colour.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE);
    drawFlat(lightsFlat, bound);
    // The copy must be taken before the next clear, which wipes the corner for the real picture.
    glBindTexture(GL_TEXTURE_2D, bound = lightMap);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, kLightMapSize, kLightMapSize, 0);

    glViewport(0, 0, 1280, 800);
    glClearColor(0.2f, 0.2f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawFlat(world, bound);
    // Multiplies what is on screen by the light map: a colour of 0.8 under a light of 0.25 becomes
    // 0.2.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, bound = lightMap);
    glColor4f(1, 1, 1, 1);
    // The reversed test lets the quad pass only where the stored depth is at or in front of its
    // own. With larger z being nearer, a quad at -2 then darkens the pixels a polygon has covered
    // and leaves the untouched background, whose depth is still the cleared maximum, at its clear
    // colour.
    glDepthFunc(GL_GEQUAL);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, -2);
    glTexCoord2f(0, 1);
    glVertex3f(0, 800, -2);
    glTexCoord2f(1, 1);
    glVertex3f(1280, 800, -2);
    glTexCoord2f(1, 0);
    glVertex3f(1280, 0, -2);
    glEnd();
    // Put back for the letters, and for the next frame, whose world drawing depends on it.
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawFlat(letters, bound);
    // The engine's frame ends in a swap too, so both sides pay for one.
    glfw().swapBuffers();
}

double millisecondsPerFrame(const std::function<void()>& frame)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerRound; ++i)
        frame();
    // OpenGL queues its commands, so without this wait the clock could stop while the last frames
    // are still being drawn. It is called once per round, which spreads its cost over 60 frames.
    glFinish();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kFramesPerRound;
}

// Maps a draw of 0 to low and 32767 to high; for 10 to 60, a draw of 16384 gives about 35.
float randomIn(float low, float high)
{
    return low + (high - low) * static_cast<float>(engineRandom()) / 32767.0f;
}

// The engine's picture as a PPM file, to look at what is being timed.
void savePicture(const char* path)
{
    // Reads the back buffer, whose content is undefined after a swap, so it has to run from
    // beforeSwap.
    std::vector<unsigned char> rgb(1280 * 800 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1280, 800, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    if (FILE* out = std::fopen(path, "wb"))
    {
        std::fprintf(out, "P6\n1280 800\n255\n");
        // OpenGL returns the bottom row first while PPM starts at the top, so the rows are written
        // from 799 down to 0.
        for (int y = 799; y >= 0; --y)
            std::fwrite(&rgb[static_cast<size_t>(y) * 1280 * 3], 1, 1280 * 3, out);
        std::fclose(out);
    }
}
} // namespace

// With file names as its arguments the benchmark also writes the engine's pictures there (the first
// variant's, then the second's).
int main(int argc, char** argv)
{
    if (!glfw().init())
        return 1;
    WindowRequest request;
    if (!glfw().openWindow(request))
    {
        std::printf("no window (run under xvfb-run)\n");
        return 1;
    }
    // Otherwise a swap may wait for the display's refresh, and both sides would measure that wait.
    glfw().swapInterval(0);
    Engine::createWithConfig(kDefaultConfigText);
    GraphicsModule* module = GraphicsModule::getInstance();
    Engine::getInstance()->addModule(module);
    // The plain side has no overlay or fade, so both are made fully transparent here.
    module->fullScreenOverlay->setColor(0, 0, 0, 0);
    module->setSceneFadeColor(0, 0, 0, 0);
    // The same 0.2 as the plain side's clear colour, so both pictures have equal base light.
    // Current and target values are set together, leaving no difference to fade across.
    for (int i = 0; i < 3; ++i)
        module->ambient[i] = module->ambientTarget[i] = 0.2f;
    TextureManager* textures = TextureManager::getInstance();

    std::vector<FlatPolygon> world, lightsFlat, letters;
    for (int i = 0; i < kPolygons; ++i)
    {
        // The six textures take turns, 50 polygons each, so neighbours in the list differ and the
        // plain side binds a texture for each polygon.
        int texture = textures->getTextureId(kTextures[i % (sizeof kTextures / sizeof *kTextures)]);
        float half = randomIn(10, 60);
        // Every tenth polygon, 30 in all, lies at 1.2, in front of the others, which range from
        // -0.5 to 0.9.
        float depth = i % 10 == 0 ? 1.2f : randomIn(-0.5f, 0.9f);
        auto* quad = new TransformGraphicsObject(
            makeRectPolygon(half, half * randomIn(0.5f, 1.5f), texture, depth, 1, kTextureTileWorld, 1, 1, 1, 1),
            randomIn(-620, 620), randomIn(-380, 380));
        quad->rotate(randomIn(-1, 1));
        quad->updateTexcoords();
        module->addObject(quad);
        // Taken last, after the rotation and the new texture coordinates, so the plain copy
        // matches what the engine draws.
        world.push_back(flatten(*quad, false));
    }
    std::vector<BenchLight*> lights;
    for (int i = 0; i < 3; ++i)
    {
        auto* light = new BenchLight(-400.0f + 400.0f * i, 0, 250, textures->getTextureId("light1.tga"));
        module->addLight(light);
        lights.push_back(light);
        // Drawn under the same projection into the 512 by 512 corner, as the light pass does.
        lightsFlat.push_back(flatten(light->square, false));
    }
    for (int line = 0; line < kTextLines; ++line)
    {
        auto* text = new Text("The dark gathers at the edges " + std::to_string(line), 0, 0, 12, 0.9f, 0.9f, 0.8f);
        // Lines are 38 apart, from y = 20 to 742, so all 20 start within the 800 high picture. The
        // letters are copied after this move and the depth change.
        text->move(20, 20 + 38.0f * line);
        text->setDepth(100);
        module->addInterfaceObject(text);
        for (GraphicsObject* child : text->children)
            letters.push_back(flatten(*static_cast<GraphicsLetter*>(child), true));
    }
    // The plain side copies its light map into the engine's own texture, so both draw with the
    // same texture object.
    GLuint lightMap = module->lightMapTexture;

    for (int i = 0; i < kWarmUpFrames; ++i)
    {
        module->update();
        plainFrame(world, lightsFlat, letters, lightMap);
    }
    if (argc > 1)
    {
        const char* path = argv[1];
        // The hook is set for a single untimed frame and cleared again, or the timed frames would
        // write the file as well.
        module->beforeSwap = [path] { savePicture(path); };
        module->update();
        module->beforeSwap = nullptr;
    }
    // Rounds alternate so that drift in the machine's speed hits both sides alike.
    auto engineFrame = [module, textures] {
        // Plain drawing bound textures behind the manager's back: make its next bind reach OpenGL.
        textures->boundId = -2;
        module->update();
    };
    double engineTotal = 0;
    double plainTotal = 0;
    double shadowedTotal = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        engineTotal += millisecondsPerFrame(engineFrame);
        plainTotal += millisecondsPerFrame([&] { plainFrame(world, lightsFlat, letters, lightMap); });
        // Shadows are on only for the third measurement and off again before the next round's
        // plain comparison.
        for (BenchLight* light : lights)
            light->shadows = true;
        shadowedTotal += millisecondsPerFrame(engineFrame);
        for (BenchLight* light : lights)
            light->shadows = false;
    }
    // The totals are sums of per-round averages, so dividing by the number of rounds gives the
    // mean frame time.
    double engineMs = engineTotal / kRounds;
    double plainMs = plainTotal / kRounds;
    std::printf("render_bench: %d polygons, %d text lines, %zu lights, light map %dx%d, 1280x800\n", kPolygons,
                kTextLines, lights.size(), kLightMapSize, kLightMapSize);
    std::printf("engine frame          %.3f ms\n", engineMs);
    std::printf("plain OpenGL          %.3f ms\n", plainMs);
    std::printf("ratio                 %.2f\n", engineMs / plainMs);
    std::printf("engine, lights shadowed %.3f ms (ratio %.2f; the plain side draws no shadows)\n",
                shadowedTotal / kRounds, shadowedTotal / plainTotal);

    // Detached before deletion so that the module keeps no pointer to a dead square. The polygons
    // and text stay for the second variant, and the plain side still draws these lights from its
    // flat copies.
    for (BenchLight* light : lights)
    {
        module->detachObject(&light->square);
        delete light;
    }

    // The second variant: flickering, shadow-casting scene lights and particle emitters, each light
    // placed by its polygon offset (no body) and lit as its first update would.
    std::vector<LightAdd*> sceneLights;
    for (int i = 0; i < kSceneLights; ++i)
    {
        LightProperties p;
        p.size = 220;
        p.red = 0.5f;
        p.green = 0.4f;
        p.blue = 0.3f;
        p.flicker = 7;
        p.castsShadows = true;
        // Lights stand 120 apart from x = -540 to 540, alternating between y = 150 and -150. The
        // shadow origin is the same point as the polygon offset.
        p.polygonOffsetX = p.shadowOriginX = -540.0f + 120.0f * i;
        p.polygonOffsetY = p.shadowOriginY = i % 2 == 0 ? 150.0f : -150.0f;
        p.texture = textures->getTextureId("light1.tga");
        auto* light = new LightAdd(p);
        light->on = 1;
        sceneLights.push_back(light);
    }
    std::vector<ParticleEmiter*> emitters;
    for (int i = 0; i < kEmitters; ++i)
    {
        ParticleProperties p;
        p.startSize = 12;
        // The third emitter differs from the first two: it lies at depth 2, in front of the
        // polygons, and is additive with its own texture.
        p.depth = i == 2 ? 2.0f : 0.5f;
        p.texture = textures->getTextureId(i == 2 ? "particle14.tga" : "particle8.tga");
        // Far beyond the 120 steps run below, so the particle count should hold for the timed
        // frames.
        p.lifetime = 1e6f;
        p.startColor[0] = p.startColor[1] = p.startColor[2] = 0.8f;
        p.startColor[3] = 1;
        p.speed = 200;
        p.spinRange = 3;
        p.spread = 3.1415927f;
        p.additive = i == 2 ? 1 : 0;
        auto* emitter = new ParticleEmiter(p);
        // Bursts at x = -400, 0 and 400, with 300 particles each, 900 together.
        emitter->burst(btVector3(-400.0f + 400.0f * i, 0, 0), kParticlesPerEmitter);
        // Spread the particles over the screen once; the frames then only draw them.
        for (int step = 0; step < 120; ++step)
            emitter->stepParticles();
        emitters.push_back(emitter);
    }
    for (int i = 0; i < kWarmUpFrames; ++i)
        engineFrame();
    if (argc > 2)
    {
        const char* path = argv[2];
        module->beforeSwap = [path] { savePicture(path); };
        module->update();
        module->beforeSwap = nullptr;
    }
    // The plain frame is timed anew instead of reusing the first variant's total, so that both
    // halves of the ratio come from the same stretch of time.
    double sceneTotal = 0;
    double plainAgain = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        sceneTotal += millisecondsPerFrame(engineFrame);
        plainAgain += millisecondsPerFrame([&] { plainFrame(world, lightsFlat, letters, lightMap); });
    }
    std::printf("engine, %d shadowed lights and %d emitters of %u particles %.3f ms (ratio %.2f to plain OpenGL, "
                "which draws 3 lights, no shadows and no particles)\n",
                kSceneLights, kEmitters, kParticlesPerEmitter, sceneTotal / kRounds, sceneTotal / plainAgain);
    // Lights and emitters are deleted while the engine still exists. The engine goes next, and the
    // window last, because the OpenGL context ends with it.
    for (LightAdd* light : sceneLights)
        delete light;
    for (ParticleEmiter* emitter : emitters)
        delete emitter;
    Engine::destroy();
    glfw().terminate();
    return 0;
}
