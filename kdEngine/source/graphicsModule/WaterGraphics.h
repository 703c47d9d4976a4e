#pragma once
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/StaticWaterGraphics.h"

#include <cstdint>
#include <vector>

// Water with a moving surface (record tag 5): its points follow a damped spring model, are pushed by
// splashes from the water addition and by a small random ripple every 30 steps, and throw spray from
// an emitter of their own that is drawn with the water and listed nowhere else.
class WaterGraphics : public StaticWaterGraphics
{
public:
    // The surface's box reaches this far above the rest height, so spray above it is not culled.
    static constexpr float kSprayHeadroom = 150.0f;

    WaterGraphics(float left, float bottom, float right, float surface, int textureId, float depth, float parallax,
                  int textureMode, float r, float g, float b, float a);

    void render() override;
    void localBounds() override;
    void updateWaves() override;
    void splash(float x, float width, float strength) override;

    static GraphicsObject* readMovingRecord(std::istream& in, int nesting);

    ParticleEmiter spray;
    std::vector<float> waveVelocity;
    int32_t stepCount = 0;
    float meanDisturbance = 0;
};
