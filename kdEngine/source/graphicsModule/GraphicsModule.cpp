#include "graphicsModule/GraphicsModule.h"

#include "core/Config.h"
#include "core/EngineError.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/GraphicsRecords.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/Letterbox.h"
#include "graphicsModule/LightFramebuffer.h"
#include "graphicsModule/LightProbe.h"
#include "graphicsModule/LightSource.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TextureManager.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/btFixedWorld.h"
#include "platform/AchievementService.h"
#include "platform/Glfw2.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addition.h"
#include "sound/SoundManager.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

bool debugDrawEnabled = false;
int letterboxX = 0;
int letterboxY = 0;
float renderAlpha = 1.0f;

GraphicsModule* GraphicsModule::instance = nullptr;

namespace {
constexpr float kVirtualW = 1280.0f;
constexpr float kVirtualH = 800.0f;
constexpr float kNear = -1000.0f;
constexpr float kFar = 1000.0f;
constexpr float kClearBlue[4] = {0.390625f, 0.58203125f, 1.0f, 1.0f};
constexpr float kCursorSize = 10.0f;
constexpr float kCursorColor[4] = {0.5f, 0.5f, 1.0f, 1.0f};
constexpr float kCursorDepth = 900.0f;
constexpr float kFullScreenOverlayDepth = 920.0f;
constexpr float kSceneOverlayDepth = 50.0f;
constexpr float kBrightnessDepth = 950.0f;
// Depth bands: lit by the light map (up to kLitBandTop), tinted by the ambient colour, in front of
// the glows.
constexpr float kGlowPlane = 1.5f;
// A far face: an opaque polygon in the lit band this far back at most (a lit wall). Where such faces
// cover this share of the view, the lit band takes the light map as it is drawn.
constexpr float kFarFaceTop = -1.0f;
constexpr double kFarFaceShare = 0.5;
// An opaque object in the lit band is drawn apart where no light reaches once it covers this share of the view.
constexpr double kSplitShare = 0.125;
// The light-map quad is drawn over squares of this many window pixels that hold lit objects.
constexpr int kLightMapCell = 32;
// Ambient and fades move this much per physics step, and snap once they are this close.
constexpr float kFadeStep = 0.01f;

// The three burst sources: dust from impacts, blood, and the level logic's additive glow.
constexpr float kBurstSpinRange = 5.0f;
constexpr float kBurstSpread = 3.1415927f;

struct BurstRow
{
    const char* texture;
    float startSize;
    float endSize;
    float depth;
    float lifetime;
    float fadeTime;
    float startColor[4];
    float endColor[4];
    float speed;
    float acceleration[2];
    int additive;
};

constexpr BurstRow kDustRow = {"particle8.tga",       25, 30,     0, 40, 30, {0.2f, 0.2f, 0.2f, 1},
                               {0.8f, 0.8f, 0.8f, 0}, 50, {0, 3}, 0};
constexpr BurstRow kBloodRow = {"particle.tga", 10, 20, 0, 20, 20, {1, 0, 0, 1}, {1, 0, 0, 0}, 150, {0, -3}, 0};
constexpr BurstRow kGlowRow = {"particle14.tga", 25,  30,     2, 40, 30, {0.4f, 0.4f, 0.1f, 1},
                               {0.1f, 0, 0, 0},  100, {0, 3}, 1};

ParticleProperties burstProperties(const BurstRow& row)
{
    ParticleProperties p;
    p.texture = TextureManager::getInstance()->getTextureId(row.texture);
    p.startSize = row.startSize;
    p.endSize = row.endSize;
    p.depth = row.depth;
    p.lifetime = row.lifetime;
    p.fadeTime = row.fadeTime;
    std::copy(row.startColor, row.startColor + 4, p.startColor);
    std::copy(row.endColor, row.endColor + 4, p.endColor);
    p.speed = row.speed;
    p.acceleration[0] = row.acceleration[0];
    p.acceleration[1] = row.acceleration[1];
    p.acceleration[2] = 0;
    p.spinRange = kBurstSpinRange;
    p.spread = kBurstSpread;
    p.rate = 0;
    p.additive = row.additive;
    return p;
}

const char* const kCursorTexture = "particle7.tga";
const char* const kOverlayTexture = "null.tga";

bool overlaps(float minX, float minY, float maxX, float maxY, const GraphicsModule& m)
{
    return !(maxX < m.visibleLeft || minX > m.visibleRight || maxY < m.visibleBottom || minY > m.visibleTop);
}

// Whether an ellipse (centre, radii) meets a box: the box's point nearest the centre, in units of
// the radii, lies within 1.
bool ellipseMeetsBox(double cx, double cy, double rx, double ry, double x0, double y0, double x1, double y1)
{
    const double dx = (std::clamp(cx, x0, x1) - cx) / rx;
    const double dy = (std::clamp(cy, y0, y1) - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Whether what a light adds to the light map can reach the view: its square, and its circle where
// it tells one and hidden work is skipped.
bool lightReachesView(LightSource& light, const GraphicsModule& m)
{
    float minX, minY, maxX, maxY;
    light.lightDrawable()->getBounds(minX, minY, maxX, maxY);
    if (!overlaps(minX, minY, maxX, maxY, m))
        return false;
    float cx, cy, radius;
    if (!m.skipHidden || !light.litCircle(cx, cy, radius) || !(radius > 0.0f))
        return true;
    return ellipseMeetsBox(cx, cy, radius, radius, m.visibleLeft, m.visibleBottom, m.visibleRight, m.visibleTop);
}

// Single precision on purpose: the fades' step counts (101 steps from 0 to 1) follow from it.
void stepToward(float& current, float target)
{
    if (std::fabs(current - target) <= kFadeStep)
        current = target;
    else if (current < target)
        current += kFadeStep;
    else
        current -= kFadeStep;
}

void fadeOverlay(InterfaceGraphicsObject& overlay, const float target[4])
{
    float c[4];
    overlay.getColor(c[0], c[1], c[2], c[3]);
    for (int i = 0; i < 4; ++i)
        stepToward(c[i], target[i]);
    overlay.setColor(c[0], c[1], c[2], c[3]);
}

float overlayAlpha(InterfaceGraphicsObject& overlay)
{
    float r, g, b, a;
    overlay.getColor(r, g, b, a);
    return a;
}

void drawScreenQuad(float x0, float y0, float x1, float y1, float z)
{
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x0, y1, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x1, y0, z);
    glEnd();
}

// A screen quad of alpha 0 everywhere changes no pixel; left out unless its depth could still hide the
// cursor drawn after it.
bool isClearPane(GraphicsObject* object)
{
    auto* pane = dynamic_cast<InterfaceGraphicsObject*>(object);
    if (!pane || typeid(*pane) != typeid(InterfaceGraphicsObject) || pane->getDepth() > kCursorDepth)
        return false;
    const std::vector<float>& colors = pane->polygon.colors;
    if (colors.size() < 2 * pane->polygon.positions.size())
        return false;
    for (size_t k = 3; k < colors.size(); k += 4)
        if (colors[k] != 0.0f)
            return false;
    return true;
}

template <typename T> bool contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The boxes (x, y, width, height) of a grid of cells over a window area (x, y, width, height) whose
// cells hold `value`: runs along each row, a run the same as the one below it joining its box.
void cellBoxes(const std::vector<char>& cells, int columns, int rows, char value, const int* area,
               std::vector<std::array<int, 4>>& boxes)
{
    std::vector<size_t> open;
    for (int r = 0; r < rows; ++r)
    {
        std::vector<size_t> next;
        for (int c = 0; c < columns;)
        {
            if (cells[static_cast<size_t>(r) * columns + c] != value)
            {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns && cells[static_cast<size_t>(r) * columns + c] == value)
                ++c;
            const int x0 = area[0] + start * kLightMapCell;
            const int x1 = area[0] + std::min(area[2], c * kLightMapCell);
            const int y0 = area[1] + r * kLightMapCell;
            const int y1 = area[1] + std::min(area[3], (r + 1) * kLightMapCell);
            auto below = std::find_if(open.begin(), open.end(), [&](size_t i) {
                return boxes[i][0] == x0 && boxes[i][2] == x1 - x0 && boxes[i][1] + boxes[i][3] == y0;
            });
            if (below != open.end())
            {
                boxes[*below][3] = y1 - boxes[*below][1];
                next.push_back(*below);
            }
            else
            {
                boxes.push_back({x0, y0, x1 - x0, y1 - y0});
                next.push_back(boxes.size() - 1);
            }
        }
        open.swap(next);
    }
}

// Where a world point lands in the window: x -> ox + sx * x, y -> oy + sy * y, for an upright camera
// over the given viewport.
struct WorldToWindow
{
    double sx, sy, ox, oy;
};

WorldToWindow worldToWindow(Camera& camera, const int* viewport)
{
    const double sx = camera.getZoom() * static_cast<double>(viewport[2]) / kVirtualW;
    const double sy = camera.getZoom() * static_cast<double>(viewport[3]) / kVirtualH;
    return {sx, sy, viewport[0] + viewport[2] / 2.0 - sx * camera.getX(),
            viewport[1] + viewport[3] / 2.0 - sy * camera.getY()};
}

// The cell a window coordinate falls in, -1 and `cells` standing for anything before and after.
int cellOf(double v, int cells)
{
    return static_cast<int>(std::clamp(std::floor(v / kLightMapCell), -1.0, static_cast<double>(cells)));
}
} // namespace

GraphicsModule* GraphicsModule::getInstance()
{
    if (!instance)
        new GraphicsModule();
    return instance;
}

GraphicsModule::GraphicsModule()
{
    // Set first: what the constructor builds may already ask for the module.
    instance = this;
    try
    {
        debugDrawEnabled = getModifierBool("DEBUG_DRAW");
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
    }
    try
    {
        brightness = getModifierFloat("BRIGHTNESS");
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
    }
    camera = new FreeCamera(0.0f, 0.0f, 1.0f);
    TextureManager::getInstance()->loadAll();

    cursor.reset(new InterfaceGraphicsObject(0, 0, kCursorSize, kCursorSize, kCursorTexture));
    cursor->centerVertices();
    cursor->setColor(kCursorColor[0], kCursorColor[1], kCursorColor[2], kCursorColor[3]);
    cursor->setDepth(kCursorDepth);

    // Black at start; the picture fades in as soon as physics steps run, unless the game sets other colours.
    fullScreenOverlay.reset(new InterfaceGraphicsObject(0, 0, kVirtualW, kVirtualH, kOverlayTexture));
    fullScreenOverlay->setDepth(kFullScreenOverlayDepth);
    fullScreenOverlay->setColor(0, 0, 0, 1);
    sceneOverlay.reset(new InterfaceGraphicsObject(0, 0, kVirtualW, kVirtualH, kOverlayTexture));
    sceneOverlay->setDepth(kSceneOverlayDepth);
    sceneOverlay->setColor(0, 0, 0, 1);

    // Each joins the world list as it is made: dust, blood, glow.
    dustEmitter.reset(new ParticleEmiter(burstProperties(kDustRow)));
    bloodEmitter.reset(new ParticleEmiter(burstProperties(kBloodRow)));
    glowEmitter.reset(new ParticleEmiter(burstProperties(kGlowRow)));
    registerGraphicsRecords();

    setUpOpenGl();
    glfw().hideCursor();

    SoundManager::listenerPosition = [](float& x, float& y) {
        x = 0.0f;
        y = 0.0f;
        if (instance && instance->camera)
        {
            x = instance->camera->getX();
            y = instance->camera->getY();
        }
    };
    refreshRenderContext();
}

void GraphicsModule::setUpOpenGl()
{
    glEnable(GL_MULTISAMPLE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kVirtualW, 0, kVirtualH, kNear, kFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glClearColor(kClearBlue[0], kClearBlue[1], kClearBlue[2], kClearBlue[3]);
    updateViewport();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, windowWidth, windowHeight);
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    textureUnits = units;

    GLuint name = 0;
    glGenTextures(1, &name);
    lightMapTexture = name;
    TextureManager* textures = TextureManager::getInstance();
    textures->bind(static_cast<int>(lightMapTexture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    std::vector<unsigned char> zeros(static_cast<size_t>(kLightMapSize) * kLightMapSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kLightMapSize, kLightMapSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    textures->bind(-1);
}

namespace {
template <typename T> void eraseListed(std::vector<T*>& list, const T* item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// Scene objects that outlive the module lose their drawings to it, as they lose their bodies to
// the physics module, and keep the lights and emitters among their additions, which they own.
void releaseSceneHoldings(std::vector<GraphicsObject*>& worldObjects, std::vector<LightSource*>& lights)
{
    if (!SceneManager::exists())
        return;
    SceneManager* scene = SceneManager::getInstance();
    auto release = [&](SceneObject* owner) {
        if (owner->graphics &&
            std::find(worldObjects.begin(), worldObjects.end(), owner->graphics) != worldObjects.end())
            owner->graphics = nullptr;
        for (So_Addition* addition : owner->additions)
        {
            if (auto* light = dynamic_cast<LightSource*>(addition))
                eraseListed(lights, light);
            if (auto* drawable = dynamic_cast<GraphicsObject*>(addition))
                eraseListed(worldObjects, drawable);
        }
    };
    for (SceneObject* owner : scene->sceneObjects)
        release(owner);
    for (SceneObject* owner : scene->debris)
        release(owner);
}
} // namespace

GraphicsModule::~GraphicsModule()
{
    releaseSceneHoldings(worldObjects, lights);
    dustEmitter.reset();
    glowEmitter.reset();
    bloodEmitter.reset();
    // Last to first; an object whose destructor takes itself out of the list is not taken twice.
    while (!worldObjects.empty())
    {
        GraphicsObject* object = worldObjects.back();
        delete object;
        if (!worldObjects.empty() && worldObjects.back() == object)
            worldObjects.pop_back();
    }
    while (!lights.empty())
    {
        LightSource* light = lights.back();
        delete light;
        if (!lights.empty() && lights.back() == light)
            lights.pop_back();
    }
    while (!interfaceObjects.empty())
    {
        GraphicsObject* object = interfaceObjects.back();
        delete object;
        if (!interfaceObjects.empty() && interfaceObjects.back() == object)
            interfaceObjects.pop_back();
    }
    delete camera;
    camera = nullptr;
    cursor.reset();
    fullScreenOverlay.reset();
    sceneOverlay.reset();
    lightFramebuffer.reset();
    renderContext().camera = nullptr;
    SoundManager::listenerPosition = nullptr;
    if (instance == this)
        instance = nullptr;
}

void GraphicsModule::addObject(GraphicsObject* object)
{
    if (!object)
        return;
    if (contains(worldObjects, object))
    {
        std::printf("there already is such GraphicsObject!\n");
        return;
    }
    worldObjects.push_back(object);
}

void GraphicsModule::removeObject(GraphicsObject* object)
{
    if (!object)
        return;
    auto it = std::find(worldObjects.begin(), worldObjects.end(), object);
    if (it == worldObjects.end())
    {
        std::printf("GraphicsObject not exist!\n");
        return;
    }
    // Out of the list before the destructor runs, which may look at the list itself.
    worldObjects.erase(it);
    delete object;
}

void GraphicsModule::addInterfaceObject(GraphicsObject* object)
{
    if (!object)
        return;
    if (contains(interfaceObjects, object))
    {
        std::printf("there already is such GraphicsObject!\n");
        return;
    }
    interfaceObjects.push_back(object);
}

void GraphicsModule::removeInterfaceObject(GraphicsObject* object)
{
    if (!object)
        return;
    auto it = std::find(interfaceObjects.begin(), interfaceObjects.end(), object);
    if (it == interfaceObjects.end())
    {
        std::printf("GraphicsObject not exist!\n");
        return;
    }
    interfaceObjects.erase(it);
    delete object;
}

void GraphicsModule::addLight(LightSource* light)
{
    if (!light)
        return;
    if (contains(lights, light))
    {
        std::printf("there already is such GraphicsObject!\n");
        return;
    }
    lights.push_back(light);
}

void GraphicsModule::detachObject(GraphicsObject* object)
{
    auto it = std::find(worldObjects.begin(), worldObjects.end(), object);
    if (it != worldObjects.end())
    {
        worldObjects.erase(it);
        return;
    }
    auto light =
        std::find_if(lights.begin(), lights.end(), [object](LightSource* l) { return l->lightDrawable() == object; });
    if (light != lights.end())
    {
        lights.erase(light);
        return;
    }
    std::printf("GraphicsObject not exist!\n");
}

void GraphicsModule::queueRemoval(GraphicsObject* object)
{
    if (object && !contains(pendingRemovals, object))
        pendingRemovals.push_back(object);
}

void GraphicsModule::addLightReader(LightProbe* reader)
{
    if (reader && !contains(lightReaders, reader))
        lightReaders.push_back(reader);
}

void GraphicsModule::removeLightReader(LightProbe* reader)
{
    lightReaders.erase(std::remove(lightReaders.begin(), lightReaders.end(), reader), lightReaders.end());
}

void GraphicsModule::setCamera(Camera* newCamera)
{
    if (!newCamera || newCamera == camera)
        return;
    delete camera;
    camera = newCamera;
    renderContext().camera = camera;
}

void GraphicsModule::emitDust(const btVector3& position, unsigned count)
{
    dustEmitter->burst(position, count);
}
void GraphicsModule::emitBlood(const btVector3& position, unsigned count)
{
    bloodEmitter->burst(position, count);
}
void GraphicsModule::emitParticles(const btVector3& position, unsigned count)
{
    glowEmitter->burst(position, count);
}

void GraphicsModule::setSceneFadeColor(float r, float g, float b, float a)
{
    sceneOverlay->setColor(r, g, b, a);
    sceneFadeTarget[0] = r;
    sceneFadeTarget[1] = g;
    sceneFadeTarget[2] = b;
    sceneFadeTarget[3] = a;
}

namespace {
void startFade(InterfaceGraphicsObject& overlay, float targetOf[4], const float* from, const float target[4])
{
    if (from)
        overlay.setColor(from[0], from[1], from[2], from[3]);
    std::copy(target, target + 4, targetOf);
}
} // namespace

void GraphicsModule::fadeFullScreen(const float* from, const float target[4])
{
    startFade(*fullScreenOverlay, fullScreenFadeTarget, from, target);
}

void GraphicsModule::fadeScene(const float* from, const float target[4])
{
    startFade(*sceneOverlay, sceneFadeTarget, from, target);
}

bool GraphicsModule::isSceneFadeWhite() const
{
    return sceneFadeTarget[0] == 1.0f && sceneFadeTarget[1] == 1.0f && sceneFadeTarget[2] == 1.0f &&
           sceneFadeTarget[3] == 1.0f;
}

bool GraphicsModule::isFadeClear()
{
    return overlayAlpha(*sceneOverlay) == 0.0f && overlayAlpha(*fullScreenOverlay) == 0.0f;
}

void GraphicsModule::updateAmbient()
{
    for (int i = 0; i < 3; ++i)
        stepToward(ambient[i], ambientTarget[i]);
}

void GraphicsModule::updateFades()
{
    fadeOverlay(*sceneOverlay, sceneFadeTarget);
    fadeOverlay(*fullScreenOverlay, fullScreenFadeTarget);
    bloodEmitter->stepParticles();
    glowEmitter->stepParticles();
    dustEmitter->stepParticles();
}

void GraphicsModule::updateViewport()
{
    int width = 0;
    int height = 0;
    glfw().getWindowSize(width, height);
    // A minimised window reports 0 by 0: keep the last real size rather than divide by it.
    if (width <= 0 || height <= 0)
        return;
    windowWidth = width;
    windowHeight = height;
    Letterbox box = Letterbox::fit(width, height, windowMode == GLFW2_FULLSCREEN);
    letterboxX = box.barX;
    letterboxY = box.barY;
    glViewport(box.viewport[0], box.viewport[1], box.viewport[2], box.viewport[3]);
}

void GraphicsModule::worldToLightmap(float x, float y, int& px, int& py)
{
    double z = camera->getZoom();
    double cx = camera->getX();
    double cy = camera->getY();
    double fx = z * (kVirtualW / 2 / z - cx + x) * kLightMapSize / kVirtualW;
    double fy = z * (kVirtualH / 2 / z - cy + y) * kLightMapSize / kVirtualH;
    // A zoom of 0 or a point far away must not turn into an undefined conversion; such points are off the map.
    constexpr double kLimit = 1e9;
    px = std::isfinite(fx) && std::fabs(fx) < kLimit ? static_cast<int>(fx) : -1;
    py = std::isfinite(fy) && std::fabs(fy) < kLimit ? static_cast<int>(fy) : -1;
}

bool GraphicsModule::compareDepth(GraphicsObject* a, GraphicsObject* b)
{
    float da = a->getDepth();
    float db = b->getDepth();
    if (da != db)
        return da < db;
    return a->texture() < b->texture();
}

void GraphicsModule::refreshRenderContext()
{
    RenderContext& context = renderContext();
    context.camera = camera;
    context.visibleLeft = visibleLeft;
    context.visibleBottom = visibleBottom;
    context.visibleRight = visibleRight;
    context.visibleTop = visibleTop;
    for (int i = 0; i < 3; ++i)
        context.ambient[i] = ambient[i];
    context.debugDraw = debugDrawEnabled;
}

void GraphicsModule::update()
{
    int width = 0;
    int height = 0;
    glfw().getWindowSize(width, height);
    if (width <= 0 || height <= 0 || glfw().getWindowParam(GLFW2_ICONIFIED))
        return;

    achievements().runCallbacks();
    TextureManager::getInstance()->setWhiteUntextured(skipHidden);
    // Whoever took the camera away left none: draw from where the first camera stands.
    if (!camera)
        camera = new FreeCamera(0.0f, 0.0f, 1.0f);
    camera->update();
    renderAlpha = 1.0f;
    if (physicsModule && physicsModule->period > 0.0)
        renderAlpha = static_cast<float>(std::min(1.0, physicsModule->accumulator / physicsModule->period));
    camera->getVisibleRect(visibleLeft, visibleBottom, visibleRight, visibleTop);
    refreshRenderContext();

    for (LightSource* light : lights)
    {
        light->lightDrawable()->syncWithBody();
        light->lightDrawable()->updateBounds();
    }
    for (GraphicsObject* object : worldObjects)
    {
        object->syncWithBody();
        object->updateBounds();
    }
    std::stable_sort(worldObjects.begin(), worldObjects.end(), compareDepth);

    lightPass();
    scenePass();
    // Read once the scene is handed over, so the renderer draws the light map while the scene is
    // still being given to it, instead of waiting for it first.
    if (lightMapOffscreen())
    {
        lightFramebuffer->bind();
        readLights();
        lightFramebuffer->unbind();
    }

    std::vector<GraphicsObject*> removals;
    removals.swap(pendingRemovals);
    for (GraphicsObject* object : removals)
        removeObject(object);

    if (debugDrawEnabled && physicsModule && physicsModule->getWorld())
        physicsModule->getWorld()->debugDrawWorld();
    observe(FrameStage::Brightness);
    applyBrightness();
    observe(FrameStage::Done);
    if (beforeSwap)
        beforeSwap();
    glfw().swapBuffers();
}

void GraphicsModule::lightPass()
{
    TextureManager* textures = TextureManager::getInstance();
    // The light map is drawn into a texture of its own, which the scene pass then samples: copying
    // it out of the window costs more than drawing it. Without framebuffer objects it is drawn in
    // the window's lower-left corner and copied, which a window smaller than the map cannot hold.
    if (!lightFramebuffer && !lightFramebufferTried)
    {
        lightFramebuffer = LightFramebuffer::create(kLightMapSize);
        lightFramebufferTried = true;
    }
    const bool offscreen = lightMapOffscreen();
    if (offscreen)
        lightFramebuffer->bind();
    // Only the corner that becomes the light map is cleared and drawn: the scene pass paints the
    // whole window again, so clearing it here as well would cost a full-screen fill for nothing.
    // The depth buffer is left alone: no light tests it, and the scene pass clears it.
    const int scissorWidth = kLightMapSize;
    const int scissorHeight = kLightMapSize;

    glScissor(0, 0, scissorWidth, scissorHeight);
    glClearColor(ambient[0], ambient[1], ambient[2], 0.0f);
    textures->bind(-1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, kLightMapSize, kLightMapSize);
    glDisable(GL_DEPTH_TEST);
    renderContext().trimLights = skipHidden;

    float x0, y0, x2, y2;
    camera->viewportToWorld(0, 0, x0, y0, kLightMapSize, kLightMapSize);
    camera->viewportToWorld(2, 2, x2, y2, kLightMapSize, kLightMapSize);
    const float pixelsX = x2 - x0;
    const float pixelsY = y0 - y2;

    // The light-map boxes of the shadowed lights drawn this frame: a light's shadow marks need
    // clearing only where a later one of them reads the alpha again (the copy into the light map
    // takes the colour alone, and the scene pass clears the window).
    std::vector<std::array<int, 4>> shadowBoxes;
    for (LightSource* light : lights)
    {
        float minX, minY, maxX, maxY;
        light->lightDrawable()->getBounds(minX, minY, maxX, maxY);
        if (light->castsShadows() && lightReachesView(*light, *this))
            shadowBoxes.push_back(lightMapBox(minX, minY, maxX, maxY));
    }
    size_t shadowed = 0;
    for (LightSource* light : lights)
    {
        if (!lightReachesView(*light, *this))
            continue;
        if (light->castsShadows())
        {
            const std::array<int, 4>& box = shadowBoxes[shadowed++];
            const bool readAgain =
                !skipHidden ||
                std::any_of(shadowBoxes.begin() + static_cast<long>(shadowed), shadowBoxes.end(),
                            [&box](const std::array<int, 4>& later) {
                                return later[0] < box[2] && box[0] < later[2] && later[1] < box[3] && box[1] < later[3];
                            });
            drawShadowedLight(*light, pixelsX, pixelsY, readAgain);
        }
        else
        {
            glScissor(0, 0, scissorWidth, scissorHeight);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            glBlendFunc(GL_ONE, GL_ONE);
            observe(FrameStage::Light, light->lightDrawable());
            light->lightDrawable()->render();
        }
    }

    renderContext().trimLights = false;
    if (offscreen)
    {
        lightFramebuffer->unbind();
        return;
    }
    // The readers sample the light map while it is still in the window, before the scene covers it.
    readLights();
    textures->bind(static_cast<int>(lightMapTexture));
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, kLightMapSize, kLightMapSize, 0);
}

std::array<int, 4> GraphicsModule::lightMapBox(float minX, float minY, float maxX, float maxY)
{
    int x0, y0, x1, y1;
    worldToLightmap(minX, minY, x0, y0);
    worldToLightmap(maxX, maxY, x1, y1);
    return {x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

void GraphicsModule::drawShadowedLight(LightSource& light, float pixelsX, float pixelsY, bool clearMarks)
{
    GraphicsObject* drawable = light.lightDrawable();
    float minX, minY, maxX, maxY;
    drawable->getBounds(minX, minY, maxX, maxY);
    const std::array<int, 4> box = lightMapBox(minX, minY, maxX, maxY);
    glScissor(box[0], box[1], box[2] - box[0], box[3] - box[1]);

    // Shadows go into alpha only; untextured, so a light texture bound by the previous light cannot
    // thin them out.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0, 0, 0, 1);
    TextureManager::getInstance()->bind(-1);
    ShadowLight shadow = light.shadowLight();
    observe(FrameStage::Shadows, drawable);
    for (size_t i = 0; i < worldObjects.size(); ++i)
        worldObjects[i]->drawShadow(shadow);

    // The light adds its colour only where no shadow marked the alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    observe(FrameStage::Light, drawable);
    drawable->render();
    if (!clearMarks)
    {
        glColor4f(0, 0, 0, 1);
        return;
    }

    // Clear the marks for the next light, two light-map pixels beyond this light's box.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glDisable(GL_BLEND);
    glColor4f(0, 0, 0, 0);
    observe(FrameStage::ShadowClear, drawable);
    drawWorldRect(minX - pixelsX, minY - pixelsY, maxX + pixelsX, maxY + pixelsY);
    glEnable(GL_BLEND);
    glColor4f(0, 0, 0, 1);
}

void GraphicsModule::drawWorldRect(float x0, float y0, float x1, float y1)
{
    glPushMatrix();
    camera->applyTransform(1.0f);
    drawScreenQuad(x0, y0, x1, y1, 0.0f);
    glPopMatrix();
}

void GraphicsModule::readLights()
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (LightProbe* reader : lightReaders)
    {
        if (!reader->isBound())
            continue;
        btVector3 point = reader->samplePoint();
        int px, py;
        worldToLightmap(point.x(), point.y(), px, py);
        if (px >= 0 && px <= kLightMapSize && py >= 0 && py <= kLightMapSize)
        {
            // The far edge counts as inside but has no pixel of its own; it reads the last one.
            unsigned char rgb[4] = {0, 0, 0, 0};
            glReadPixels(std::min(px, kLightMapSize - 1), std::min(py, kLightMapSize - 1), 1, 1, GL_RGB,
                         GL_UNSIGNED_BYTE, rgb);
            reader->storeLight(rgb[0], rgb[1], rgb[2], true);
        }
        else
        {
            auto channel = [](float value) { return static_cast<unsigned char>(std::clamp(value, 0.0f, 1.0f) * 255); };
            reader->storeLight(channel(ambient[0]), channel(ambient[1]), channel(ambient[2]), false);
        }
    }
}

void GraphicsModule::scenePass()
{
    TextureManager* textures = TextureManager::getInstance();
    glScissor(0, 0, windowWidth, windowHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    veilDepth = skipHidden && sceneVeiled() ? kSceneOverlayDepth : -1e30f;
    judgeCover();
    // Clearing the window costs as much as a full-screen fill; an opaque backdrop over all of it,
    // drawn first, paints every pixel and depth instead.
    painter = cover.wholeWindowPainter();
    if (painter != OpaqueCover::kNoPainter &&
        (worldObjects[painter]->getDepth() > kLitBandTop || worldObjects[painter]->getDepth() < veilDepth))
        painter = OpaqueCover::kNoPainter;
    if (painter == OpaqueCover::kNoPainter)
    {
        glClearColor(ambient[0], ambient[1], ambient[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    updateViewport();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, kAlphaCutoff);
    const bool litInDrawing = beginLightingByMap();
    if (litInDrawing)
        splitViewByLight();
    renderBand(FrameStage::LitBand, [](float depth) { return depth <= kLitBandTop; });
    if (litInDrawing)
        endLightingByMap();
    glDisable(GL_ALPHA_TEST);

    if (debugDrawEnabled)
    {
        textures->bind(-1);
        glColor4f(1, 1, 1, 1);
        glPushMatrix();
        camera->applyTransform(1.0f);
        glBegin(GL_LINES);
        glVertex3f(visibleLeft, visibleBottom, 0);
        glVertex3f(visibleRight, visibleTop, 0);
        glEnd();
        glPopMatrix();
    }

    if (!litInDrawing)
    {
        observe(FrameStage::LightMapQuad);
        drawLightMapQuad();
    }

    renderBand(FrameStage::MiddleBand, [](float depth) { return depth > kLitBandTop && depth < kGlowPlane; });

    // The glows write their depth; trimmed, they must leave nothing drawn later to show through
    // (interface objects nearer than the glows, the physics debug lines).
    renderContext().trimLights = skipHidden && !debugDrawEnabled &&
                                 std::all_of(interfaceObjects.begin(), interfaceObjects.end(),
                                             [](GraphicsObject* object) { return object->getDepth() >= kGlowPlane; });
    glPushMatrix();
    glTranslatef(0, 0, kGlowPlane);
    for (LightSource* light : lights)
    {
        observe(FrameStage::Glows, light->lightDrawable());
        glBlendFunc(GL_ONE, GL_ONE);
        renderContext().hidden = kGlowPlane + light->lightDrawable()->getDepth() < veilDepth;
        light->drawGlow();
        renderContext().hidden = false;
    }
    glPopMatrix();
    renderContext().trimLights = false;

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    renderBand(FrameStage::FrontBand, [](float depth) { return depth >= kGlowPlane; });

    if (overlayAlpha(*sceneOverlay) != 0.0f)
    {
        observe(FrameStage::SceneOverlay, sceneOverlay.get());
        sceneOverlay->render();
    }

    std::stable_sort(interfaceObjects.begin(), interfaceObjects.end(), compareDepth);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < interfaceObjects.size(); ++i)
    {
        if (skipHidden && isClearPane(interfaceObjects[i]))
            continue;
        observe(FrameStage::Interface, interfaceObjects[i]);
        interfaceObjects[i]->render();
    }

    if (overlayAlpha(*fullScreenOverlay) != 0.0f)
    {
        observe(FrameStage::FullScreenOverlay, fullScreenOverlay.get());
        fullScreenOverlay->render();
    }
    observe(FrameStage::Cursor, cursor.get());
    drawCursor();
    veilDepth = -1e30f;
}

bool GraphicsModule::sceneVeiled()
{
    InterfaceGraphicsObject& veil = *sceneOverlay;
    const std::vector<float>& colors = veil.polygon.colors;
    if (colors.size() < 2 * veil.polygon.positions.size() || veil.polygon.positions.size() < 6)
        return false;
    for (size_t k = 3; k < colors.size(); k += 4)
        if (!(colors[k] >= 1.0f))
            return false;
    const std::vector<TextureManager::Record>& records = TextureManager::getInstance()->records;
    const int texture = veil.polygon.textureId;
    if (texture >= 0 && (texture >= static_cast<int>(records.size()) || !records[static_cast<size_t>(texture)].opaque))
        return false;
    const btMatrix3x3& basis = veil.ownTransform.getBasis();
    if (basis[0][1] != 0.0f || basis[1][0] != 0.0f || basis[0][0] != 1.0f || basis[1][1] != 1.0f)
        return false;
    return veil.left() <= 0.0f && veil.bottom() <= 0.0f && veil.right() >= kVirtualW && veil.top() >= kVirtualH;
}

void GraphicsModule::renderBand(FrameStage stage, bool (*inBand)(float))
{
    RenderContext& context = renderContext();
    context.opaqueUnblended = skipHidden;
    // By index: a render may append to the list (a burst), never remove from it.
    for (size_t i = 0; i < worldObjects.size(); ++i)
        if (inBand(worldObjects[i]->getDepth()))
        {
            observe(stage, worldObjects[i]);
            const OpaqueCover::Verdict verdict = cover.verdictAt(i);
            // Only plain polygons surely lie at their depth; groups and the rest are drawn.
            const bool veiled =
                worldObjects[i]->getDepth() < veilDepth &&
                (worldObjects[i]->type == kGraphicsTransform || worldObjects[i]->type == kGraphicsPhysics);
            context.hidden = veiled || verdict == OpaqueCover::kHidden;
            context.drawBoxes = !veiled && verdict == OpaqueCover::kDrawnInBoxes ? &cover.boxesAt(i) : nullptr;
            context.splitByLight = !context.hidden && splitsByLight(i);
            // The painter stands for the clear: it must write every pixel whatever depth is left there.
            if (i == painter)
                glDepthFunc(GL_ALWAYS);
            lightByMapAt(worldObjects[i]->getDepth());
            worldObjects[i]->render();
            if (i == painter)
                glDepthFunc(GL_LEQUAL);
            context.hidden = false;
            context.drawBoxes = nullptr;
            context.splitByLight = false;
        }
    context.opaqueUnblended = false;
}

void GraphicsModule::judgeCover()
{
    cover.clear();
    if (!skipHidden || !camera->isUpright())
        return;
    OpaqueCover::View view;
    view.left = visibleLeft;
    view.bottom = visibleBottom;
    view.right = visibleRight;
    view.top = visibleTop;
    view.cameraX = camera->getX();
    view.cameraY = camera->getY();
    view.zoom = camera->getZoom();
    const Letterbox box = Letterbox::fit(windowWidth, windowHeight, windowMode == GLFW2_FULLSCREEN);
    std::copy(box.viewport, box.viewport + 4, view.viewport);
    view.windowWidth = windowWidth;
    view.windowHeight = windowHeight;
    cover.build(worldObjects, view);
}

bool GraphicsModule::lightMapBoxes(std::vector<std::array<int, 4>>& boxes)
{
    boxes.clear();
    if (veilDepth > kLitBandTop)
        return true;
    if (!skipHidden || debugDrawEnabled || !camera->isUpright() || !(camera->getZoom() > 0.0f))
        return false;
    const Letterbox box = Letterbox::fit(windowWidth, windowHeight, windowMode == GLFW2_FULLSCREEN);
    const int* viewport = box.viewport;
    const WorldToWindow to = worldToWindow(*camera, viewport);
    const int columns = (viewport[2] + kLightMapCell - 1) / kLightMapCell;
    const int rows = (viewport[3] + kLightMapCell - 1) / kLightMapCell;
    if (columns <= 0 || rows <= 0)
        return false;
    std::vector<char> marked(static_cast<size_t>(columns) * rows, 0);
    // The cells a world box may paint, one pixel wider all round.
    const auto mark = [&](float minX, float minY, float maxX, float maxY) {
        const int c0 = std::max(0, cellOf(to.ox + to.sx * minX - 1 - viewport[0], columns));
        const int c1 = std::min(columns - 1, cellOf(to.ox + to.sx * maxX + 1 - viewport[0], columns));
        const int r0 = std::max(0, cellOf(to.oy + to.sy * minY - 1 - viewport[1], rows));
        const int r1 = std::min(rows - 1, cellOf(to.oy + to.sy * maxY + 1 - viewport[1], rows));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                marked[static_cast<size_t>(r) * columns + c] = 1;
    };
    for (GraphicsObject* object : worldObjects)
    {
        const float depth = object->getDepth();
        if (depth > kLitBandTop)
            continue;
        float b[4];
        if (auto* emitter = dynamic_cast<ParticleEmiter*>(object))
        {
            // Its squares lie at its depth, each within twice its half edge of its centre.
            if (depth < kLightMapPlane || emitter->particles.empty())
                continue;
            b[0] = b[1] = kUnboundedHigh;
            b[2] = b[3] = kUnboundedLow;
            for (const Particle& p : emitter->particles)
            {
                const btVector3& o = p.transform.getOrigin();
                const float reach = 2.0f * std::fabs(p.size);
                b[0] = std::min(b[0], o.x() - reach);
                b[1] = std::min(b[1], o.y() - reach);
                b[2] = std::max(b[2], o.x() + reach);
                b[3] = std::max(b[3], o.y() + reach);
            }
        }
        else
        {
            // A plain polygon is drawn at its depth; anything else may reach the plane wherever it draws.
            const bool plain = (object->type == kGraphicsTransform || object->type == kGraphicsPhysics) &&
                               dynamic_cast<GraphicsObjecte*>(object);
            if (plain && depth < kLightMapPlane)
                continue;
            object->getBounds(b[0], b[1], b[2], b[3]);
        }
        if (b[2] < visibleLeft || b[0] > visibleRight || b[3] < visibleBottom || b[1] > visibleTop)
            continue;
        if (!std::all_of(b, b + 4, [](float v) { return std::isfinite(v) && std::fabs(v) < kUnboundedHigh; }))
            return false;
        mark(b[0], b[1], b[2], b[3]);
    }
    cellBoxes(marked, columns, rows, 1, viewport, boxes);
    return true;
}

unsigned GraphicsModule::lightMapInUse()
{
    return static_cast<unsigned>(lightMapOffscreen() ? lightFramebuffer->texture() : lightMapTexture);
}

bool GraphicsModule::farFaceCoversView()
{
    const double viewArea = static_cast<double>(visibleRight - visibleLeft) * (visibleTop - visibleBottom);
    if (!(viewArea > 0))
        return false;
    double covered = 0;
    for (GraphicsObject* object : worldObjects)
    {
        const float depth = object->getDepth();
        if (depth < kLightMapPlane || depth > kFarFaceTop ||
            (object->type != kGraphicsTransform && object->type != kGraphicsPhysics))
            continue;
        auto* polygon = dynamic_cast<GraphicsObjecte*>(object);
        if (!polygon || !polygon->paintsOpaque() || polygon->parallax() != 1.0f)
            continue;
        float b[4];
        object->getBounds(b[0], b[1], b[2], b[3]);
        const double width = std::min(b[2], visibleRight) - std::max(b[0], visibleLeft);
        const double height = std::min(b[3], visibleTop) - std::max(b[1], visibleBottom);
        if (width > 0 && height > 0)
            covered += width * height;
    }
    return covered >= kFarFaceShare * viewArea;
}

void GraphicsModule::splitViewByLight()
{
    RenderContext& context = renderContext();
    context.unlitBoxes.clear();
    context.litBoxes.clear();
    if (!camera->isUpright() || !(camera->getZoom() > 0.0f) || windowWidth <= 0 || windowHeight <= 0)
        return;
    const Letterbox box = Letterbox::fit(windowWidth, windowHeight, windowMode == GLFW2_FULLSCREEN);
    const int* viewport = box.viewport;
    const WorldToWindow to = worldToWindow(*camera, viewport);
    // A fragment's texel is filtered from its neighbours: two light-map texels and a pixel more.
    const double marginX = 2.0 * viewport[2] / kLightMapSize + 1.0;
    const double marginY = 2.0 * viewport[3] / kLightMapSize + 1.0;
    const int area[4] = {0, 0, windowWidth, windowHeight};
    const int columns = (windowWidth + kLightMapCell - 1) / kLightMapCell;
    const int rows = (windowHeight + kLightMapCell - 1) / kLightMapCell;
    std::vector<char> lit(static_cast<size_t>(columns) * rows, 0);
    for (LightSource* light : lights)
    {
        float b[4];
        light->lightDrawable()->getBounds(b[0], b[1], b[2], b[3]);
        if (!lightReachesView(*light, *this))
            continue;
        if (!std::all_of(b, b + 4, [](float v) { return std::isfinite(v); }))
            return;
        // Only cells its circle reaches take its light, where it tells one: a round lamp leaves its
        // square's corners to the ambient.
        float centreX = 0, centreY = 0, radius = 0;
        const bool round = light->litCircle(centreX, centreY, radius) && radius > 0.0f;
        const double circleX = to.ox + to.sx * centreX;
        const double circleY = to.oy + to.sy * centreY;
        const double radiusX = std::fabs(to.sx) * radius;
        const double radiusY = std::fabs(to.sy) * radius;
        // The map repeats: at one edge of the view the filter reads texels from the other. Those
        // texels hold only the part of the square inside the view, which the map covers.
        const double x0 = to.ox + to.sx * b[0];
        const double x1 = to.ox + to.sx * b[2];
        const double y0 = to.oy + to.sy * b[1];
        const double y1 = to.oy + to.sy * b[3];
        const double insideX0 = std::max(x0, static_cast<double>(viewport[0]));
        const double insideX1 = std::min(x1, static_cast<double>(viewport[0] + viewport[2]));
        const double insideY0 = std::max(y0, static_cast<double>(viewport[1]));
        const double insideY1 = std::min(y1, static_cast<double>(viewport[1] + viewport[3]));
        for (const double dx : {0.0, -static_cast<double>(viewport[2]), static_cast<double>(viewport[2])})
            for (const double dy : {0.0, -static_cast<double>(viewport[3]), static_cast<double>(viewport[3])})
            {
                const bool wrapped = dx != 0.0 || dy != 0.0;
                if (wrapped && (insideX0 > insideX1 || insideY0 > insideY1))
                    continue;
                const int c0 = std::max(0, cellOf((wrapped ? insideX0 : x0) - marginX + dx, columns));
                const int c1 = std::min(columns - 1, cellOf((wrapped ? insideX1 : x1) + marginX + dx, columns));
                const int r0 = std::max(0, cellOf((wrapped ? insideY0 : y0) - marginY + dy, rows));
                const int r1 = std::min(rows - 1, cellOf((wrapped ? insideY1 : y1) + marginY + dy, rows));
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c)
                        if (!round ||
                            ellipseMeetsBox(circleX + dx, circleY + dy, radiusX, radiusY,
                                            c * kLightMapCell - marginX, r * kLightMapCell - marginY,
                                            (c + 1) * kLightMapCell + marginX, (r + 1) * kLightMapCell + marginY))
                            lit[static_cast<size_t>(r) * columns + c] = 1;
            }
    }
    cellBoxes(lit, columns, rows, 0, area, context.unlitBoxes);
    cellBoxes(lit, columns, rows, 1, area, context.litBoxes);
    // The map is cleared to the ambient colour, which it stores in bytes.
    for (int i = 0; i < 3; ++i)
        context.mapAmbient[i] = std::round(std::clamp(ambient[i], 0.0f, 1.0f) * 255.0f) / 255.0f;
}

bool GraphicsModule::splitsByLight(size_t index)
{
    const RenderContext& context = renderContext();
    GraphicsObject* object = worldObjects[index];
    const float depth = object->getDepth();
    if (context.lightMap == 0 || context.unlitBoxes.empty() || depth < kLightMapPlane || depth > kLitBandTop ||
        cover.verdictAt(index) != OpaqueCover::kDrawn ||
        (object->type != kGraphicsTransform && object->type != kGraphicsPhysics))
        return false;
    auto* polygon = dynamic_cast<GraphicsObjecte*>(object);
    if (!polygon || !polygon->paintsOpaque() || !polygon->polygon.modifiers.empty())
        return false;
    // Each box is a draw of its own: worth it only for what covers much of the view.
    float b[4];
    object->getBounds(b[0], b[1], b[2], b[3]);
    const double width = std::min(b[2], visibleRight) - std::max(b[0], visibleLeft);
    const double height = std::min(b[3], visibleTop) - std::max(b[1], visibleBottom);
    const double viewArea = static_cast<double>(visibleRight - visibleLeft) * (visibleTop - visibleBottom);
    return width > 0 && height > 0 && width * height >= kSplitShare * viewArea;
}

bool GraphicsModule::beginLightingByMap()
{
    if (textureUnits < 2 || !farFaceCoversView())
        return false;
    // The second unit multiplies the colour of the first by the light-map texel under the fragment,
    // and leaves its alpha alone (the map's alpha holds shadow marks). The texel is found from where
    // the fragment lands on the 1280 by 800 screen, as the whole-window quad would sample it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightMapInUse());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    // Eye planes are taken through the model-view matrix current when given: the identity, so that
    // they read the screen position whatever transform an object draws under.
    glPushMatrix();
    glLoadIdentity();
    const GLfloat planeS[4] = {1.0f / kVirtualW, 0, 0, 0};
    const GLfloat planeT[4] = {0, 1.0f / kVirtualH, 0, 0};
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenfv(GL_S, GL_EYE_PLANE, planeS);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenfv(GL_T, GL_EYE_PLANE, planeT);
    glPopMatrix();
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    RenderContext& context = renderContext();
    context.lightMap = lightMapInUse();
    context.lightMapOn = false;
    return true;
}

void GraphicsModule::endLightingByMap()
{
    lightByMapAt(kLitBandTop + 1.0f);
    renderContext().lightMap = 0;
    renderContext().unlitBoxes.clear();
    renderContext().litBoxes.clear();
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GraphicsModule::drawLightMapQuad()
{
    // Multiplies what is in front of the light-map plane by the light; the background and objects
    // further back fail the depth test and keep their colour. Where nothing lies in front of the
    // plane the quad changes no pixel, so it is drawn only within the boxes that hold such objects
    // (the same quad each time, so each pixel gets the very colour it would get from a whole one).
    std::vector<std::array<int, 4>> boxes;
    const bool boxed = lightMapBoxes(boxes);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    TextureManager::getInstance()->bind(static_cast<int>(lightMapInUse()));
    updateViewport();
    glDepthFunc(GL_GEQUAL);
    glColor4f(1, 1, 1, 1);
    const auto quad = [] {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(0, 0, kLightMapPlane);
        glTexCoord2f(0, 1);
        glVertex3f(0, kVirtualH, kLightMapPlane);
        glTexCoord2f(1, 1);
        glVertex3f(kVirtualW, kVirtualH, kLightMapPlane);
        glTexCoord2f(1, 0);
        glVertex3f(kVirtualW, 0, kLightMapPlane);
        glEnd();
    };
    if (boxed)
    {
        for (const std::array<int, 4>& box : boxes)
        {
            glScissor(box[0], box[1], box[2], box[3]);
            quad();
        }
        glScissor(0, 0, windowWidth, windowHeight);
    }
    else
        quad();
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GraphicsModule::drawCursor()
{
    int mx = 0;
    int my = 0;
    glfw().getMousePos(mx, my);
    mx = std::clamp(mx, 0, windowWidth);
    my = std::clamp(my, 0, windowHeight);
    const float spanX = static_cast<float>(std::max(1, windowWidth - 2 * letterboxX));
    const float spanY = static_cast<float>(std::max(1, windowHeight - 2 * letterboxY));
    cursor->setPosition((mx - letterboxX) * kVirtualW / spanX, kVirtualH - (my - letterboxY) * kVirtualH / spanY);
    cursor->updateBounds();
    cursor->render();
}

void GraphicsModule::applyBrightness()
{
    // Only the fractional part counts: 1.0 adds nothing, 1.25 adds a quarter.
    float boost = std::fmod(brightness, 1.0f);
    if (boost <= 0.0f)
        return;
    glBlendFunc(GL_DST_COLOR, GL_ONE);
    TextureManager::getInstance()->bind(-1);
    glColor4f(boost, boost, boost, 1.0f);
    drawScreenQuad(0, 0, kVirtualW, kVirtualH, kBrightnessDepth);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
