#pragma once
#include <vector>

// A small room: parallel damped comb filters into series allpasses. Each instance keeps its own
// delay lines, so the left and right channels of music get different spreads.
class Reverb
{
public:
    // size 0..1 lengthens the tail, damping 0..1 darkens it, spread shifts the delay lengths.
    Reverb(float size, float damping, int spread = 0);
    // The wet signal only; callers mix it with the dry one.
    float process(float x);

private:
    struct Comb
    {
        std::vector<float> line;
        std::size_t position = 0;
        float store = 0;
    };
    struct Allpass
    {
        std::vector<float> line;
        std::size_t position = 0;
    };

    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    float feedback;
    float damping;
};
