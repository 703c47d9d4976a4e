#pragma once
#include "graphicsModule/GraphicsObject.h"
#include <vector>

// A group of graphics objects drawn and moved as one: characters of several pieces, the slider knob,
// every text. Owns its children; they are in no list of the graphics module and draw only through it.
class MultiGraphics : public GraphicsObject
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    std::vector<GraphicsObject*> children;
    // Held back from view (a speech line with no free row), its children kept.
    bool hidden = false;

    MultiGraphics();
    ~MultiGraphics() override;
    MultiGraphics(const MultiGraphics&) = delete;
    MultiGraphics& operator=(const MultiGraphics&) = delete;

    void render() override;
    void drawShadow(const ShadowLight& light) override;
    void setCastsShadow(int flag) override;
    float getDepth() override;
    void setDepth(float z) override;
    void setPosition(float x, float y) override;
    void move(float dx, float dy) override;
    void rotate(float angle) override;
    void transform(const btTransform& t) override;
    bool containsPoint(float x, float y) override;
    float left() override;
    float right() override;
    float bottom() override;
    float top() override;
    int texture() override;
    float parallax() override;
    btTransform getMatrix() override;
    btTransform& getOrigin() override;
    void setPhysicsObject(PhysicsObject* body) override;
    void save(std::ostream& out) override;
    void getBounds(float& minX, float& minY, float& maxX, float& maxY) override;
    void updateBounds() override;
    void localBounds() override;
    void syncWithBody() override;
    void mapTextureToWorld() override;
    void mapTextureToBounds() override;
    void mapTextureMixed() override;
    void updateTexcoords() override;
    void centerVertices() override;
    btVector3 getCenter() override;
    void setOutline(bool flag) override;
    void setColor(float r, float g, float b, float a) override;
    void getColor(float& r, float& g, float& b, float& a) override;

    // Takes ownership; a pointer that is already a child is refused with a message.
    void add(GraphicsObject* child);
    // Deletes the child; a pointer that is not a child is reported and left alone.
    void remove(GraphicsObject* child);

    // Reads the rest of a tag-3 record: a count and that many complete child records.
    static GraphicsObject* readRecord(std::istream& in, int nesting);

private:
    btTransform emptyOrigin = btTransform::getIdentity();
};
