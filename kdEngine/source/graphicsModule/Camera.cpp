/*
 * Turns window and viewport pixels into world coordinates by mapping them onto the y-up virtual
 * screen, then undoing zoom and position read through the virtual getters. The mouse position and
 * the visible rectangle both go through screenToWorld. The setters here do nothing and the
 * position and zoom getters return -1, so a working camera has to override them.
 */
#include "graphicsModule/Camera.h"

#include "core/Config.h"
#include "graphicsModule/GraphicsModule.h"
#include "platform/Glfw2.h"

#include <algorithm>

namespace {
// The picture's size inside the window; at least one pixel, so a window that is being
// minimised does not divide by zero.
double pictureSpan(int windowSize, int letterbox)
{
    return std::max(1, windowSize - 2 * letterbox);
}
} // namespace

void Camera::mouseToWorld(float& x, float& y)
{
    int mx = 0;
    int my = 0;
    glfw().getMousePos(mx, my);
    screenToWorld(mx, my, x, y);
}

void Camera::getVisibleRect(float& left, float& bottom, float& right, float& top)
{
    // Pixel rows count downward, so the bottom edge is the larger row.
    screenToWorld(letterboxX, windowHeight - letterboxY, left, bottom);
    screenToWorld(windowWidth - letterboxX, letterboxY, right, top);
}

void Camera::viewportToWorld(int px, int py, float& x, float& y, int width, int height)
{
    double z = getZoom();
    double cx = getX();
    double cy = getY();
    x = static_cast<float>((px * kVirtualWidth / std::max(1, width)) / z + cx - kVirtualWidth / 2 / z);
    y = static_cast<float>((kVirtualHeight - py * kVirtualHeight / std::max(1, height)) / z + cy -
                           kVirtualHeight / 2 / z);
}

void Camera::screenToWorld(int px, int py, float& x, float& y)
{
    double z = getZoom();
    double cx = getX();
    double cy = getY();
    double vx = (px - letterboxX) * kVirtualWidth / pictureSpan(windowWidth, letterboxX);
    double vy = kVirtualHeight - (py - letterboxY) * kVirtualHeight / pictureSpan(windowHeight, letterboxY);
    // At zoom 2 and camera x 100, the picture's middle has vx 640, and 640 / 2 + 100 - 320 gives
    // 100, the camera's own x.
    x = static_cast<float>(vx / z + cx - kVirtualWidth / 2 / z);
    y = static_cast<float>(vy / z + cy - kVirtualHeight / 2 / z);
}

void Camera::setView(float, float, float) {}
void Camera::setX(float) {}
void Camera::setY(float) {}
void Camera::setZoom(float) {}
float Camera::getX()
{
    return -1.0f;
}
float Camera::getY()
{
    return -1.0f;
}
float Camera::getZoom()
{
    return -1.0f;
}
float Camera::getTargetZoom()
{
    // A virtual call, so a camera without its own target reports its current zoom.
    return getZoom();
}
void Camera::update() {}
