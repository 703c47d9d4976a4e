#pragma once
#include "sceneManager/SceneObject.h"

#include <cstdint>
#include <utility>
#include <vector>

// A plain object that carries number pairs which the scene files keep and nothing acts on.
// Made only by the scene file reader.
class DestructionObject : public SceneObject
{
public:
    using Pair = std::pair<int64_t, int64_t>;

    DestructionObject(PhysicsObject* physics, GraphicsObject* graphics, std::vector<Pair> pairs);

    void save(std::ostream& out) const override;

    static SceneObject* read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind);

    std::vector<Pair> pairs;
};
