/*
 * Replaces the drawing, placing and hit testing of the general polygon with versions that rest on
 * a single transform, which a caller may also change directly.
 */
#pragma once
#include "graphicsModule/GraphicsObjecte.h"
#include <string>

// A screen-space quad: GUI pieces, overlays, the cursor, letters. Drawn without camera or culling.
class InterfaceGraphicsObject : public GraphicsObjecte
{
public:
    // Its translation holds the lower left corner as built, and the depth as z.
    btTransform ownTransform;

    // The first corner becomes the translation; the difference between the two corners becomes the
    // size.
    InterfaceGraphicsObject(float x1, float y1, float x2, float y2, const std::string& textureName);
    InterfaceGraphicsObject(float x1, float y1, float x2, float y2, int textureId);

    void render() override;
    float getDepth() override;
    void setDepth(float depth) override;
    void setPosition(float x, float y) override;
    void move(float dx, float dy) override;
    bool containsPoint(float x, float y) override;
    float left() override;
    float right() override;
    float bottom() override;
    float top() override;
    btTransform getMatrix() override;
    btTransform& getOrigin() override;
};
