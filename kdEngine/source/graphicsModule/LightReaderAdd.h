#pragma once
#include "graphicsModule/LightProbe.h"
#include "sceneManager/So_Addition.h"

#include <cstdint>

// The light at a scene object (type 23): the graphics module stores the light-map colour at the
// owner's position under it every frame. Characters use it for fear and for dying in light. Owned
// by its scene object; listed, not owned, by the graphics module's reader set.
class LightReaderAdd : public So_Addition, public LightProbe
{
public:
    static constexpr int kType = 23;

    LightReaderAdd();
    ~LightReaderAdd() override;

    void update(SceneObject* owner) override;

    bool isBound() override { return bound; }
    btVector3 samplePoint() override;
    void storeLight(unsigned char r, unsigned char g, unsigned char b, bool isInside) override;

    static So_Addition* readRecord(std::istream& in, int type);

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Set by the first update; only bound readers are sampled.
    bool bound = false;
    // Whether the last sample came from the light map (else from the ambient colour).
    bool inside = false;
    SceneObject* owner = nullptr;
    float positionX = 0;
    float positionY = 0;

private:
    void enlist();
    bool listed = false;
};
