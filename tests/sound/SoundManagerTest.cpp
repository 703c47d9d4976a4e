/*
 * Runs the sound manager against small generated WAV files and judges it by the events it reports.
 * The fixture writes the sounds and music into a temporary folder, installs a recorder and a
 * listener position, and only then makes the manager; the tests call it and read the newest
 * entries of the shared event list. Moving the camera variables moves the listener. Music needs
 * pumping and real time to change piece, so those tests wait, while the heart and breath tests
 * simply call update many times. The last test stands outside the fixture because it expects the
 * process to exit.
 */
#include "core/EngineRandom.h"
#include "sound/SoundManager.h"
#include "support/TestEnvironment.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A short 16-bit mono WAV of a quiet tone.
std::string wavFile(int frames)
{
    // WAV numbers are little-endian, so both helpers write the lowest byte first: 44100 (0xAC44)
    // becomes 44 AC 00 00.
    auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff); };
    auto u16 = [](std::string& s, uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    std::string data;
    // The samples climb from 0 to 4900 and start again every 50 frames, which repeats 882 times a
    // second at 44100 Hz.
    for (int i = 0; i < frames; ++i)
        u16(data, static_cast<uint16_t>((i % 50) * 100));
    std::string wav = "RIFF";
    // The RIFF size counts what follows its own 8 bytes: 36 bytes of header plus the samples. For
    // 4410 frames that is 36 + 8820 = 8856.
    u32(wav, 36 + data.size());
    wav += "WAVEfmt ";
    u32(wav, 16);
    u16(wav, 1);
    u16(wav, 1);
    u32(wav, 44100);
    // Bytes per second: 44100 frames of one 2-byte sample. It has to agree with the rate above and
    // the block size below.
    u32(wav, 88200);
    u16(wav, 2);
    u16(wav, 16);
    wav += "data";
    u32(wav, data.size());
    return wav + data;
}

// A sound manager over a temporary folder of sounds, recording everything it does.
class SoundManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        // 44100 frames last one second, so these sounds are still playing when a test makes its
        // next calls.
        for (const char* name : {"thud.wav", "heart.wav", "click.wav"})
            TestEnvironment::writeFile(std::string("sound/") + name, wavFile(44100));
        for (int i = 0; i < 11; ++i)
            TestEnvironment::writeFile("sound/breath" + std::to_string(i) + ".wav", wavFile(4410));
        // Music streams are WAV too: the mixer plays them like Ogg, and the test needs no encoder.
        TestEnvironment::writeFile("music/one.wav", wavFile(44100 * 3));
        TestEnvironment::writeFile("music/two.wav", wavFile(44100 * 3));
        // Both hooks capture the fixture, so they may not outlive it; TearDown clears them. They
        // are set before the manager is made, so nothing it does goes unrecorded.
        SoundManager::recorder = [this](const SoundEvent& event) { events.push_back(event); };
        SoundManager::listenerPosition = [this](float& x, float& y) { x = cameraX; y = cameraY; };
        sound = SoundManager::getInstance();
    }
    void TearDown() override
    {
        // The manager goes first, while the hooks still point at a live fixture; anything it
        // reports on the way out then lands in a valid list.
        SoundManager::destroy();
        SoundManager::recorder = nullptr;
        SoundManager::listenerPosition = nullptr;
    }

    // Pumps the music as the frame loop does, for up to four seconds.
    bool waitForMusicEvent()
    {
        // 400 rounds of 10 ms make the four seconds, twice the 2000 ms of a slow fade-out.
        for (int i = 0; i < 400; ++i)
        {
            size_t before = events.size();
            sound->pumpMusic();
            // The count must have grown during this pump; otherwise an older Music event at the
            // end of the list would pass for a new one.
            if (events.size() > before && events.back().kind == SoundEvent::Music)
                return true;
            SDL_Delay(10);
        }
        return false;
    }

    std::vector<SoundEvent> events;
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    SoundManager* sound = nullptr;
};
} // namespace

// The camera stands away from the origin so that the first row proves something: (0, 0, 0) is
// about 304 units from it and still gets full volume. The expected numbers fit 128 * (1 - e /
// 2000): e = 750 gives 80 and e = 2000 gives 0.
TEST_F(SoundManagerTest, VolumeFallsWithDistanceFromTheCamera)
{
    cameraX = 300.0f;
    cameraY = -50.0f;
    struct
    {
        float x, y, z;
        int volume;
    } cases[] = {
        {0, 0, 0, 128},          // not positional
        {300, -50, 0, 128},      // at the camera
        {800, -50, 0, 80},       // 500 away: e = 750
        {300, 450, 0, 80},
        {1300, -50, 0, 0},       // 1000 away: e = 2000
        {5000, -50, 0, 0},
        {300, -50, 500, 80},     // depth counts as distance
    };
    for (const auto& c : cases)
        EXPECT_EQ(sound->volumeAt(c.x, c.y, c.z), c.volume) << c.x << " " << c.y << " " << c.z;
}

TEST_F(SoundManagerTest, OwnerTokensBindLoopsToTheirOwners)
{
    // Only the addresses of these two matter: they give two distinct owner tokens.
    int ownerA = 0, ownerB = 0;
    sound->playFor("thud.wav", 0, 0, 0, soundOwnerOf(&ownerA), 64, false);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, SoundEvent::Play);
    EXPECT_EQ(events[0].volume, 64);
    int channel = -1;
    // The event does not tell which channel was taken, so the test looks for it by owner and keeps
    // the number for the check after the stop.
    for (int i = 0; i < SoundManager::kChannels; ++i)
        if (sound->channelOwner(i) == soundOwnerOf(&ownerA))
            channel = i;
    ASSERT_GE(channel, 0);

    sound->playFor("thud.wav", 0, 0, 0, soundOwnerOf(&ownerA), 100, false);
    EXPECT_EQ(events.back().kind, SoundEvent::Volume); // not restarted
    // The same file for another owner is a separate sound: it starts anew instead of changing the
    // volume of the first.
    sound->playFor("thud.wav", 0, 0, 0, soundOwnerOf(&ownerB), 64, false);
    EXPECT_EQ(events.back().kind, SoundEvent::Play);
    EXPECT_EQ(events.back().owner, soundOwnerOf(&ownerB));

    // Volume 0 for a sound that is playing stops it and gives its channel back, leaving no owner
    // on it.
    sound->playFor("thud.wav", 0, 0, 0, soundOwnerOf(&ownerA), 0, false);
    EXPECT_EQ(events.back().kind, SoundEvent::Stop);
    EXPECT_EQ(sound->channelOwner(channel), kNoOwner);

    cameraX = 5000.0f; // out of hearing: nothing starts
    size_t before = events.size();
    // The x of 1 is needed: (0, 0, 0) would count as not positional and be heard at any distance.
    sound->playFor("thud.wav", 1, 0, 0, soundOwnerOf(&ownerA), 128, false);
    EXPECT_EQ(events.size(), before);

    sound->haltOwner(soundOwnerOf(&ownerB));
    for (int i = 0; i < SoundManager::kChannels; ++i)
        EXPECT_NE(sound->channelOwner(i), soundOwnerOf(&ownerB));
}

TEST_F(SoundManagerTest, UnknownNamesDoNothingAndSayNothing)
{
    testing::internal::CaptureStderr();
    sound->play("never.wav", 128);
    // The names reach every entry point, with and without an owner, since each has to cope with a
    // sound that was not loaded.
    sound->playFor("never.wav", 0, 0, 0, 1, 128, true);
    sound->stop("never.wav");
    sound->stopFor("never.wav", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(events.empty());
    sound->play("thud.wav", 500); // volumes from data are clamped
    EXPECT_EQ(events.back().volume, 128);
}

TEST_F(SoundManagerTest, MusicFadesToThePendingPiece)
{
    sound->playMusic("one.wav");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, SoundEvent::Music);
    sound->playMusic("one.wav"); // already playing
    // A missing piece leaves the current one alone: no event is added and the pending name stays
    // as it was.
    sound->playMusic("missing.ogg");
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(sound->currentPendingMusic(), "one.wav");

    sound->playMusic("two.wav");
    EXPECT_EQ(events.back().kind, SoundEvent::MusicFade);
    // The pending name changes at once, while the old piece is still fading out.
    EXPECT_EQ(sound->currentPendingMusic(), "two.wav");
    // The end of the 2000 ms fade-out reaches the hook on the audio thread; the main thread's
    // pump then starts the pending piece.
    EXPECT_TRUE(waitForMusicEvent());
    EXPECT_EQ(events.back().name, "two.wav");

    sound->playMusic("");
    EXPECT_EQ(sound->currentPendingMusic(), "");
    // This wait runs its full four seconds, well past the fade-out, so a piece started when the
    // fade ends would be noticed.
    EXPECT_FALSE(waitForMusicEvent()); // silence stays
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SoundManagerTest, AFastChangeFadesTheOldPieceOutInATenthOfASecond)
{
    sound->playMusic("one.wav");
    sound->playMusic("two.wav", true);
    ASSERT_EQ(events.back().kind, SoundEvent::MusicFade);
    EXPECT_EQ(events.back().fadeMs, 100);
    // The new piece starts once the short fade-out has ended, long before a slow one would.
    Uint32 start = SDL_GetTicks();
    ASSERT_TRUE(waitForMusicEvent());
    // One second lies clearly between the two fade lengths, 100 ms and 2000 ms, so a slow machine
    // passes and a slow fade does not.
    EXPECT_LT(SDL_GetTicks() - start, 1000u);
    EXPECT_EQ(events.back().name, "two.wav");
    EXPECT_EQ(events.back().fadeMs, 2000); // it still fades in slowly

    sound->playMusic("one.wav"); // without the flag
    EXPECT_EQ(events.back().fadeMs, 2000);
    sound->playMusic("", true);
    EXPECT_EQ(events.back().kind, SoundEvent::MusicFade);
    EXPECT_EQ(events.back().fadeMs, 100);
}

TEST_F(SoundManagerTest, HeartbeatFollowsItsSourcesAndVolume)
{
    sound->heartbeatSources = 1;
    // The fraction shows that the volume is cut, not rounded: 50.7 plays at 50.
    sound->heartVolume = 50.7f;
    sound->update();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "heart.wav");
    EXPECT_EQ(events.back().volume, 50);
    EXPECT_EQ(events.back().owner, kManagerOwner);

    sound->heartVolume = 0.0f; // keeps the volume it has
    size_t before = events.size();
    sound->update();
    EXPECT_EQ(events.size(), before);

    // Losing the last source ends the heartbeat; the zero volume above did not.
    sound->heartbeatSources = 0;
    sound->update();
    EXPECT_EQ(events.back().kind, SoundEvent::Stop);
    EXPECT_EQ(events.back().name, "heart.wav");
}

// Each case records the update steps at which a breath event came and checks the distance between
// neighbours. Higher calm allows longer gaps, and a calm of 300 allows no breath at all.
TEST_F(SoundManagerTest, BreathsComeAtRandomGapsBoundedByCalm)
{
    struct
    {
        float calm;
        int minGap;
        int maxGap;
    } cases[] = {{60.0f, 30, 89}, {299.0f, 30, 300}};
    for (const auto& c : cases)
    {
        // Seeding again for each case makes its gaps the same on every run, whatever the case
        // before it drew.
        seedEngineRandom(1);
        sound->calm = c.calm;
        sound->breathVolume = 40;
        sound->breathCountdown = 0;
        std::vector<int> breathSteps;
        // Even at the longest gap of 300, 3000 steps give ten breaths (1, 301, up to 2701), so the
        // check for more than five has room.
        for (int step = 1; step <= 3000; ++step)
        {
            size_t before = events.size();
            sound->update();
            for (size_t i = before; i < events.size(); ++i)
                // No real time passes here, so a breath may still be playing: then it is only turned up.
                if (events[i].name.rfind("breath", 0) == 0)
                    breathSteps.push_back(step);
        }
        ASSERT_GT(breathSteps.size(), 5u);
        EXPECT_EQ(breathSteps[0], 1); // the countdown starts at 0
        for (size_t i = 1; i < breathSteps.size(); ++i)
        {
            // Two breath events in one step would show up here as a gap of 0.
            EXPECT_GE(breathSteps[i] - breathSteps[i - 1], c.minGap);
            EXPECT_LE(breathSteps[i] - breathSteps[i - 1], c.maxGap);
        }
    }
    // The silence is judged from an empty list. 500 steps outlast the longest gap, so a countdown
    // left over from the last case would have run out by then.
    events.clear();
    sound->calm = 300.0f;
    for (int step = 0; step < 500; ++step)
        sound->update();
    EXPECT_TRUE(events.empty());
}

// Each call pushes both values far beyond opposite ends, which shows the ranges: calm stays within
// 60 to 300 and the breath volume within 0 to 40.
TEST_F(SoundManagerTest, HeartAndBreathAdjustmentsAreClamped)
{
    sound->adjustHeartAndBreath(-1000.0f, 1000);
    EXPECT_EQ(sound->calm, 60.0f);
    EXPECT_EQ(sound->breathVolume, 40);
    sound->adjustHeartAndBreath(1000.0f, -1000);
    EXPECT_EQ(sound->calm, 300.0f);
    EXPECT_EQ(sound->breathVolume, 0);
}

TEST(SoundManagerStartup, NoAudioDeviceEndsTheProgramWithCodeOne)
{
    // The statement runs in a child process, so neither the changed driver variable nor the exit
    // reaches the other tests.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            TestEnvironment::reset();
            SoundManager::getInstance();
        },
        testing::ExitedWithCode(1), "Unable to initialize audio: ");
}
