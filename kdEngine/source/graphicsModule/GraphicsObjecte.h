#pragma once
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include <vector>

struct RenderContext;

// A textured, coloured convex polygon: the drawable of almost everything in the world. It owns the
// modifiers of its polygon data. Subclasses say where it is (own transform, a body, the screen).
class GraphicsObjecte : public GraphicsObject
{
public:
    bool outline = false;
    float localBoundsBox[4] = {kUnboundedLow, kUnboundedLow, kUnboundedHigh, kUnboundedHigh};
    float worldBoundsBox[4] = {kUnboundedLow, kUnboundedLow, kUnboundedHigh, kUnboundedHigh};
    int castsShadow = 1;
    PolygonData polygon;
    // Set for things that must keep their colours in front of the light map (the menu logo, spoken lines).
    bool unlit = false;

    GraphicsObjecte();
    explicit GraphicsObjecte(const PolygonData& data);
    ~GraphicsObjecte() override;
    GraphicsObjecte(const GraphicsObjecte&) = delete;
    GraphicsObjecte& operator=(const GraphicsObjecte&) = delete;

    void render() override;
    void drawShadow(const ShadowLight& light) override;
    void setCastsShadow(int flag) override;
    void setPosition(float x, float y) override;
    void move(float dx, float dy) override;
    void rotate(float angle) override;
    void transform(const btTransform& t) override;
    int texture() override;
    float parallax() override;
    void save(std::ostream& out) override;
    void getBounds(float& minX, float& minY, float& maxX, float& maxY) override;
    void updateBounds() override;
    void localBounds() override;
    void mapTextureToWorld() override;
    void mapTextureToBounds() override;
    void mapTextureMixed() override;
    void updateTexcoords() override;
    void centerVertices() override;
    btVector3 getCenter() override;
    void setOutline(bool flag) override;
    void setColor(float r, float g, float b, float a) override;
    void getColor(float& r, float& g, float& b, float& a) override;

    // Every pixel its fill paints is opaque: an opaque texture (or none) and full alpha at every
    // vertex, and no outline.
    bool paintsOpaque() const;

    // A copy of the data without the modifiers: they stay owned by this object alone.
    PolygonData getPolygonData() const;

    // Fills `strip` with the world points of the shadow strip for one light, in emission order: for each
    // silhouette vertex the vertex itself (z 0), then that point pushed away from the light. Returns false
    // (and leaves `strip` empty) when the object casts no shadow for this light. Apart from drawing so
    // the edge rule can be checked without GL.
    bool shadowStrip(const ShadowLight& light, std::vector<btVector3>& strip);

protected:
    // The common record: tag, vertices, texture name, parallax, depth, modifiers. Subclasses add a tail.
    void savePolygonRecord(std::ostream& out);
    // Draws the polygon under the current camera transform (culling, tint, outline, modifiers).
    void renderPolygon();
    // The filled polygon itself, tinted in front of the light map; a scale, where given, multiplies
    // its colour (the ambient, where the fill stands for what the light map would give it).
    virtual void drawFill(const RenderContext& context, const float* scale);
    void applyModifiers();
    // With DEBUG_DRAW, a diagonal across the world bounds, to see where culling thinks it is.
    void drawDebugDiagonal();
};
