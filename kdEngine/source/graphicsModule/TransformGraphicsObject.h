#pragma once
#include "graphicsModule/GraphicsObjecte.h"

// A polygon placed by its own transform: the static scenery of maps.
class TransformGraphicsObject : public GraphicsObjecte
{
public:
    btTransform ownTransform;

    TransformGraphicsObject(const PolygonData& data, float x, float y);

    float getDepth() override;
    void setDepth(float depth) override;
    void setPosition(float x, float y) override;
    void move(float dx, float dy) override;
    btTransform getMatrix() override;
    btTransform& getOrigin() override;
    void save(std::ostream& out) override;

    // Reads the rest of a tag-1 record.
    static GraphicsObject* readRecord(std::istream& in, int nesting);
};
