#include "graphicsModule/RenderContext.h"

#include "graphicsModule/Camera.h"

RenderContext& renderContext()
{
    static RenderContext context;
    return context;
}

void applyCameraTransform(float parallax)
{
    if (Camera* camera = renderContext().camera)
        camera->applyTransform(parallax);
}

void currentCameraPosition(float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    if (Camera* camera = renderContext().camera)
    {
        x = camera->getX();
        y = camera->getY();
    }
}

void resetRenderContext()
{
    renderContext() = RenderContext();
}
