#pragma once
#include "graphicsModule/PhysicsGraphicsObject.h"

// A still body of water (record tag 6): a textured band from its surface down to a flat bottom, made
// of surface points every 10 units, casting a half-dark shadow. The vertices are the surface points
// only; the texture coordinates hold the surface row and then the bottom row, fixed at construction.
class StaticWaterGraphics : public PhysicsGraphicsObject
{
public:
    // Surface points are this far apart.
    static constexpr float kPointSpacing = 10.0f;
    // Wider water than this many points is refused (a record) or cut (code).
    static constexpr int kMaxPoints = 100000;

    StaticWaterGraphics(float left, float bottom, float right, float surface, int textureId, float depth,
                        float parallax, int textureMode, float r, float g, float b, float a);

    void render() override;
    void drawShadow(const ShadowLight& light) override;
    void save(std::ostream& out) override;
    void localBounds() override;

    // Once per physics step from the water addition; a still surface does not move.
    virtual void updateWaves() {}
    virtual void disturb(float, float, float, float) {}
    // A body falling in or climbing out at x (from the water's origin, in its own units).
    virtual void splash(float, float, float) {}

    // The number of surface points from left to right, 10 units apart, the right end excluded.
    static int pointCount(float left, float right);
    int points() const { return polygon.vertexCount(); }

    static GraphicsObject* readStillRecord(std::istream& in, int nesting);

    float leftX;
    float bottomY;
    float rightX;
    // Also the rest height of a moving surface.
    float surfaceY;

protected:
    // The part of the record after the tag; the tag itself is written by save.
    void saveWaterRecord(std::ostream& out);
    // Reads the water record after its tag and builds the object with the given maker.
    template <typename Water> static GraphicsObject* readWater(std::istream& in);
    void drawBand();
};
