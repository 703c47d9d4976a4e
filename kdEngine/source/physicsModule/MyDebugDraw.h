#pragma once
#include <LinearMath/btIDebugDraw.h>

// Draws the physics world's debug picture (DEBUG_DRAW) with fixed-function OpenGL under the
// current camera. The physics module owns it and gives it to the world.
class MyDebugDraw : public btIDebugDraw
{
public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColour,
                  const btVector3& toColour) override;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override;
    void drawSphere(const btVector3& point, btScalar radius, const btVector3& colour) override;
    void drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& colour,
                      btScalar alpha) override;
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                          const btVector3& colour) override;
    void reportErrorWarning(const char* text) override;
    void draw3dText(const btVector3& location, const char* text) override;
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }
    using btIDebugDraw::drawBox;
    void drawBox(const btVector3& boxMin, const btVector3& boxMax, const btVector3& colour, btScalar alpha);

    int debugMode = 0;
};
