#pragma once
#include <vector>

class SceneObject;
class btTypedConstraint;

// What a scene file holds: objects built and bound but not in the scene, joints built but not in
// the world. Whoever reads it either adds everything (SceneManager::addObjects) or discards it.
struct SceneData
{
    std::vector<SceneObject*> objects;
    std::vector<btTypedConstraint*> joints;

    // Deletes every object (with its graphics and body) and joint, leaving the lists empty.
    void discard();
};
