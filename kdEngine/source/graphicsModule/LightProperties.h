#pragma once
#include "graphicsModule/PolygonData.h"

#include <iosfwd>

// The description of a light as map and save files store it and code passes it around; copied by
// value. The light square spans -size..+size on both axes around the owner's body origin.
class LightProperties
{
public:
    LightProperties() = default;
    // Reads the record written by save; raises "file corrupted" on bad input.
    explicit LightProperties(std::istream& in);
    LightProperties(const LightProperties&) = default;
    LightProperties& operator=(const LightProperties&) = default;
    virtual ~LightProperties() = default;

    virtual void save(std::ostream& out) const;

    float size = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
    // Bit 0 draws the glow; flicker / 2 is the flicker period in physics steps (none below 2).
    int flicker = 0;
    bool castsShadows = false;
    // In the owner's body frame: where shadows are cast from.
    float shadowOriginX = 0;
    float shadowOriginY = 0;
    // Shift of the square from the owner's body origin.
    float polygonOffsetX = 0;
    float polygonOffsetY = 0;
    int texture = -1;
};

// The light's square in its colour with alpha 0, at depth 0, moving with the world.
PolygonData makeLightPolygon(const LightProperties& properties);
