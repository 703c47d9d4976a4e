#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// Who a looping or repeated sound belongs to: 0 none, -1 the manager's own heartbeat and
// breaths, otherwise the object that started it (a character or a script element).
using SoundOwner = std::intptr_t;
constexpr SoundOwner kNoOwner = 0;
constexpr SoundOwner kManagerOwner = -1;
template <typename T> SoundOwner soundOwnerOf(const T* object) { return reinterpret_cast<SoundOwner>(object); }

// One event the manager made, for tests that check sounds without listening.
struct SoundEvent
{
    enum Kind
    {
        Play,       // a chunk started on a channel
        Volume,     // an owner's playing channel changed volume
        Stop,       // channels halted by name, owner or volume 0
        Music,      // a piece faded in
        MusicFade,  // the current piece began to fade out
    } kind;
    std::string name;
    int volume;
    SoundOwner owner;
    // The length of a music fade, in milliseconds.
    int fadeMs = 0;
};

// Every sound of the program goes through here: one-shot and positional sounds, owner-bound
// loops that their owner refreshes each physics step, music with fades, and the heartbeat and
// breathing that the characters drive. Created by main after the window callbacks; deleted
// after the scene manager.
class SoundManager
{
public:
    static SoundManager* getInstance();
    // Deletes the manager if there is one.
    static void destroy();
    static bool exists() { return instance != nullptr; }

    void play(const std::string& name, int volume);
    void playClick();
    int volumeAt(float x, float y, float z) const;
    void playFor(const std::string& name, float x, float y, float z, SoundOwner owner, int volume, bool once);
    void stop(const std::string& name);
    void stopFor(const std::string& name, SoundOwner owner);
    void haltOwner(SoundOwner owner);
    // fast: the piece that plays fades out in 100 ms instead of 2000 (the new one still fades in).
    void playMusic(const std::string& name, bool fast = false);
    // Once a frame on the main thread: starts the pending piece after a fade-out ended.
    void pumpMusic();
    void update();
    void adjustHeartAndBreath(float deltaCalm, int deltaBreath);

    std::string currentPendingMusic() const;
    bool hasSound(const std::string& name) const { return soundTable.count(name) != 0; }
    bool hasMusic(const std::string& name) const { return musicTable.count(name) != 0; }
    SoundOwner channelOwner(int channel) const { return channelOwners[channel]; }

    // Where the listener is (the current camera); the graphics module installs it.
    static std::function<void(float& x, float& y)> listenerPosition;
    // Sees every play, stop, volume and music change; tests install it.
    static std::function<void(const SoundEvent&)> recorder;

    int heartbeatSources = 0;
    float heartVolume = 0.0f;
    float calm = 300.0f;
    int breathVolume = 0;
    int breathCountdown = 0;

    static constexpr int kChannels = 64;

private:
    SoundManager();
    ~SoundManager();
    void loadSound(const std::string& name);
    void loadMusic(const std::string& name);
    void scheduleBreath();
    void playRandomBreath(int volume);
    void record(SoundEvent::Kind kind, const std::string& name, int volume, SoundOwner owner, int fadeMs = 0) const;
    static void onMusicFinished();

    std::map<std::string, Mix_Music*> musicTable;
    std::map<std::string, Mix_Chunk*> soundTable;
    SoundOwner channelOwners[kChannels] = {};
    std::string pendingMusic;
    mutable std::mutex pendingLock;
    std::atomic<bool> musicFinished{false};

    static SoundManager* instance;
};

// The same as SoundManager::play, for a plain string; and the distance-scaled one-shot.
void playSound(const char* name, int volume);
void playSoundAt(const std::string& name, float x, float y, float z);
