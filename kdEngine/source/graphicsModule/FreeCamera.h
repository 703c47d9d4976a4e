#pragma once
#include "graphicsModule/Camera.h"

// A camera that stays where it is put: menus, intros, and the fallback when a followed object
// goes away.
class FreeCamera : public Camera
{
public:
    FreeCamera(float x, float y, float zoom) : x(x), y(y), zoom(zoom) {}

    void setView(float newX, float newY, float newZoom) override;
    void setX(float newX) override { x = newX; }
    void setY(float newY) override { y = newY; }
    void setZoom(float newZoom) override { zoom = newZoom; }
    float getX() override { return x; }
    float getY() override { return y; }
    float getZoom() override { return zoom; }
    void applyTransform(float parallax) override;

    float x;
    float y;
    float zoom;
};
