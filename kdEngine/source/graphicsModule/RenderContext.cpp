#include "graphicsModule/RenderContext.h"

#include "graphicsModule/Camera.h"

#include <GL/gl.h>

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

void lightByMapAt(float depth)
{
    RenderContext& context = renderContext();
    const bool on = context.lightMap != 0 && depth >= kLightMapPlane && depth <= kLitBandTop;
    if (on == context.lightMapOn)
        return;
    context.lightMapOn = on;
    glActiveTexture(GL_TEXTURE1);
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
}

void resetRenderContext()
{
    renderContext() = RenderContext();
}
