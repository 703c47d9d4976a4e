#pragma once
#include "core/Module.h"
#include "graphicsModule/OpaqueCover.h"

#include <LinearMath/btVector3.h>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Camera;
class GraphicsObject;
class InterfaceGraphicsObject;
class LightFramebuffer;
class LightProbe;
class LightSource;
class ParticleEmiter;

// The stretches of a frame, in the order they are drawn. Each light goes through its shadows, its
// light and its clearing; each band, glow and interface stretch is heard once per object.
enum class FrameStage : int
{
    Shadows,
    Light,
    ShadowClear,
    LitBand,
    LightMapQuad,
    MiddleBand,
    Glows,
    FrontBand,
    SceneOverlay,
    Interface,
    FullScreenOverlay,
    Cursor,
    Brightness,
    Done,
};

// The renderer: each frame it draws the lights into a 512 by 512 light map, the world in three depth
// bands lit by that map, the fade overlays, the interface and the cursor on a 1280 by 800 virtual
// screen, then applies the brightness and swaps. A singleton made on first use once the window is
// open; the Engine owns it from addModule on. Main thread only.
class GraphicsModule : public Module
{
public:
    static GraphicsModule* getInstance();
    static bool exists() { return instance != nullptr; }

    ~GraphicsModule() override;
    void update() override;

    // The world list owns what is added; removal deletes. A duplicate or a missing object is
    // reported and changes nothing.
    void addObject(GraphicsObject* object);
    void removeObject(GraphicsObject* object);
    void addInterfaceObject(GraphicsObject* object);
    void removeInterfaceObject(GraphicsObject* object);
    void addLight(LightSource* light);
    // Takes an object (or the light drawn by it) out of the lists without deleting it.
    void detachObject(GraphicsObject* object);
    // The world object is removed and deleted at the end of the current frame.
    void queueRemoval(GraphicsObject* object);
    void addLightReader(LightProbe* reader);
    void removeLightReader(LightProbe* reader);
    // Makes the camera current and deletes the one it replaces.
    void setCamera(Camera* newCamera);

    // Bursts of particles at a world point: impacts raise dust, the player bleeds, level logic glows.
    void emitDust(const btVector3& position, unsigned count);
    void emitBlood(const btVector3& position, unsigned count);
    void emitParticles(const btVector3& position, unsigned count);

    // The scene overlay takes the colour at once, without a fade.
    void setSceneFadeColor(float r, float g, float b, float a);
    // An overlay starts a fade toward the target, from the given colour when there is one, else from
    // where it stands.
    void fadeFullScreen(const float* from, const float target[4]);
    void fadeScene(const float* from, const float target[4]);
    // Only the alpha of the target changes: the overlay fades out in the colour it has.
    void clearFullScreenFade() { fullScreenFadeTarget[3] = 0.0f; }
    void clearSceneFade() { sceneFadeTarget[3] = 0.0f; }
    bool isFadeClear();
    // The scene overlay is heading for opaque white (tips are then drawn dark, lower and silent).
    bool isSceneFadeWhite() const;
    // Once per physics step, in this order, from the physics module.
    void updateAmbient();
    void updateFades();

    // Fits the 1280 by 800 picture into the window with bars; the window-size callback calls it too.
    void updateViewport();
    // The light-map pixel of a world point.
    void worldToLightmap(float x, float y, int& px, int& py);

    // The order of both draw lists: by depth, then by texture id, stable.
    static bool compareDepth(GraphicsObject* a, GraphicsObject* b);

    std::vector<GraphicsObject*> worldObjects;
    std::vector<GraphicsObject*> interfaceObjects;
    std::vector<LightSource*> lights;
    unsigned int lightMapTexture = 0;
    float ambient[3] = {0, 0, 0};
    float ambientTarget[3] = {0.2f, 0.2f, 0.2f};
    float visibleLeft = 0;
    float visibleBottom = 0;
    float visibleRight = 0;
    float visibleTop = 0;
    std::unique_ptr<InterfaceGraphicsObject> cursor;
    float fullScreenFadeTarget[4] = {0, 0, 0, 0};
    std::unique_ptr<InterfaceGraphicsObject> fullScreenOverlay;
    float sceneFadeTarget[4] = {0, 0, 0, 0};
    std::unique_ptr<InterfaceGraphicsObject> sceneOverlay;
    // The burst sources: they never emit by themselves; their drawables are in worldObjects.
    std::unique_ptr<ParticleEmiter> dustEmitter;
    std::unique_ptr<ParticleEmiter> bloodEmitter;
    std::unique_ptr<ParticleEmiter> glowEmitter;
    // Kept in the order queued, so removals happen in the same order every run.
    std::vector<GraphicsObject*> pendingRemovals;
    std::vector<LightProbe*> lightReaders;
    Camera* camera = nullptr;
    // Runs just before the buffers are swapped, while the finished picture is in the back buffer
    // (screenshots).
    std::function<void()> beforeSwap;
    // When set, hears the start of every stretch of the frame with the object drawn in it (null
    // where no one object is), and Done once the picture is finished: the frame benchmark counts the
    // pixels each stretch shades. Unset in the game.
    std::function<void(FrameStage, GraphicsObject*)> frameObserver;
    // Leaves out what cannot show: world objects hidden behind opaque rectangles drawn after them,
    // and interface panes of alpha 0; white textures are not sampled, and opaque world polygons are
    // drawn without blending. Off draws everything the long way, to compare the pictures.
    bool skipHidden = true;
    // Draws the light map in the window's corner and copies it out, as on a driver without
    // framebuffer objects, instead of into a texture of its own.
    bool lightMapInWindow = false;
    // Texture units the driver has; with one, the light map is applied by the quad.
    int textureUnits = 1;

private:
    GraphicsModule();
    void setUpOpenGl();
    void refreshRenderContext();
    void lightPass();
    // The light's box in light-map pixels: x0, y0, x1, y1.
    std::array<int, 4> lightMapBox(float minX, float minY, float maxX, float maxY);
    void drawShadowedLight(LightSource& light, float pixelWidth, float pixelHeight, bool clearMarks);
    void readLights();
    void scenePass();
    // The light map drawn into, as a texture name.
    unsigned lightMapInUse();
    // Opaque far faces in the lit band (a lit wall) cover most of the view.
    bool farFaceCoversView();
    // Sets a second texture unit to multiply the lit band by the light map as it is drawn (see
    // lightByMapAt), in place of the light-map quad, when far faces cover most of the view: the quad
    // would then cover the whole window. Drawn so, the half-clear edge of a lit object over what lies
    // behind the plane shows that in its own colour (the quad lights it too), which is why a view
    // mostly of the unlit world keeps the quad. False, changing nothing, on a driver with one unit or
    // in such a view. The end undoes it.
    bool beginLightingByMap();
    void endLightingByMap();
    // With the light map applied as drawn: splits the window into boxes no light's square reaches,
    // where the map holds the ambient colour alone, and the rest (see RenderContext::splitByLight).
    void splitViewByLight();
    // Whether the object at this index of the drawing order is drawn so split: an opaque polygon in
    // front of the light-map plane, not cut by the cover, that covers much of the view.
    bool splitsByLight(size_t index);
    // Multiplies what was drawn in front of the light-map plane by the map, afterwards.
    void drawLightMapQuad();
    // Disjoint window boxes outside which the light-map quad passes its depth test nowhere: they hold
    // every lit-band object in front of the light-map plane. False when the quad is drawn whole.
    bool lightMapBoxes(std::vector<std::array<int, 4>>& boxes);
    void drawCursor();
    void applyBrightness();
    void drawWorldRect(float x0, float y0, float x1, float y1);
    void renderBand(FrameStage stage, bool (*inBand)(float));
    void observe(FrameStage stage, GraphicsObject* object = nullptr)
    {
        if (frameObserver)
            frameObserver(stage, object);
    }

    void judgeCover();
    // An opaque scene fade over the whole picture: what lies behind it cannot show.
    bool sceneVeiled();
    // World objects and glows behind this depth are left out this frame (they still animate).
    float veilDepth = -1e30f;
    std::unique_ptr<LightFramebuffer> lightFramebuffer;
    // Made once: a driver that cannot make it is not asked again every frame.
    bool lightFramebufferTried = false;
    bool lightMapOffscreen() const { return lightFramebuffer && !lightMapInWindow; }
    OpaqueCover cover;
    // This frame's object that paints the whole window in place of the clear, or none.
    size_t painter = OpaqueCover::kNoPainter;
    static GraphicsModule* instance;
};

// Settings and frame values of the renderer shared with the rest of the engine.
extern bool debugDrawEnabled;
// Pixels of the bars beside, and below and above, the picture inside the window.
extern int letterboxX;
extern int letterboxY;
// The fraction of the physics period elapsed at this frame, at most 1.
extern float renderAlpha;

// The light map's side in pixels, whatever the window size.
constexpr int kLightMapSize = 512;
