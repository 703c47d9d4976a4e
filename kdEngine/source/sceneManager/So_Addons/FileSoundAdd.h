#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <cstdint>
#include <string>

class btRigidBody;

// What the words with one sound file share: SOUND, SOUNDSOURCE, MOVSOUND and VSOUND. Their text is
// the keyword, the file and, when at least two words follow, an optional "-V volume"; their record
// is the file as a word text and the volume.
class FileSoundAdd : public CallbackAdd
{
public:
    static constexpr int32_t kDefaultVolume = 128;
    static constexpr int32_t kByDistance = -1;

    void save(std::ostream& out) const override;

    std::string file;
    int32_t volume = kDefaultVolume;

protected:
    // withDistance: SOUND's "-P" may follow, which stands for the volume by distance (-1).
    FileSoundAdd(int type, ScriptWords& words, const char* keyword, const char* expression, bool withDistance = false);
    FileSoundAdd(int type, std::string file, int32_t volume);

    // The file and volume of a record.
    static void readFileAndVolume(std::istream& in, std::string& file, int32_t& volume);
    // Volumes that come from text are held to the sound manager's range where they are used.
    static int clampVolume(int32_t value);
    // Handed to the sound manager for the loops bound to an object.
    static void playLooped(const std::string& file, const btRigidBody* body, SceneObject* owner, int volume);
    static void stopLooped(const std::string& file, SceneObject* owner);
};
