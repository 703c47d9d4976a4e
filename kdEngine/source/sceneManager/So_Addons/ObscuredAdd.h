#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

// Fades its owner out while the player touches it and back in after; passes on once at the start
// of each touch. With -O only an overlapping touch counts and the owner stays faded out until an
// unlock.
class ObscuredAdd : public CallbackAdd
{
public:
    static constexpr int kType = 18;
    static constexpr float kFadeStep = 0.01f;

    explicit ObscuredAdd(ScriptWords& words);
    ObscuredAdd(bool touched, bool sticky);

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;
    void unlock() override;

    static CallbackAdd* readFields(std::istream& in);

    // Not saved: a fade read back moves on from wherever the drawing stands.
    bool settled = false;
    bool touched = false;
    bool sticky = false;

private:
    void stepFade(SceneObject& owner);
    bool playerTouches(SceneObject& owner) const;
};
