#pragma once
#include <iosfwd>

class GraphicsObjecte;

// A per-frame change to a polygon object (texture animation and the like). Owned by the polygon's
// modifier list and deleted with it; applied on every render of that object, drawn or culled.
class Gr_Modifier
{
public:
    virtual ~Gr_Modifier() = default;
    virtual void apply(GraphicsObjecte& object) = 0;
    virtual int type() = 0;
    // Writes the type code and one blank; kinds with data write it after calling this.
    virtual void save(std::ostream& out);

    // Reader of one modifier's data, the stream standing just after its type code. Raises
    // "file corrupted" on bad input.
    using Reader = Gr_Modifier* (*)(std::istream& in);

    // Modifier kinds register their reader by type code before any map is read.
    static void registerReader(int code, Reader reader);
    static void unregisterReader(int code);
    // Reads a type code and the modifier it names; an unregistered code is "file corrupted".
    static Gr_Modifier* read(std::istream& in);
};
