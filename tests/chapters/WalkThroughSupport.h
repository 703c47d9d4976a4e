#pragma once
#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"
#include "flow/PlayerSetup.h"

#include <initializer_list>

// A chapter from its set-up word to its end word, with the player hard to hurt so that the stages
// can be taken one after another.
class WalkThroughTest : public ChapterTest
{
public:
    // The game flow registers the set-up and end words once a run, so does this.
    void startWalk(int chapter, void (*registerFlow)(), std::initializer_list<const char*> watched)
    {
        static bool registered[16] = {};
        if (!registered[chapter])
            registerFlow();
        registered[chapter] = true;
        for (const char* word : watched)
            watch(word);
        ASSERT_TRUE(startChapter(chapter));
        character()->statistics.armour = 100;
        steps(10);
    }

    // The player onto the top of the object, as when it walks on.
    void standOn(const SceneObject* object)
    {
        btVector3 at = positionOf(object);
        putPlayerAt(at.x(), at.y() + 24);
    }

    bool near(const SceneObject* object, float x, float y) const
    {
        return positionOf(object).distance(btVector3(x, y, 0)) < 0.05f;
    }

    static size_t enemyCount()
    {
        size_t count = 0;
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            count += object->kind == SceneObject::kKindEvilPlayer;
        return count;
    }
};
