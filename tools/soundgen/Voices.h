/*
 * Gives every voice the same signature, so that a table of function pointers can pair each Voice
 * with its renderer and synthesise can call it without knowing which one it got. The count is
 * passed apart from recipe.seconds because the two differ for loops: synthesise asks for a warm-up
 * pass, the loop itself and a crossfade, more than twice the loop's length. A voice meant to loop
 * must therefore repeat over recipe.seconds, not over count. A new voice needs a declaration here,
 * a definition and a row in that table.
 */
#pragma once
#include "SampleTools.h"
#include "SoundList.h"

// One render function per voice. Each fills count samples (a looping sound asks for a little
// more than its loop, to fold the surplus over the seam); levels are set afterwards.
namespace voices {
using RenderFunction = Samples (*)(const SoundRecipe& recipe, std::size_t count);

// Creatures and people.
Samples heartbeat(const SoundRecipe& recipe, std::size_t count);
// The seed sets where the inhale ends and how loud it is, so recipes that differ only in seed
// still breathe differently.
Samples breath(const SoundRecipe& recipe, std::size_t count);
Samples gasp(const SoundRecipe& recipe, std::size_t count);
Samples grunt(const SoundRecipe& recipe, std::size_t count);
// Runs the same throat and vowel code as grunt with other settings, then adds reverb.
Samples dying(const SoundRecipe& recipe, std::size_t count);
Samples groan(const SoundRecipe& recipe, std::size_t count);
Samples growl(const SoundRecipe& recipe, std::size_t count);
Samples screech(const SoundRecipe& recipe, std::size_t count);
Samples hiss(const SoundRecipe& recipe, std::size_t count);
Samples whisper(const SoundRecipe& recipe, std::size_t count);
// Written for looping: its throat pitch and breath rhythm are both fitted to recipe.seconds.
Samples lap(const SoundRecipe& recipe, std::size_t count);
Samples chomp(const SoundRecipe& recipe, std::size_t count);
Samples footstep(const SoundRecipe& recipe, std::size_t count);

// Things hitting, moving and breaking.
Samples click(const SoundRecipe& recipe, std::size_t count);
Samples thud(const SoundRecipe& recipe, std::size_t count);
Samples roll(const SoundRecipe& recipe, std::size_t count);
Samples pick(const SoundRecipe& recipe, std::size_t count);
Samples put(const SoundRecipe& recipe, std::size_t count);
// Cannot simply be called switch, which is a C++ keyword.
Samples switchClick(const SoundRecipe& recipe, std::size_t count);
Samples kick(const SoundRecipe& recipe, std::size_t count);
Samples clunk(const SoundRecipe& recipe, std::size_t count);
Samples stomp(const SoundRecipe& recipe, std::size_t count);
Samples slam(const SoundRecipe& recipe, std::size_t count);
Samples explosion(const SoundRecipe& recipe, std::size_t count);
Samples quake(const SoundRecipe& recipe, std::size_t count);
Samples pebbles(const SoundRecipe& recipe, std::size_t count);
Samples squeak(const SoundRecipe& recipe, std::size_t count);
Samples creak(const SoundRecipe& recipe, std::size_t count);
Samples buzz(const SoundRecipe& recipe, std::size_t count);
Samples powerDown(const SoundRecipe& recipe, std::size_t count);

// Water.
Samples gulp(const SoundRecipe& recipe, std::size_t count);
Samples drownDeath(const SoundRecipe& recipe, std::size_t count);
Samples splash(const SoundRecipe& recipe, std::size_t count);
Samples drip(const SoundRecipe& recipe, std::size_t count);
Samples underwater(const SoundRecipe& recipe, std::size_t count);
Samples bubbling(const SoundRecipe& recipe, std::size_t count);
Samples waterfall(const SoundRecipe& recipe, std::size_t count);

// Tones, bells and mood.
Samples tone(const SoundRecipe& recipe, std::size_t count);
Samples bell(const SoundRecipe& recipe, std::size_t count);
Samples whoosh(const SoundRecipe& recipe, std::size_t count);
Samples anxiety(const SoundRecipe& recipe, std::size_t count);
Samples mystery(const SoundRecipe& recipe, std::size_t count);
Samples mysteryLoop(const SoundRecipe& recipe, std::size_t count);
} // namespace voices
