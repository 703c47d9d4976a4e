// The generated sound effects and music in the game folder: every name the game plays is there,
// in a form SDL_mixer loads, at a sensible level, and the loops wrap without a click.
#include "../../tools/soundgen/SoundList.h"
#include "support/TestEnvironment.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The magnitude of the lowest 16-bit sample: -32768 counts as exactly 1.0, and 32767 falls just
// short of it.
constexpr float kFullScale = 32768.0f;

// A file that cannot be opened gives an empty string, which readWav reports as "missing or empty".
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Little-endian, built from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. The
// index is not checked, so the caller must know that four bytes follow at. The unsigned cast keeps
// bytes from 0x80 up from being sign-extended into the higher bits.
std::uint32_t read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
    {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint16_t read16(const std::string& bytes, std::size_t at)
{
    // The shift binds tighter than the or, so only the second byte moves up: 01 00 reads as 1.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

// A WAV file taken apart chunk by chunk; problem names the first thing wrong, empty when none.
struct WavFile
{
    std::string problem;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint16_t bits = 0;
    std::uint32_t rate = 0;
    // In file order across channels, so a stereo file alternates left and right.
    std::vector<std::int16_t> samples;
};

// Returns at the first structural fault, leaving the remaining fields at their defaults, so
// callers must look at problem before using anything else. Whether the format, rate and depth are
// the wanted ones is left to the caller.
WavFile readWav(const std::string& path)
{
    WavFile wav;
    const std::string bytes = readBytes(path);
    if (bytes.empty())
    {
        wav.problem = "missing or empty";
        return wav;
    }
    // The length test comes first because the compares and the size read below need these 12
    // bytes.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    {
        wav.problem = "no RIFF/WAVE header";
        return wav;
    }
    // The stored size leaves out the 8 bytes of the "RIFF" tag and of the size field itself.
    if (read32(bytes, 4) != bytes.size() - 8)
    {
        wav.problem = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false, haveData = false;
    // Each round needs 8 bytes for a chunk's tag and size; a shorter remainder at the end is
    // ignored.
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = read32(bytes, at + 4);
        // The loop condition guarantees at + 8 <= bytes.size(), so this subtraction cannot go
        // below zero.
        if (size > bytes.size() - at - 8)
        {
            wav.problem = id + " chunk runs past the end";
            return wav;
        }
        // Sixteen bytes reach up to the bit depth, the last field read here. A shorter fmt chunk
        // is passed over and ends up reported as missing.
        if (id == "fmt " && size >= 16)
        {
            wav.format = read16(bytes, at + 8);
            wav.channels = read16(bytes, at + 10);
            wav.rate = read32(bytes, at + 12);
            wav.bits = read16(bytes, at + 22);
            haveFormat = true;
        }
        else if (id == "data")
        {
            // Rounds down, so an odd last byte is dropped. The copy keeps the file's byte order,
            // which gives the right values on a little-endian machine.
            wav.samples.resize(size / 2);
            std::memcpy(wav.samples.data(), bytes.data() + at + 8, wav.samples.size() * 2);
            haveData = true;
        }
        // Chunks start on even offsets, and the pad byte is not part of the size: a 5-byte chunk
        // advances by 8 + 5 + 1 = 14. Without the pad the next tag would be read one byte early.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData)
    {
        wav.problem = "fmt or data chunk missing";
    }
    return wav;
}

float peakOf(const std::vector<std::int16_t>& samples)
{
    int loudest = 0;
    for (std::int16_t s : samples)
    {
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest / kFullScale;
}

// 1.0 gives 0 dB and 0.5 about -6 dB. Zero gives minus infinity, so a peak that may be silent is
// raised to a floor before it comes here.
float decibels(float amplitude)
{
    return 20 * std::log10(amplitude);
}

// The step between neighbouring samples that only one in a hundred steps exceeds.
int typicalLargeStep(const std::vector<std::int16_t>& samples)
{
    // Needs at least two samples, or there is no step to pick from; the caller asserts a minimum
    // length first.
    std::vector<int> steps;
    for (std::size_t i = 1; i < samples.size(); ++i)
    {
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    }
    // Only the element at this index has to be in its sorted place, so a full sort is not needed.
    // Of 1000 steps it is index 990, with 9 at or above it.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    return steps[steps.size() * 99 / 100];
}

// The fundamental by autocorrelation over a window, taking the shortest lag that comes near
// the best one so a note is not mistaken for its lower octave.
float estimatePitch(const std::vector<std::int16_t>& samples, std::size_t start, std::size_t length)
{
    // The lags bound the search to notes between about 2000 Hz and 60 Hz: at 44100 samples a
    // second they are 22 and 735.
    constexpr int kShortestLag = kSampleRate / 2000;
    constexpr int kLongestLag = kSampleRate / 60;
    std::vector<double> score(kLongestLag + 1, 0);
    double best = 0;
    for (int lag = kShortestLag; lag <= kLongestLag; ++lag)
    {
        // Reads up to kLongestLag samples past the window, so the caller must supply start +
        // length + kLongestLag samples.
        for (std::size_t i = start; i < start + length; ++i)
        {
            // The sum is large when the wave lines up with its shifted copy, which happens at one
            // period and again at its multiples.
            score[static_cast<std::size_t>(lag)] +=
                static_cast<double>(samples[i]) * samples[i + static_cast<std::size_t>(lag)];
        }
        best = std::max(best, score[static_cast<std::size_t>(lag)]);
    }
    // Stops one short of both ends because each score is compared with both neighbours.
    for (int lag = kShortestLag + 1; lag < kLongestLag; ++lag)
    {
        const double s = score[static_cast<std::size_t>(lag)];
        // A note with a period of 100 samples also peaks at lags 200 and 300 with nearly the same
        // score. Taking the first local peak above 90% of the best gives 44100 / 100 = 441 Hz, not
        // 220.5.
        if (s > 0.9 * best && s >= score[static_cast<std::size_t>(lag - 1)] &&
            s >= score[static_cast<std::size_t>(lag + 1)])
        {
            return static_cast<float>(kSampleRate) / lag;
        }
    }
    // No peak was found. Silence ends here too, since no score exceeds a best of 0, and the
    // caller's lower bound on the pitch then fails.
    return 0;
}

std::string soundPath(const SoundRecipe& recipe)
{
    return TestEnvironment::gameFolder() + "sound/" + recipe.name;
}

std::string musicPath(const MusicRecipe& recipe)
{
    return TestEnvironment::gameFolder() + "music/" + recipe.name;
}

bool hasRecipe(const std::string& name)
{
    return std::any_of(std::begin(kSoundRecipes), std::end(kSoundRecipes),
                       [&](const SoundRecipe& recipe) { return name == recipe.name; });
}

TEST(SoundFiles, CoverEveryNameTheGamePlays)
{
    // A name the game asks for that has no file plays nothing and says nothing, so the numbered
    // families the game picks from at random are listed here on their own.
    const struct
    {
        // Both bounds are inclusive: "foot", 0, 1 stands for foot0 and foot1.
        const char* prefix;
        int first;
        int last;
    } families[] = {
        {"breath", 0, 10},     {"foot", 0, 1},    {"gulp", 0, 2}, {"uh", 0, 2},    {"dying", 0, 2},
        {"zom", 0, 3},         {"evildie", 0, 3}, {"syk", 0, 4},  {"plum", 0, 5},  {"unplum", 0, 5},
        {"electro", 1, 4},     {"growl", 0, 8},   {"tone", 1, 5}, {"pass", 0, 5},  {"anxiety", 0, 12},
        {"mysteryloop", 1, 2}, {"pebbl", 1, 4},   {"kick", 1, 2}, {"clunk", 1, 2}, {"stomp", 1, 1},
    };
    // Names are matched letter for letter, so explosion and exlposion are two files, and breath is
    // needed besides breath0 to breath10.
    const char* single[] = {"click",    "heart",     "breath",     "diewater",  "thud",    "roll",      "pick",
                            "put",      "chomp",     "lap",        "uwater",    "switch",  "switchoff", "whisp",
                            "minibell", "kick",      "electroend", "explosion", "quake",   "clunk",     "mystery",
                            "bubbling", "waterfall", "stomp",      "pisk",      "wocreak", "close",     "exlposion"};
    std::vector<std::string> names(std::begin(single), std::end(single));
    for (const auto& family : families)
    {
        for (int n = family.first; n <= family.last; ++n)
        {
            names.push_back(family.prefix + std::to_string(n));
        }
    }
    for (const std::string& name : names)
    {
        // Both checks are needed: a recipe may not have been generated yet, and a file without a
        // recipe would escape the tests that walk kSoundRecipes.
        EXPECT_TRUE(hasRecipe(name + ".wav")) << name;
        EXPECT_TRUE(std::ifstream(TestEnvironment::gameFolder() + "sound/" + name + ".wav").good()) << name;
    }
    for (const char* music : {"cambience1.ogg", "creepy6.ogg"})
    {
        EXPECT_TRUE(std::ifstream(TestEnvironment::gameFolder() + "music/" + music).good()) << music;
    }
}

TEST(SoundFiles, AreMonoOrStereo16BitPcmAt44100Hz)
{
    for (const SoundRecipe& recipe : kSoundRecipes)
    {
        SCOPED_TRACE(recipe.name);
        const WavFile wav = readWav(soundPath(recipe));
        // Fatal on purpose of order: after a failed read the fields below may still hold their
        // defaults and would only add misleading failures.
        ASSERT_EQ(wav.problem, "");
        EXPECT_EQ(wav.format, 1) << "not PCM";
        EXPECT_TRUE(wav.channels == 1 || wav.channels == 2) << wav.channels;
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 44100u);
        EXPECT_GT(wav.samples.size(), 0u);
    }
}

// "gulp0-2 diewater" names gulp0.wav, gulp1.wav, gulp2.wav and diewater.wav.
std::vector<std::string> expandNames(const std::string& list)
{
    std::vector<std::string> names;
    std::istringstream words(list);
    for (std::string word; words >> word;)
    {
        const std::size_t dash = word.find('-');
        if (dash == std::string::npos)
        {
            names.push_back(word + ".wav");
            continue;
        }
        // Walks back from the dash to where the first number starts. In "breath0-10" the dash is
        // at 7 and digits stops at 6, giving the prefix "breath" and the range 0 to 10. A dash
        // without a number on both sides makes std::stoi throw.
        std::size_t digits = dash;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(word[digits - 1])))
        {
            --digits;
        }
        const std::string prefix = word.substr(0, digits);
        for (int n = std::stoi(word.substr(digits, dash - digits)); n <= std::stoi(word.substr(dash + 1)); ++n)
        {
            names.push_back(prefix + std::to_string(n) + ".wav");
        }
    }
    return names;
}

// The RMS of the loudest 50 ms, in dB of full scale: how loud a sound is heard.
float loudnessDb(const std::vector<std::int16_t>& samples)
{
    // kSampleRate / 20 values are 50 ms of a mono sound. A sound shorter than that is measured
    // over its whole length, and an empty one must not get here, as window is the divisor below.
    const std::size_t window = std::min<std::size_t>(kSampleRate / 20, samples.size());
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // A running sum: each new square goes in and the one leaving the window comes out, so one
        // pass is enough. The squares are whole numbers and a window's sum stays far below 2^53,
        // so a double holds it exactly and no error builds up.
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window)
        {
            sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        }
        // Windows not yet full are compared as well, but their sums only grow towards the first
        // full one, so they cannot raise the result.
        loudest = std::max(loudest, sum);
    }
    return decibels(static_cast<float>(std::sqrt(loudest / window)) / kFullScale);
}

TEST(SoundFiles, AreHeardAtTheVolumesTheGamePlaysThemAndNeverClip)
{
    // Each group at the volume (of 128) the game plays it at, and the window in which it is heard
    // there: its loudest 50 ms, scaled by that volume. For scale, the music runs near -19 dB RMS.
    const struct
    {
        const char* group;
        const char* names;
        int volume;
        float quietestDb;
        float loudestDb;
    } groups[] = {
        {"interface", "click switch switchoff minibell", 128, -30, -18},
        {"walking footsteps", "foot0-1", 34, -34, -22},
        {"heartbeat", "heart", 128, -20, -8},
        {"body", "gulp0-2 uh0-2 dying0-2 diewater", 128, -24, -12},
        {"surfacing breath", "breath", 64, -30, -18},
        {"fear breaths", "breath0-10", 40, -32, -22},
        {"handling", "pick put", 64, -30, -18},
        {"impacts", "thud roll clunk clunk1-2", 128, -22, -8},
        {"heavy", "kick kick1-2 stomp stomp1 close explosion exlposion", 128, -20, -6},
        {"quake", "quake", 40, -30, -16},
        {"debris", "pebbl1-4", 128, -26, -12},
        {"enemy groans", "zom0-3", 64, -28, -16},
        {"enemy cries", "evildie0-3 syk0-4 growl0-8 chomp", 128, -22, -10},
        {"enemy presence", "lap", 128, -34, -20},
        {"splashes", "plum0-5 unplum0-5", 128, -24, -10},
        {"under water", "uwater", 64, -32, -20},
        {"water loops", "bubbling waterfall", 128, -26, -14},
        {"machines", "electro1-4 electroend wocreak", 128, -24, -10},
        {"plate squeak", "pisk", 64, -30, -18},
        {"stingers", "anxiety0-12 mystery pass0-5", 128, -26, -14},
        {"drones", "mysteryloop1-2", 128, -26, -14},
        {"puzzle tones", "tone1-5", 128, -20, -8},
        {"whisper", "whisp", 128, -32, -20},
        {"ship engine", "shipengine", 80, -30, -14},
        {"shield hum", "shieldhum", 128, -30, -16},
        {"machine hums", "electrohum", 90, -30, -16},
    };
    // Variants of one group are picked at random, so none may stand out from the rest.
    constexpr float kVariantSpreadDb = 4;
    // About 0.966 of full scale, so a sample beyond roughly 31655 in either direction fails.
    constexpr float kCeilingDb = -0.3f;
    // Serves twice: it catches a name listed in two groups, and afterwards shows which recipes are
    // in none.
    std::map<std::string, const char*> groupOf;
    std::map<std::string, float> heardIn;
    for (const auto& group : groups)
    {
        SCOPED_TRACE(group.group);
        // Start values that the first sound replaces: at a volume of 128 or less nothing is heard
        // above 0 dB.
        float quietest = 0, loudest = -200, sum = 0;
        const std::vector<std::string> names = expandNames(group.names);
        for (const std::string& name : names)
        {
            // emplace leaves an existing key alone and returns false, which is how a second
            // listing shows up.
            EXPECT_TRUE(groupOf.emplace(name, group.group).second) << name << " is in two groups";
            const WavFile wav = readWav(TestEnvironment::gameFolder() + "sound/" + name);
            ASSERT_EQ(wav.problem, "") << name;
            // The floor of one sample step, about -90 dB, keeps a silent file from giving minus
            // infinity.
            const float peakDb = decibels(std::max(peakOf(wav.samples), 1 / kFullScale));
            // In decibels the volume is an offset: 34 of 128 is about -11.5 dB, so a footstep
            // heard between -34 and -22 dB must itself measure about -22.5 to -10.5 dB.
            const float heard = loudnessDb(wav.samples) + decibels(group.volume / 128.0f);
            EXPECT_LE(peakDb, kCeilingDb) << name << " clips";
            EXPECT_GE(heard, group.quietestDb) << name << " is too quiet to hear";
            EXPECT_LE(heard, group.loudestDb) << name << " is too loud";
            quietest = std::min(quietest, heard);
            loudest = std::max(loudest, heard);
            sum += heard;
        }
        // All variants of a group share one volume, so it cancels out and this compares the files
        // themselves.
        EXPECT_LE(loudest - quietest, kVariantSpreadDb);
        heardIn[group.group] = sum / static_cast<float>(names.size());
    }
    // The loop above goes from the table to the files; this one goes from the recipes to the
    // table, so a new recipe needs an entry in a group.
    for (const SoundRecipe& recipe : kSoundRecipes)
    {
        EXPECT_EQ(groupOf.count(recipe.name), 1u) << recipe.name << " has no group, so nothing checks its level";
    }
    // Fear breaths come at 40 at most, yet must not sink far under the rest of the body.
    constexpr float kBreathsBelowBodyDb = 12;
    // Both keys must match the group names in the table exactly: a key that is not there reads as
    // 0 dB instead of failing.
    EXPECT_GE(heardIn["fear breaths"], heardIn["body"] - kBreathsBelowBodyDb);
}

TEST(SoundFiles, StartAndEndWithoutAClick)
{
    constexpr int kNearZero = 328; // 1% of full scale
    for (const SoundRecipe& recipe : kSoundRecipes)
    {
        SCOPED_TRACE(recipe.name);
        const WavFile wav = readWav(soundPath(recipe));
        ASSERT_EQ(wav.problem, "");
        // Makes front and back valid and gives typicalLargeStep enough steps to work with.
        ASSERT_GT(wav.samples.size(), 100u);
        const int first = wav.samples.front(), last = wav.samples.back();
        EXPECT_LE(std::abs(first), kNearZero);
        // A loop may end away from zero as long as it meets its own start; a sound played once has
        // to fade out instead.
        if (recipe.loops)
        {
            // The wrap from the end back to the start must be no bigger a step than the sound's own.
            EXPECT_LE(std::abs(last - first), typicalLargeStep(wav.samples)) << "last " << last << ", first " << first;
        }
        else
        {
            EXPECT_LE(std::abs(last), kNearZero);
        }
    }
}

TEST(SoundFiles, NoTwoSoundsAreTheSame)
{
    // Variants that came out identical would make the random choice between them pointless.
    std::map<std::vector<std::int16_t>, std::string> seen;
    for (const SoundRecipe& recipe : kSoundRecipes)
    {
        const WavFile wav = readWav(soundPath(recipe));
        // Must come before the lookup: two unreadable files would both have no samples and pass
        // for twins.
        ASSERT_EQ(wav.problem, "") << recipe.name;
        // When the samples are already present, where points at the earlier entry, so the message
        // can name both files.
        const auto [where, isNew] = seen.emplace(wav.samples, recipe.name);
        EXPECT_TRUE(isNew) << recipe.name << " is the same as " << where->second;
    }
}

TEST(SoundFiles, PuzzleTonesClimbInDistinctSteps)
{
    // The tone puzzle is solved by ear: each tone must be a clearly higher note than the last.
    constexpr float kAtLeastAWholeTone = 1.1f;
    const std::size_t window = kSampleRate / 5;
    // With 0 here the first tone only has to pass the 100 Hz bound.
    float previous = 0;
    for (int n = 1; n <= 5; ++n)
    {
        const std::string name = "tone" + std::to_string(n) + ".wav";
        const WavFile wav = readWav(TestEnvironment::gameFolder() + "sound/" + name);
        ASSERT_EQ(wav.problem, "") << name;
        ASSERT_GT(wav.samples.size(), 2 * window);
        // Listens from 50 ms in, past the onset. At 44100 Hz the estimate reads up to sample 2205
        // + 8820 + 735 = 11760, within the 17640 asserted above.
        const float pitch = estimatePitch(wav.samples, kSampleRate / 20, window);
        EXPECT_GT(pitch, 100) << name;
        // After a tone of 440 Hz the next must lie above 484 Hz. Equal or falling tones fail as
        // well.
        EXPECT_GT(pitch, previous * kAtLeastAWholeTone) << name << " at " << pitch << " Hz after " << previous << " Hz";
        previous = pitch;
    }
}

// What the first and last Ogg pages of a Vorbis file say about its stream.
struct OggSummary
{
    std::string problem;
    int channels = 0;
    std::uint32_t rate = 0;
    double seconds = 0;
};

// Reads only the two pages and decodes no audio; whether the library accepts the file is tested
// with SdlMixer below. As with readWav, problem must be empty before the other fields count.
OggSummary summariseOgg(const std::string& bytes)
{
    OggSummary summary;
    constexpr std::size_t kPageHeader = 27;
    if (bytes.size() < kPageHeader || bytes.compare(0, 4, "OggS") != 0)
    {
        summary.problem = "does not start with OggS";
        return summary;
    }
    // Byte 26 counts the entries of the segment table, one byte each, that follows the fixed
    // header. With one entry the first packet starts at 27 + 1 = 28.
    const std::size_t segments = static_cast<unsigned char>(bytes[26]);
    const std::size_t packet = kPageHeader + segments;
    // Sixteen bytes cover the 7-byte signature, the version, the channel count at 11 and the rate
    // at 12 to 15.
    if (bytes.size() < packet + 16 || bytes.compare(packet, 7, "\x01vorbis") != 0)
    {
        summary.problem = "first packet is not a Vorbis identification header";
        return summary;
    }
    summary.channels = static_cast<unsigned char>(bytes[packet + 11]);
    summary.rate = read32(bytes, packet + 12);
    // The rate is the divisor for the length below.
    if (summary.rate == 0)
    {
        summary.problem = "sample rate 0";
        return summary;
    }
    // Cannot come back empty-handed, since the file is known to start with "OggS"; in a file of
    // one page this is that same page.
    const std::size_t lastPage = bytes.rfind("OggS");
    if (lastPage + kPageHeader > bytes.size())
    {
        summary.problem = "last page is cut short";
        return summary;
    }
    // The last page's granule position is the stream's length in sample frames.
    const std::uint64_t frames = read32(bytes, lastPage + 6) | static_cast<std::uint64_t>(read32(bytes, lastPage + 10))
                                                                   << 32;
    // 1323000 frames at 44100 Hz make 30 seconds, the shortest length the test accepts.
    summary.seconds = static_cast<double>(frames) / summary.rate;
    return summary;
}

TEST(MusicFiles, AreStereoVorbisLoopsOfHalfAMinuteOrSo)
{
    for (const MusicRecipe& recipe : kMusicRecipes)
    {
        SCOPED_TRACE(recipe.name);
        const OggSummary ogg = summariseOgg(readBytes(musicPath(recipe)));
        ASSERT_EQ(ogg.problem, "");
        EXPECT_EQ(ogg.channels, 2);
        EXPECT_EQ(ogg.rate, 44100u);
        EXPECT_GE(ogg.seconds, 30);
        EXPECT_LE(ogg.seconds, 60);
    }
}

// SDL_mixer opened as the game opens it, so the files are loaded the way the game loads them.
class SdlMixer : public testing::Test
{
protected:
    // Runs once for the suite, so both tests share one open mixer.
    static void SetUpTestSuite()
    {
        // The dummy driver needs no sound card. The last argument keeps a driver already set in
        // the environment, and the call must come before the audio is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        // Has to precede the loading tests: Mix_LoadWAV converts each sound to the format of the
        // open device and fails without one.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite()
    {
        // Closes in the reverse order of opening, after the tests have freed what they loaded.
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_F(SdlMixer, LoadsEverySound)
{
    for (const SoundRecipe& recipe : kSoundRecipes)
    {
        Mix_Chunk* chunk = Mix_LoadWAV(soundPath(recipe).c_str());
        // Not fatal, so one run names every sound that fails to load; the null test below then
        // skips the free.
        EXPECT_NE(chunk, nullptr) << recipe.name << ": " << Mix_GetError();
        if (chunk)
        {
            Mix_FreeChunk(chunk);
        }
    }
}

TEST_F(SdlMixer, LoadsEveryPieceOfMusic)
{
    for (const MusicRecipe& recipe : kMusicRecipes)
    {
        Mix_Music* music = Mix_LoadMUS(musicPath(recipe).c_str());
        EXPECT_NE(music, nullptr) << recipe.name << ": " << Mix_GetError();
        if (music)
        {
            Mix_FreeMusic(music);
        }
    }
}
} // namespace
