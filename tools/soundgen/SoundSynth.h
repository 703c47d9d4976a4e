#pragma once
#include "SampleTools.h"
#include "SoundList.h"

// Turns one recipe row into finished mono samples: rendered by its voice, folded into a loop or
// faded at its ends, and brought to its peak level.
Samples synthesise(const SoundRecipe& recipe);
