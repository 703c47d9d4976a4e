#pragma once
#include <vector>

class Gr_Modifier;

// How a polygon's texture coordinates follow its vertices.
enum TextureMode : int
{
    kTextureFitBounds = 0,
    kTextureTileWorld = 1,
    kTextureTileXFitY = 2,
};

// The vertex data of one polygon object, copied into every object made from it. Copying copies the
// modifier pointers; the object built from the data becomes their owner.
struct PolygonData
{
    std::vector<float> positions; // x, y per vertex
    std::vector<float> texcoords; // u, v per vertex
    std::vector<float> colors;    // r, g, b, a per vertex
    int textureId = -1;
    float parallax = 1.0f;
    float depth = 0.0f;
    int textureMode = kTextureTileWorld;
    std::vector<Gr_Modifier*> modifiers;

    int vertexCount() const { return static_cast<int>(positions.size() / 2); }
};

// A rectangle (-hw, -hh), (-hw, hh), (hw, hh), (hw, -hh) of one colour; texture coordinates 0 until
// the object built from it runs updateTexcoords.
PolygonData makeRectPolygon(float halfWidth, float halfHeight, int textureId, float depth, float parallax,
                            int textureMode, float r, float g, float b, float a);

// A circle starting at the top and running clockwise, with more segments for larger radii. Radii at or
// below 1/e, where the segment step would not be positive, give a triangle.
PolygonData makeCirclePolygon(float radius, int textureId, float depth, float parallax, int textureMode, float r,
                              float g, float b, float a);

// Turns a clockwise outline counter-clockwise, keeping its first vertex first (an outline already
// counter-clockwise, or with no area, stays as it is). The shadow strip takes the edges that face away
// from a light as the ones behind the body: a clockwise body would be drawn inside its own shadow.
void windCounterClockwise(PolygonData& data);
