#pragma once
#include "SampleTools.h"
#include "SoundList.h"

// Renders one background piece as a seamless stereo loop, brought to the music's peak level.
struct StereoSamples
{
    Samples left;
    Samples right;
};

StereoSamples renderMusic(const MusicRecipe& recipe);
