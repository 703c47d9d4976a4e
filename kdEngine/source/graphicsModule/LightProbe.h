#pragma once
#include <LinearMath/btVector3.h>

// A point whose light the graphics module measures each frame, before the light map is turned
// into a texture. Owned by its scene object; the module's reader list does not own it.
class LightProbe
{
public:
    virtual ~LightProbe() = default;
    // Only probes that have been bound to their owner are sampled.
    virtual bool isBound() = 0;
    // The world point to sample this frame (the owner's interpolated body position).
    virtual btVector3 samplePoint() = 0;
    // The light found there, 0..255 per channel; inside is false when the point lay off the light
    // map and the ambient colour stood in for it.
    virtual void storeLight(unsigned char red, unsigned char green, unsigned char blue, bool inside) = 0;
};
