#pragma once
#include "graphicsModule/Camera.h"

// A camera that follows a scene object's body, leads toward the mouse pointer and eases its
// position and zoom once per rendered frame. It never outlives its target: the scene manager
// replaces it with a FreeCamera when the target is removed.
class LockedCamera : public Camera
{
public:
    LockedCamera(SceneObject* target, float zoom);

    void setX(float newX) override { position[0] = newX; }
    void setY(float newY) override { position[1] = newY; }
    // Only the goal changes; the zoom in use eases toward it.
    void setZoom(float newZoom) override { targetZoom = newZoom; }
    float getX() override { return position[0]; }
    float getY() override { return position[1]; }
    float getZoom() override { return zoom; }
    float getTargetZoom() override { return targetZoom; }
    void applyTransform(float parallax) override;
    bool isUpright() override;
    void update() override;
    virtual void lock(SceneObject* newTarget, float newTargetZoom);

    SceneObject* target = nullptr;
    float targetZoom;
    float zoom;
    float position[3] = {0, 0, 0};
    // The share of the pointer's distance from the centre by which the view leads toward it; 0
    // when the pointer steers what the camera follows.
    double mouseLead = 0.5;
};
