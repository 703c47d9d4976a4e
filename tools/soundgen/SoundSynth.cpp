/*
 * Turns a recipe into finished samples in a fixed order: find the render function for its voice,
 * render, make the ends fit, then scale to the level of its role. Loops and one-shots differ only
 * in the middle, where a loop is rendered long and folded and a one-shot is faded. A voice or role
 * without a table row, or a silent result, ends in an exception rather than in returned samples.
 */
#include "SoundSynth.h"
#include "Voices.h"
#include <stdexcept>
#include <string>

namespace {
struct VoiceRow
{
    Voice voice;
    voices::RenderFunction render;
};

// findVoice takes the first match, so a second row for the same voice would have no effect. A new
// Voice value compiles without a row here and fails only when a recipe that uses it is
// synthesised.
constexpr VoiceRow kVoiceTable[] = {
    {Voice::Click, voices::click},
    {Voice::Heartbeat, voices::heartbeat},
    {Voice::Breath, voices::breath},
    {Voice::Gasp, voices::gasp},
    {Voice::Footstep, voices::footstep},
    {Voice::Gulp, voices::gulp},
    {Voice::Grunt, voices::grunt},
    {Voice::Dying, voices::dying},
    {Voice::DrownDeath, voices::drownDeath},
    {Voice::Thud, voices::thud},
    {Voice::Roll, voices::roll},
    {Voice::Pick, voices::pick},
    {Voice::Put, voices::put},
    {Voice::Chomp, voices::chomp},
    {Voice::Lap, voices::lap},
    {Voice::Groan, voices::groan},
    {Voice::Screech, voices::screech},
    {Voice::Hiss, voices::hiss},
    {Voice::Splash, voices::splash},
    {Voice::Drip, voices::drip},
    {Voice::Underwater, voices::underwater},
    {Voice::Switch, voices::switchClick},
    {Voice::Whisper, voices::whisper},
    {Voice::Bell, voices::bell},
    {Voice::Kick, voices::kick},
    {Voice::Buzz, voices::buzz},
    {Voice::PowerDown, voices::powerDown},
    {Voice::Explosion, voices::explosion},
    {Voice::Quake, voices::quake},
    {Voice::Clunk, voices::clunk},
    {Voice::Growl, voices::growl},
    {Voice::Tone, voices::tone},
    {Voice::Whoosh, voices::whoosh},
    {Voice::Anxiety, voices::anxiety},
    {Voice::Mystery, voices::mystery},
    {Voice::MysteryLoop, voices::mysteryLoop},
    {Voice::Bubbling, voices::bubbling},
    {Voice::Waterfall, voices::waterfall},
    {Voice::Stomp, voices::stomp},
    {Voice::Pebbles, voices::pebbles},
    {Voice::Squeak, voices::squeak},
    {Voice::Creak, voices::creak},
    {Voice::Slam, voices::slam},
};

// One-shots open within a millisecond and close over a few, short enough to keep every attack.
constexpr float kFadeInSeconds = 0.001f;
constexpr float kFadeOutSeconds = 0.01f;

voices::RenderFunction findVoice(Voice voice)
{
    for (const VoiceRow& row : kVoiceTable)
    {
        if (row.voice == voice)
        {
            return row.render;
        }
    }
    throw std::runtime_error("no voice renders this recipe");
}

float loudnessOf(Role role)
{
    for (const RoleLevel& row : kRoleLevels)
    {
        if (row.role == role)
        {
            return row.loudnessDb;
        }
    }
    throw std::runtime_error("no level for this recipe's role");
}
} // namespace

Samples synthesise(const SoundRecipe& recipe)
{
    const voices::RenderFunction render = findVoice(recipe.voice);
    const std::size_t length = sampleTools::sampleCount(recipe.seconds);
    Samples out;
    if (recipe.loops)
    {
        // One extra loop in front lets reverbs and filters settle, so every pass sounds alike.
        const std::size_t warmUp = length;
        // With a length of 1000 and a crossfade of 50 this renders 2050 samples; the first 1000
        // are dropped and foldIntoLoop gets the remaining 1050.
        Samples rendered = render(recipe, warmUp + length + sampleTools::loopCrossfade(length));
        rendered.erase(rendered.begin(), rendered.begin() + static_cast<long>(warmUp));
        out = sampleTools::foldIntoLoop(rendered, length);
    }
    else
    {
        out = render(recipe, length);
        // Loops skip this step, since a fade at each end would be heard as a dip at the seam on
        // every pass.
        sampleTools::fadeEdges(out, kFadeInSeconds, kFadeOutSeconds);
    }
    // No gain can bring silence up to a level, so it is caught before levelTo and reported with
    // the recipe's name.
    if (sampleTools::peak(out) == 0)
    {
        throw std::runtime_error(std::string(recipe.name) + " rendered silence");
    }
    // Levelling comes last because folding and fading both change the samples it has to measure.
    sampleTools::levelTo(out, loudnessOf(recipe.role), kPeakCeilingDb);
    return out;
}
