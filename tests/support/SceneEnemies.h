#pragma once
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <vector>

// The enemies the scene holds now, in the scene's order: the walk-throughs steer by them and the
// play routes look at them.
inline std::vector<EvilPlayer*> sceneEnemies()
{
    std::vector<EvilPlayer*> found;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            found.push_back(static_cast<EvilPlayer*>(object));
    return found;
}
