#pragma once
#include "graphicsModule/Gr_Modifier.h"

// Steps a polygon's texture coordinates through a sprite sheet at a fixed pace (modifier code 0): u moves
// one cell per advance, v one row when a row is done, and after the last cell the sheet restarts or,
// when once is set, the object is done: removed when nothing else owns it, else hidden.
class TexcoordChanger : public Gr_Modifier
{
public:
    static constexpr int kType = 0;

    TexcoordChanger(unsigned rows, float du, float dv, bool once, unsigned columns, unsigned interval, unsigned frame);

    void apply(GraphicsObjecte& object) override;
    int type() override { return kType; }
    void save(std::ostream& out) override;

    // The modifier's data after its type code; columns 0 is "file corrupted".
    static Gr_Modifier* readRecord(std::istream& in);

    float du;
    float dv;
    unsigned columns;
    unsigned rows;
    // Physics steps between advances; 0 advances on every render.
    unsigned interval;
    int last = 0;
    bool once;
    unsigned frame;

private:
    void finish(GraphicsObjecte& object);
};
