#pragma once
#include "chapters/ChapterHarness.h"

#include "core/Config.h"
#include "flow/ChapterSequence.h"
#include "flow/PlayerSetup.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "support/SceneEnemies.h"

#include <initializer_list>

// A chapter from its set-up word to its end word, with the player hard to hurt so that the stages
// can be taken one after another. A chapter's route is a free function over this fixture, so that
// its own walk-through and the whole-game run play the same stages.
class WalkThroughTest : public ChapterTest
{
public:
    void SetUp() override
    {
        ChapterTest::SetUp();
        if (IsSkipped())
            return;
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
            {
                played.push_back(event.name);
                sounds.push_back(event);
            }
        };
    }

    // The game flow registers the set-up and end words once a run, so does this.
    void prepareWalk(int chapter, void (*registerFlow)(), std::initializer_list<const char*> watched)
    {
        static bool registered[16] = {};
        if (!registered[chapter])
            registerFlow();
        registered[chapter] = true;
        for (const char* word : watched)
            watch(word);
    }

    void startWalk(int chapter, void (*registerFlow)(), std::initializer_list<const char*> watched)
    {
        prepareWalk(chapter, registerFlow, watched);
        ASSERT_TRUE(startChapter(chapter));
        settleWalk();
    }

    // What every route starts from: the set-up done, the player shielded, ten steps on.
    void settleWalk()
    {
        if (character())
            character()->statistics.armour = 100;
        steps(10);
    }

    // The player onto the top of the object, as when it walks on.
    void standOn(const SceneObject* object)
    {
        btVector3 at = positionOf(object);
        putPlayerAt(at.x(), at.y() + 24);
    }

    // The player onto the trigger, and two steps so that the trigger sees it.
    void touch(const SceneObject* trigger)
    {
        ASSERT_NE(trigger, nullptr);
        putPlayerOn(trigger);
        steps(2);
    }

    bool near(const SceneObject* object, float x, float y) const
    {
        return positionOf(object).distance(btVector3(x, y, 0)) < 0.05f;
    }

    static float distance(const SceneObject* object, float x, float y)
    {
        return positionOf(object).distance(btVector3(x, y, 0));
    }

    static std::string nameOf(const SceneObject* object)
    {
        const std::string* name = object ? object->name() : nullptr;
        return name ? *name : std::string();
    }

    static std::vector<EvilPlayer*> enemies() { return sceneEnemies(); }

    static size_t enemyCount() { return enemies().size(); }

    int timesPlayed(const std::string& name) const
    {
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }

    // The volume of the first play of the sound; -1 when it was not played.
    int volumeOf(const std::string& name) const
    {
        for (const SoundEvent& event : sounds)
            if (event.name == name)
                return event.volume;
        return -1;
    }

    static int scriptsHolding(const SceneObject* object, const std::string& word)
    {
        return static_cast<int>(std::count_if(object->additions.begin(), object->additions.end(),
                                              [&](const So_Addition* a) { return scriptHoldsWord(a, word); }));
    }

    static LockAdd* lockOf(const SceneObject* object)
    {
        for (So_Addition* addition : object->additions)
            for (auto* link = dynamic_cast<CallbackAdd*>(addition); link; link = link->getNext())
                if (auto* lock = dynamic_cast<LockAdd*>(link))
                    return lock;
        return nullptr;
    }

    // The config value, or empty when the key is missing.
    static std::string configValue(const std::string& key)
    {
        try
        {
            return getModifier(key);
        }
        catch (...)
        {
            return std::string();
        }
    }

    std::vector<SoundEvent> sounds;
};
