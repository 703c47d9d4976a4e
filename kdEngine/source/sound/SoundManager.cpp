#include "sound/SoundManager.h"

#include "core/EngineRandom.h"
#include "core/Files.h"
#include "platform/Paths.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

SoundManager* SoundManager::instance = nullptr;
std::function<void(float&, float&)> SoundManager::listenerPosition;
std::function<void(const SoundEvent&)> SoundManager::recorder;

namespace
{
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFadeMs = 2000;
constexpr int kFastFadeOutMs = 100;
constexpr int kFullVolume = 128;
// Loudness falls to nothing at this effective distance, 1000 world units away.
constexpr float kHearingLimit = 2000.0f;
constexpr float kCalmRest = 300.0f;
constexpr float kCalmMin = 60.0f;
constexpr int kBreathMax = 40;
constexpr int kBreathVariants = 11;
constexpr int kBreathGapMin = 30;
constexpr int kBreathGapMax = 300;

int clampVolume(int volume) { return std::clamp(volume, 0, kFullVolume); }
} // namespace

SoundManager* SoundManager::getInstance()
{
    if (!instance)
        instance = new SoundManager();
    return instance;
}

void SoundManager::destroy()
{
    delete instance;
    instance = nullptr;
}

SoundManager::SoundManager()
{
    instance = this;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        std::fprintf(stderr, "Unable to initialize SDL: %s\n", SDL_GetError());
    if (Mix_OpenAudio(kFrequency, AUDIO_S16LSB, kOutputChannels, kBufferFrames) != 0)
    {
        std::fprintf(stderr, "Unable to initialize audio: %s\n", Mix_GetError());
        std::exit(1);
    }
    Mix_AllocateChannels(kChannels);
    for (const std::string& name : listDirectory(dataPath + "sound/*.wav"))
        loadSound(name);
    for (const std::string& name : listDirectory(dataPath + "music/*.???"))
        loadMusic(name);
    Mix_HookMusicFinished(onMusicFinished);
}

SoundManager::~SoundManager()
{
    // The hook goes first, so halting the music cannot start the pending piece on the way out.
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& entry : musicTable)
        Mix_FreeMusic(entry.second);
    for (auto& entry : soundTable)
        Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (instance == this)
        instance = nullptr;
}

void SoundManager::loadSound(const std::string& name)
{
    std::string path = toNativePath(dataPath + "sound\\" + name);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk)
    {
        std::fprintf(stderr, "Unable to load WAV file: %s\n", Mix_GetError());
        return;
    }
    soundTable[name] = chunk;
}

void SoundManager::loadMusic(const std::string& name)
{
    std::string path = toNativePath(dataPath + "music\\" + name);
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music)
    {
        std::fprintf(stderr, "Unable to load WAV file: %s\n", Mix_GetError());
        return;
    }
    musicTable[name] = music;
}

void SoundManager::record(SoundEvent::Kind kind, const std::string& name, int volume, SoundOwner owner,
                          int fadeMs) const
{
    if (recorder)
        recorder(SoundEvent{kind, name, volume, owner, fadeMs});
}

void SoundManager::play(const std::string& name, int volume)
{
    auto found = soundTable.find(name);
    if (found == soundTable.end())
        return;
    int channel = Mix_PlayChannel(-1, found->second, 0);
    if (channel < 0)
    {
        std::fprintf(stderr, "Unable to play sound: %s\n", Mix_GetError());
        return;
    }
    volume = clampVolume(volume);
    Mix_Volume(channel, volume);
    record(SoundEvent::Play, name, volume, kNoOwner);
}

void SoundManager::playClick() { play("click.wav", kFullVolume); }

int SoundManager::volumeAt(float x, float y, float z) const
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return kFullVolume;
    float cx = 0.0f, cy = 0.0f;
    if (listenerPosition)
        listenerPosition(cx, cy);
    float d = std::sqrt((cx - x) * (cx - x) + (cy - y) * (cy - y) + z * z);
    float e = d + 0.001f * d * d;
    if (!(e <= kHearingLimit))
        return 0;
    return std::min(kFullVolume, static_cast<int>(kFullVolume - e / kHearingLimit * kFullVolume));
}

void SoundManager::playFor(const std::string& name, float x, float y, float z, SoundOwner owner, int volume,
                           bool once)
{
    auto found = soundTable.find(name);
    if (found == soundTable.end())
        return;
    int v = volumeAt(x, y, z);
    if (volume != kFullVolume)
        v = static_cast<int>(clampVolume(volume) * (1.0f / 128.0f) * v);

    // A looping sound is not restarted: its owner's later calls only move its volume.
    for (int channel = 0; channel < kChannels; ++channel)
    {
        if (channelOwners[channel] != owner || !Mix_Playing(channel) || Mix_GetChunk(channel) != found->second)
            continue;
        if (v > 0)
        {
            Mix_Volume(channel, v);
            record(SoundEvent::Volume, name, v, owner);
        }
        else
        {
            Mix_HaltChannel(channel);
            channelOwners[channel] = kNoOwner;
            record(SoundEvent::Stop, name, 0, owner);
        }
        return;
    }
    if (v <= 0)
        return;
    int channel = Mix_PlayChannel(-1, found->second, once ? 0 : -1);
    if (channel < 0)
    {
        std::fprintf(stderr, "Unable to play sound: %s\n", Mix_GetError());
        return;
    }
    Mix_Volume(channel, v);
    channelOwners[channel] = owner;
    record(SoundEvent::Play, name, v, owner);
}

void SoundManager::stop(const std::string& name)
{
    auto found = soundTable.find(name);
    if (found == soundTable.end())
        return;
    bool halted = false;
    for (int channel = 0; channel < kChannels; ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == found->second)
        {
            Mix_HaltChannel(channel);
            halted = true;
        }
    if (halted)
        record(SoundEvent::Stop, name, 0, kNoOwner);
}

void SoundManager::stopFor(const std::string& name, SoundOwner owner)
{
    auto found = soundTable.find(name);
    if (found == soundTable.end())
        return;
    for (int channel = 0; channel < kChannels; ++channel)
        if (channelOwners[channel] == owner && Mix_Playing(channel) && Mix_GetChunk(channel) == found->second)
        {
            Mix_HaltChannel(channel);
            channelOwners[channel] = kNoOwner;
            record(SoundEvent::Stop, name, 0, owner);
        }
}

void SoundManager::haltOwner(SoundOwner owner)
{
    for (int channel = 0; channel < kChannels; ++channel)
        if (channelOwners[channel] == owner)
        {
            Mix_HaltChannel(channel);
            channelOwners[channel] = kNoOwner;
            record(SoundEvent::Stop, std::string(), 0, owner);
        }
}

std::string SoundManager::currentPendingMusic() const
{
    std::lock_guard<std::mutex> guard(pendingLock);
    return pendingMusic;
}

void SoundManager::playMusic(const std::string& name, bool fast)
{
    if (name == currentPendingMusic() && Mix_PlayingMusic())
        return;
    const int fadeOutMs = fast ? kFastFadeOutMs : kFadeMs;
    if (name.empty())
    {
        {
            std::lock_guard<std::mutex> guard(pendingLock);
            pendingMusic.clear();
        }
        Mix_FadeOutMusic(fadeOutMs);
        record(SoundEvent::MusicFade, std::string(), 0, kNoOwner, fadeOutMs);
    }
    auto found = musicTable.find(name);
    if (found == musicTable.end())
        return;
    {
        std::lock_guard<std::mutex> guard(pendingLock);
        pendingMusic = name;
    }
    if (Mix_PlayingMusic())
    {
        Mix_FadeOutMusic(fadeOutMs);
        record(SoundEvent::MusicFade, name, 0, kNoOwner, fadeOutMs);
        return;
    }
    if (Mix_FadeInMusic(found->second, -1, kFadeMs) != 0)
    {
        std::fprintf(stderr, "Unable to play sound: %s\n", Mix_GetError());
        return;
    }
    record(SoundEvent::Music, name, kFullVolume, kNoOwner, kFadeMs);
}

void SoundManager::onMusicFinished()
{
    // Runs on the audio thread under the mixer's lock: only note it; the main thread acts.
    if (instance)
        instance->musicFinished.store(true);
}

void SoundManager::pumpMusic()
{
    if (musicFinished.exchange(false))
        playMusic(currentPendingMusic());
}

void SoundManager::update()
{
    if (heartbeatSources > 0)
    {
        if (heartVolume != 0.0f)
        {
            int v = clampVolume(static_cast<int>(heartVolume));
            playFor("heart.wav", 0.0f, 0.0f, 0.0f, kManagerOwner, v, false);
        }
    }
    else
        stop("heart.wav");

    if (calm < kCalmRest)
    {
        breathCountdown -= 1;
        if (breathCountdown <= 0)
        {
            scheduleBreath();
            playRandomBreath(breathVolume);
        }
    }
}

void SoundManager::scheduleBreath()
{
    int draw = engineRandom();
    int gap = static_cast<int>(std::fmod(static_cast<float>(draw), calm)) + kBreathGapMin;
    breathCountdown = std::clamp(gap, kBreathGapMin, kBreathGapMax);
}

void SoundManager::playRandomBreath(int volume)
{
    int variant = engineRandom() % kBreathVariants;
    playFor("breath" + std::to_string(variant) + ".wav", 0.0f, 0.0f, 0.0f, kManagerOwner, volume, true);
}

void SoundManager::adjustHeartAndBreath(float deltaCalm, int deltaBreath)
{
    calm = std::clamp(calm + deltaCalm, kCalmMin, kCalmRest);
    breathVolume = std::clamp(breathVolume + deltaBreath, 0, kBreathMax);
}

void playSound(const char* name, int volume) { SoundManager::getInstance()->play(name, volume); }

void playSoundAt(const std::string& name, float x, float y, float z)
{
    int v = SoundManager::getInstance()->volumeAt(x, y, z);
    if (v > 0)
        SoundManager::getInstance()->play(name, v);
}
