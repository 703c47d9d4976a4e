#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <string>

class btRigidBody;

// What SQUEAK and CREAK share: two sound files picked by the direction of the owner's motion (the
// second is the first when the text gives one only), played once per pick.
class TwoSoundAdd : public CallbackAdd
{
public:
    void save(std::ostream& out) const override;

    std::string first;
    std::string second;

protected:
    TwoSoundAdd(int type, ScriptWords& words, const char* keyword, const char* expression);
    TwoSoundAdd(int type, std::string first, std::string second);

    static void readFiles(std::istream& in, std::string& first, std::string& second);
    static void playOnce(const std::string& file, const btRigidBody* body, SceneObject* owner, int volume);
};
