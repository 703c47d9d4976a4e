#pragma once

// A second-order filter section whose shape and frequency may change from sample to sample, so
// sweeps are done by calling a set function before process.
class Biquad
{
public:
    void setLowpass(float frequency, float q);
    void setHighpass(float frequency, float q);
    // Peak gain 1 at the centre frequency.
    void setBandpass(float frequency, float q);
    float process(float x);

    static Biquad lowpass(float frequency, float q = 0.707f);
    static Biquad highpass(float frequency, float q = 0.707f);
    static Biquad bandpass(float frequency, float q);

private:
    void setNormalised(double b0, double b1, double b2, double a0, double a1, double a2);

    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

// A one-pole lowpass, for smoothing control values and for cheap dark noise.
struct OnePole
{
    float coefficient = 1;
    float value = 0;

    void setCutoff(float frequency);
    float process(float x) { return value += coefficient * (x - value); }
};
