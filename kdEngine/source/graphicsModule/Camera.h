#pragma once

class SceneObject;

// Which part of the world the 1280 by 800 virtual screen shows, and at what scale. The graphics
// module owns the current camera; whoever installs a new one deletes the one it replaces.
// The mappings of this base read the position and zoom through getX, getY and getZoom, so they
// serve every kind of camera.
class Camera
{
public:
    virtual void mouseToWorld(float& x, float& y);
    virtual void getVisibleRect(float& left, float& bottom, float& right, float& top);
    // A pixel of a viewport of the given size, rows counted downward, without any letterbox.
    virtual void viewportToWorld(int px, int py, float& x, float& y, int width, int height);
    // A window pixel, rows counted downward, through the letterbox.
    virtual void screenToWorld(int px, int py, float& x, float& y);
    virtual void setView(float x, float y, float zoom);
    virtual void setX(float x);
    virtual void setY(float y);
    virtual void setZoom(float zoom);
    virtual float getX();
    virtual float getY();
    virtual float getZoom();
    virtual float getTargetZoom();
    // Multiplies the view onto the model-view matrix; parallax 1 moves with the world, 0 pins to the centre.
    virtual void applyTransform(float parallax) = 0;
    // The world's axes stay the screen's: a world rectangle appears as a screen rectangle.
    virtual bool isUpright() { return true; }
    // Once per rendered frame, before anything is drawn.
    virtual void update();
    virtual ~Camera() = default;

    // The scene object this camera follows, or null. The scene manager replaces the camera when
    // that object is removed, so the pointer never dangles.
    SceneObject* followedObject = nullptr;
};

// The virtual screen everything is laid out on, y up; the camera's position appears at its centre.
constexpr double kVirtualWidth = 1280.0;
constexpr double kVirtualHeight = 800.0;
