#pragma once
#include "graphicsModule/PhysicsGraphicsObject.h"

// A body-bound polygon object drawn as independent triangles, three vertices each with its own colour
// (record tag 4, the polygon record). Never culled.
class TriangleMesh : public PhysicsGraphicsObject
{
public:
    TriangleMesh(const PolygonData& data, PhysicsObject* body);

    void render() override;
    void save(std::ostream& out) override;

    static GraphicsObject* readRecord(std::istream& in, int nesting);
};
