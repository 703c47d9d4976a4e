#pragma once
#include <array>
#include <vector>

class Camera;

// The light map is applied at this z: what lies at or in front of it, up to the lit band's top, is
// lit by the map; what lies further back keeps its colour.
constexpr float kLightMapPlane = -2.0f;
constexpr float kLitBandTop = 1.0f;
// The lit band's alpha test drops every fragment at or below this alpha, additive ones too.
constexpr float kAlphaCutoff = 0.05f;

// What the graphics module tells the drawables about the frame being drawn: the current camera, the
// visible world rectangle used for culling, the ambient colour that tints objects in front of the light
// map, and whether debug lines are drawn. The module refreshes it at the start of every frame; objects
// read it in render, updateBounds and drawShadow. With no camera, objects draw without a view transform
// and lay out bounds as if the camera stood at (0, 0).
struct RenderContext
{
    Camera* camera = nullptr;
    float visibleLeft = -1e18f;
    float visibleBottom = -1e18f;
    float visibleRight = 1e18f;
    float visibleTop = 1e18f;
    float ambient[3] = {1.0f, 1.0f, 1.0f};
    bool debugDraw = false;
    // Set around one object's render in the scene pass: the object is hidden behind opaque ones and
    // is not drawn (its animations still advance), or it is drawn only inside these window boxes
    // (x, y, width, height), the scissor being the whole window again afterwards.
    bool hidden = false;
    const std::vector<std::array<int, 4>>* drawBoxes = nullptr;
    // Lights may draw only where their texture has colour (the rest of the square adds nothing and
    // its depth hides nothing drawn later).
    bool trimLights = false;
    // Set while the scene pass draws the world under its usual blending: opaque fills may then be
    // drawn without it.
    bool opaqueUnblended = false;
    // The light-map texture while the scene pass draws the lit band, 0 otherwise: a second texture
    // unit multiplies every fragment lit by the map as it is drawn, so that no pass over the whole
    // window has to multiply them afterwards. `lightMapOn` is what that unit is set to now.
    unsigned lightMap = 0;
    bool lightMapOn = false;
    // With the light map applied as drawn: the window boxes where no light reaches, so the map holds
    // the ambient colour alone (`unlitBoxes`, that colour as the map stores it in `mapAmbient`), and
    // the boxes of the rest. Set around one opaque object's render: it is drawn in the first without
    // the second texture unit, its colour multiplied by that ambient, and in the second with it.
    bool splitByLight = false;
    std::vector<std::array<int, 4>> unlitBoxes;
    std::vector<std::array<int, 4>> litBoxes;
    float mapAmbient[3] = {1.0f, 1.0f, 1.0f};
};

RenderContext& renderContext();

// The current camera's view transform for a layer of this parallax; nothing without a camera.
void applyCameraTransform(float parallax);
// The current camera's position, (0, 0) without a camera.
void currentCameraPosition(float& x, float& y);
// Before drawing something at this depth in the lit band: the light map multiplies it or not.
// Nothing while no light map is given.
void lightByMapAt(float depth);
// Back to the values of a fresh start; whoever deletes the camera the context points at calls it.
void resetRenderContext();
