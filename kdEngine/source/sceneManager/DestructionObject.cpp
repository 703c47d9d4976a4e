/*
 * Writes the pair list after the base object's record, as a count and two numbers a pair, and
 * rebuilds the object from it.
 */
#include "sceneManager/DestructionObject.h"

#include "sceneManager/SceneStream.h"

#include <ostream>

namespace {
// The smallest text of one pair: "0 0 ".
constexpr size_t kPairBytes = 4;
} // namespace

DestructionObject::DestructionObject(PhysicsObject* physics, GraphicsObject* graphics, std::vector<Pair> pairs)
    : SceneObject(physics, graphics, kKindDestruction), pairs(std::move(pairs))
{
}

void DestructionObject::save(std::ostream& out) const
{
    SceneObject::save(out);
    sceneStream::write(out, static_cast<unsigned>(pairs.size()));
    for (const Pair& pair : pairs)
    {
        // Both directions name long long, as int64_t is a different type on some platforms.
        sceneStream::write(out, static_cast<long long>(pair.first));
        sceneStream::write(out, static_cast<long long>(pair.second));
    }
}

// Starts at the count, so the base part must already be consumed and the body and drawing made.
SceneObject* DestructionObject::read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int)
{
    size_t count = sceneStream::readCount(in, kPairBytes);
    std::vector<Pair> pairs(count);
    for (Pair& pair : pairs)
    {
        pair.first = sceneStream::read<long long>(in);
        pair.second = sceneStream::read<long long>(in);
    }
    return new DestructionObject(physics, graphics, std::move(pairs));
}
