#pragma once
#include <LinearMath/btVector3.h>

// What a shadow-casting light tells the objects it shines on while the light map is drawn: its shadow
// point in the world (z = the light's depth), its size as the length factor, and its world box.
// The graphics module fills one per light and hands it to every world object's drawShadow.
struct ShadowLight
{
    btVector3 point{0, 0, 0};
    float size = 0;
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
};
