/*
 * Implements the scene object: a body, a drawing and a list of additions that give it behaviour.
 * step runs the additions' updates and puts off every deletion asked for meanwhile until the
 * outermost pass has ended. save and read mirror each other value by value, with a table of
 * readers building the special kinds. breakApart turns the drawing into loose pieces, which
 * spawnDebris makes into objects of their own and throws about. The destructor frees additions
 * only, so whoever deletes an object deals with its body and drawing first.
 */
#include "sceneManager/SceneObject.h"

#include "core/EngineRandom.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/MultiGraphics.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/DestructionObject.h"
#include "sceneManager/Forcefield.h"
#include "sceneManager/HitPoints.h"
#include "sceneManager/NamedAddition.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneGraphics.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/TestPlayer.h"
#include "sceneManager/So_Addition.h"

#include <BulletCollision/CollisionShapes/btBox2dShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {
// The enemy registers its kind when it is built into the game.
SceneObject::KindReader kindReaders[SceneObject::kKindEvilPlayer + 1] = {
    nullptr, Player::read, DestructionObject::read, Forcefield::read, TestPlayer::read, nullptr};

// The smallest text of one addition record: a code and its blank.
constexpr size_t kAdditionBytes = 2;

// Debris flies apart at up to this speed, a little upwards, spinning.
constexpr float kDebrisSpeed = 200.0f;
constexpr float kDebrisLift = 30.0f;
constexpr float kDebrisSpin = 8.0f;
constexpr float kPieceFriction = 0.5f;
constexpr float kSmallPieceHalfSize = 1.0f;

// Maps 0 to -1 and 32767 to 1, since 32767 / 16383.5 is 2.
float signedUnit(int draw)
{
    return static_cast<float>(draw) / 16383.5f - 1.0f;
}

// One body can be in either slot of a manifold, so both orders are handled.
const btCollisionObject* otherBody(const btPersistentManifold* manifold, const btRigidBody* mine)
{
    return manifold->getBody0() == mine ? manifold->getBody1() : manifold->getBody0();
}

// How near a point must be to count as touching the other body: its shape's own margin.
bool touches(const btPersistentManifold* manifold, const btCollisionObject* other)
{
    btScalar reach = other->getCollisionShape()->getMargin();
    // Bullet keeps points in a manifold while the shapes are still slightly apart, so having a
    // contact is not enough and the distance is tested.
    for (int i = 0; i < manifold->getNumContacts(); ++i)
        if (manifold->getContactPoint(i).getDistance() <= reach)
            return true;
    return false;
}

struct GraphicsDeleter
{
    void operator()(GraphicsObject* object) const { delete object; }
};
} // namespace

SceneObject::SceneObject(PhysicsObject* physics, GraphicsObject* graphics, int kind)
    : physics(physics), graphics(graphics), kind(kind)
{
    // This is the way back from a body to its object; isTouching follows it to find the name of
    // what was hit.
    if (physics)
        physics->body->setUserPointer(this);
}

SceneObject::~SceneObject()
{
    for (So_Addition* addition : additions)
        delete addition;
    additions.clear();
    // Additions taken out during an update are no longer in the main list and would leak without
    // this.
    freeRemoved();
}

void SceneObject::save(std::ostream& out) const
{
    // read takes the values in this same order, so a change here needs the same change there and
    // breaks existing files. An object without a drawing writes nothing in its place and could not
    // be read back, which is why writeScene leaves such objects out.
    sceneStream::write(out, kind);
    if (graphics)
        graphics->save(out);
    if (physics)
        physics->save(out);
    else
        sceneStream::write(out, sceneStream::kNullBody);
    // The count has to come before the additions, as read uses it to know when to stop.
    sceneStream::write(out, static_cast<unsigned>(additions.size()));
    for (const So_Addition* addition : additions)
        addition->save(out);
}

void SceneObject::move(float dx, float dy)
{
    if (physics)
    {
        btTransform& t = physics->body->getWorldTransform();
        t.setOrigin(t.getOrigin() + btVector3(dx, dy, 0));
        // The transform was changed by hand, outside a simulation step, so the module has to bring
        // the body's bounds up to date.
        if (physicsModule)
            physicsModule->refreshBounds(physics);
    }
    else if (graphics)
        graphics->move(dx, dy);
}

void SceneObject::step()
{
    // A counter rather than a flag, because an update may lead to another step of the same object.
    // Only the outermost call, which brings it back to 0, may free anything.
    ++updating;
    update();
    if (--updating > 0)
        return;
    freeRemoved();
    // The manager has already let go of the object and left the deletion to this line. No member
    // may be touched after it, and the caller must not use the object again without knowing that
    // it survived.
    if (removedFromScene)
        delete this;
}

void SceneObject::update()
{
    // By index, length read again: additions appended during the pass are updated in it too.
    // A removed object's parts are gone, so the rest of its additions must not run.
    for (walkIndex = 0; walkIndex < static_cast<long>(additions.size()) && !removedFromScene; ++walkIndex)
        additions[walkIndex]->update(this);
}

void SceneObject::freeRemoved()
{
    std::vector<So_Addition*> removed;
    // Swapped out first, so an addition whose destructor removes another does not change the list
    // being walked.
    removed.swap(removedWhileUpdating);
    for (So_Addition* addition : removed)
        delete addition;
}

void SceneObject::damage(int amount)
{
    // Without hit points the cast gives null and the damage has no effect.
    if (auto* health = dynamic_cast<HitPoints*>(getAddition(HitPoints::kType)))
        health->loseHitPoints(*this, amount);
}

void SceneObject::addAddition(So_Addition* addition)
{
    if (!addition)
        return;
    // The object owns the addition from here on.
    additions.push_back(addition);
    // Additions other than hit points may ask about contacts, so the body starts collecting them.
    // Removing the addition does not switch this off again.
    if (addition->type != HitPoints::kType && physics)
        physics->collectContacts = true;
}

void SceneObject::removeAddition(So_Addition* addition)
{
    auto found = std::find(additions.begin(), additions.end(), addition);
    if (found == additions.end())
        return;
    long position = static_cast<long>(found - additions.begin());
    additions.erase(found);
    // Keeps the walk in update from skipping one. If addition 1 is removed while walkIndex is 2,
    // the addition at 3 slides to 2; the index drops to 1 and the loop's increment brings it back
    // to 2. The same holds when the addition being updated removes itself.
    if (updating && position <= walkIndex)
        --walkIndex;
    // Its own update may still be running, so it is deleted only when the outermost step ends.
    if (updating)
        removedWhileUpdating.push_back(addition);
    else
        delete addition;
}

void SceneObject::clearAdditions()
{
    std::vector<So_Addition*> all;
    // The member list is empty before anything is deleted. If nothing is appended afterwards, a
    // running update walk ends at its length test.
    all.swap(additions);
    for (So_Addition* addition : all)
    {
        if (updating)
            removedWhileUpdating.push_back(addition);
        else
            delete addition;
    }
}

So_Addition* SceneObject::getAddition(int type) const
{
    // When several share a type, the one added first wins.
    for (So_Addition* addition : additions)
        if (addition->type == type)
            return addition;
    return nullptr;
}

const std::string* SceneObject::name() const
{
    auto* named = dynamic_cast<const NamedAddition*>(getAddition(NamedAddition::kType));
    return named ? &named->objectName() : nullptr;
}

bool SceneObject::isTouching(const std::string& otherName) const
{
    if (!physics)
        return false;
    for (const btPersistentManifold* manifold : physics->contacts)
    {
        const btCollisionObject* other = otherBody(manifold, physics->body);
        // Bodies that belong to no scene object have a null pointer here and are passed over.
        auto* owner = static_cast<const SceneObject*>(other->getUserPointer());
        const std::string* found = owner ? owner->name() : nullptr;
        if (found && *found == otherName && touches(manifold, other))
            return true;
    }
    return false;
}

bool SceneObject::hasContact() const
{
    if (!physics)
        return false;
    for (const btPersistentManifold* manifold : physics->contacts)
    {
        const btCollisionObject* other = otherBody(manifold, physics->body);
        // Bodies that push nothing back, debris among them, do not count as contact. isTouching
        // has no such test, so it can still find them by name.
        if (other->hasContactResponse() && touches(manifold, other))
            return true;
    }
    return false;
}

void SceneObject::breakApart()
{
    // Other kinds of drawing do not break, and the object stays as it is.
    if (!graphics || (graphics->type != kGraphicsMulti && graphics->type != kGraphicsPhysics))
        return;
    // A copy, because the drawing is about to be taken apart and given new bodies.
    btTransform placement = graphics->getOrigin();
    SceneManager* scene = SceneManager::getInstance();
    // The drawing's parts live on in the debris, so it must leave the draw list without being
    // deleted.
    sceneGraphics::detach(graphics);
    std::vector<DebrisPiece> pieces;

    // A drawn part becomes a box of its own extent, placed where it was drawn.
    auto pieceOf = [&](GraphicsObject* part) {
        // Called again for each piece; deleteLater ignores the repeats.
        scene->deleteLater(this);
        part->transform(placement);
        // Taken before centerVertices, which moves the vertices around their own centre and loses
        // where the part was.
        btVector3 centre = part->getCenter();
        part->centerVertices();
        // The extent of the re-centred vertices themselves: the world box of the last frame
        // would be stale and turned with the old body.
        auto* polygon = static_cast<GraphicsObjecte*>(part);
        polygon->localBounds();
        const float* box = polygon->localBoundsBox;
        // The body wants half sizes: bounds of -3, -2, 3, 2 give 3 and 2.
        PhysicsObject* body =
            PhysicsObject::makeBoxBody(0, 0, (box[2] - box[0]) / 2, (box[3] - box[1]) / 2, 0, kPieceFriction, 1);
        body->body->getWorldTransform().setOrigin(placement.getOrigin() + btVector3(centre.x(), centre.y(), 0));
        part->setPhysicsObject(body);
        pieces.emplace_back(body, part);
    };
    // Parts of a nested group become small boxes.
    auto smallPieceOf = [&](GraphicsObject* part) {
        scene->deleteLater(this);
        // The box is 2 by 2 whatever the size of the drawn part.
        PhysicsObject* body = PhysicsObject::makeBody(
            new btBox2dShape(btVector3(kSmallPieceHalfSize, kSmallPieceHalfSize, 0)), 0, 0, 0, 0, 1);
        btTransform& t = body->body->getWorldTransform();
        t.setOrigin(placement.getOrigin());
        part->transform(placement);
        part->setPhysicsObject(body);
        btVector3 centre = part->getCenter();
        part->centerVertices();
        // t refers to the body's own transform, already at the old placement, so adding the centre
        // puts the body where the part was drawn.
        t.setOrigin(t.getOrigin() + btVector3(centre.x(), centre.y(), 0));
        pieces.emplace_back(body, part);
    };

    if (graphics->type == kGraphicsMulti)
    {
        auto* group = static_cast<MultiGraphics*>(graphics);
        // Collects what does not become debris, so that it can go with the group.
        std::vector<GraphicsObject*> dropped;
        for (GraphicsObject* child : group->children)
        {
            if (child->type == kGraphicsPhysics)
                pieceOf(child);
            else if (child->type == kGraphicsMulti)
            {
                auto* nested = static_cast<MultiGraphics*>(child);
                std::vector<GraphicsObject*> rest;
                // Only this second level is opened; a group nested deeper goes to the rest
                // unbroken.
                for (GraphicsObject* grandchild : nested->children)
                {
                    if (grandchild->type == kGraphicsPhysics)
                        smallPieceOf(grandchild);
                    else
                        rest.push_back(grandchild);
                }
                nested->children = rest;
                dropped.push_back(nested);
            }
            else
                dropped.push_back(child);
        }
        // The group is deleted with only the leftovers as its children, so the parts now used by
        // debris are not reached through it.
        group->children = dropped;
        delete group;
    }
    else
    {
        scene->deleteLater(this);
        PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, kSmallPieceHalfSize, kSmallPieceHalfSize, 0, 0, 1);
        // A single drawing keeps its vertices as they are, so its body takes the whole old
        // placement, rotation included.
        body->body->setWorldTransform(placement);
        graphics->setPhysicsObject(body);
        pieces.emplace_back(body, graphics);
    }
    // The drawing has been deleted or belongs to a piece. If it stayed set, the queued removal of
    // this object would delete it again.
    graphics = nullptr;
    spawnDebris(pieces);
}

void spawnDebris(const std::vector<DebrisPiece>& pieces)
{
    std::vector<SceneObject*> made;
    for (const DebrisPiece& piece : pieces)
    {
        auto* object = new SceneObject(piece.first, piece.second, SceneObject::kKindPlain);
        // Three draws in a fixed order, one statement each.
        float a1 = signedUnit(engineRandom());
        float a2 = signedUnit(engineRandom());
        float a3 = signedUnit(engineRandom());
        btRigidBody* body = piece.first->body;
        // Sideways speed lies between -200 and 200 for draws from 0 to 32767, and the lift shifts
        // the vertical range to -170 to 230.
        body->setLinearVelocity(btVector3(kDebrisSpeed * a1, kDebrisSpeed * a2 + kDebrisLift, 0));
        body->setAngularVelocity(btVector3(0, 0, kDebrisSpin * a3));
        // Pieces still collide as far as detection goes, but neither push nor are pushed.
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->contactSounds = false;
        made.push_back(object);
    }
    SceneManager* scene = SceneManager::getInstance();
    for (SceneObject* object : made)
    {
        // Debris skips addObject, so it is not in sceneObjects: it is never saved, and getObject
        // does not find it, though hasObject does.
        sceneGraphics::add(object->graphics);
        PhysicsModule::getInstance()->addObject(object->physics);
        scene->debris.push_back(object);
    }
}

void SceneObject::registerKindReader(int kind, KindReader reader)
{
    // Plain and bodyless objects are built by read itself, so their kinds take no reader; numbers
    // outside the table are ignored.
    if (kind > kKindPlain && kind <= kKindEvilPlayer)
        kindReaders[kind] = reader;
}

void SceneObject::unregisterKindReader(int kind)
{
    if (kind > kKindPlain && kind <= kKindEvilPlayer)
        kindReaders[kind] = nullptr;
}

// For an object that never joined the scene: no listener is told, and the drawing is deleted
// without touching the draw list.
void SceneObject::discard(SceneObject* object)
{
    if (!object)
        return;
    delete object->graphics;
    object->graphics = nullptr;
    if (object->physics)
    {
        // Joining the world may have happened already, and then the module has to let go of the
        // body before it is freed.
        if (physicsModule && physicsModule->hasObject(object->physics))
            physicsModule->removeObject(object->physics);
        else
            delete object->physics;
        object->physics = nullptr;
    }
    delete object;
}

SceneObject* SceneObject::read(std::istream& in)
{
    int kind = sceneStream::read<int>(in);
    // The range is checked before the number is used as an index into the reader table.
    if (kind < kKindBodyless || kind > kKindEvilPlayer)
        throw fileCorrupted();
    if (kind > kKindPlain && !kindReaders[kind])
        throw fileCorrupted();
    std::unique_ptr<GraphicsObject, GraphicsDeleter> graphics(GraphicsObject::read(in));
    if (!graphics)
        throw fileCorrupted();
    // The body may be missing, unlike the drawing. Each part stays in a holder, so an error
    // further on frees all that was read.
    std::unique_ptr<PhysicsObject> physics(PhysicsObject::read(in));
    if (physics)
        graphics->setPhysicsObject(physics.get());

    std::vector<std::unique_ptr<So_Addition>> held;
    size_t count = sceneStream::readCount(in, kAdditionBytes);
    for (size_t i = 0; i < count; ++i)
        held.emplace_back(So_Addition::read(in));

    SceneObject* object;
    if (kind <= kKindPlain)
        object = new SceneObject(physics.get(), graphics.get(), kind);
    else
        object = kindReaders[kind](in, physics.get(), graphics.get(), kind);
    if (!object)
        throw fileCorrupted();
    // Released only once an object exists to carry them.
    physics.release();
    graphics.release();
    for (auto& addition : held)
        object->addAddition(addition.release());
    return object;
}
