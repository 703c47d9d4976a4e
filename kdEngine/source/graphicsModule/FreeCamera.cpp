/*
 * Stores a fixed view and applies it to the current OpenGL matrix.
 */
#include "graphicsModule/FreeCamera.h"

#include <GL/gl.h>

void FreeCamera::setView(float newX, float newY, float newZoom)
{
    x = newX;
    y = newY;
    zoom = newZoom;
}

void FreeCamera::applyTransform(float parallax)
{
    // Vertices meet these last to first: shift, scale, then centre.
    glTranslatef(static_cast<float>(kVirtualWidth / 2), static_cast<float>(kVirtualHeight / 2), 0.0f);
    glScalef(zoom, zoom, 1.0f);
    glTranslatef(-x * parallax, -y * parallax, 0.0f);
}
