#pragma once
#include "graphicsModule/PolygonData.h"

#include <iosfwd>

class GraphicsObject;

// The table from graphics record tag to reader. Polygon objects and groups are built in; water, meshes
// and other kinds register their readers at start-up. A tag without a reader is "file corrupted".
class GraphicsRecordFactory
{
public:
    // Reads the record's data after its tag. `nesting` is the group depth the record sits at; a reader
    // that reads child records passes nesting + 1 to readRecord.
    using Reader = GraphicsObject* (*)(std::istream& in, int nesting);

    // Groups nested deeper than this are refused, so a crafted file cannot exhaust the stack.
    static constexpr int kMaxNesting = 32;

    static void registerReader(int tag, Reader reader);
    static void unregisterReader(int tag);
    // Reads one tagged record; the caller owns the result. Raises "file corrupted" on bad input.
    static GraphicsObject* readRecord(std::istream& in, int nesting = 0);

    // The common part of a polygon record after its tag: vertices, texture name, parallax, depth and
    // modifiers. The caller owns the modifiers of the result; on failure none are left behind.
    static PolygonData readPolygonData(std::istream& in);
};
