#pragma once
#include "graphicsModule/ShadowLight.h"

class GraphicsObject;

// What the light pass needs of a light in the graphics module's light list. The light's owner
// (its scene object) owns it; the list does not, and the light takes itself out when it goes.
class LightSource
{
public:
    virtual ~LightSource() = default;
    // The square that is drawn into the light map: its bounds, body binding and render.
    virtual GraphicsObject* lightDrawable() = 0;
    virtual bool castsShadows() = 0;
    // The shadow point, size and box the world objects cast their shadows from this frame.
    virtual ShadowLight shadowLight() = 0;
    // Drawn again, additively, over the lit band when the light glows.
    virtual void drawGlow() = 0;
    // The world circle outside of which the light adds nothing this frame; false when it may add
    // colour anywhere in its square.
    virtual bool litCircle(float& centreX, float& centreY, float& radius)
    {
        (void)centreX;
        (void)centreY;
        (void)radius;
        return false;
    }
};
