#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class GraphicsObject;
class PhysicsObject;
class Player;
class So_Addition;

// One thing of the scene: what is drawn, usually a body, a kind that says which class it is and
// how it is stored, an age in physics steps and its additions. The scene manager owns registered
// objects; an object owns its additions only (its graphics and body go with the modules when the
// scene manager removes it).
class SceneObject
{
public:
    // Kinds of objects and of their file records.
    static constexpr int kKindBodyless = -1;
    static constexpr int kKindPlain = 0;
    static constexpr int kKindPlayer = 1;
    static constexpr int kKindDestruction = 2;
    static constexpr int kKindForcefield = 3;
    static constexpr int kKindTestPlayer = 4;
    static constexpr int kKindEvilPlayer = 5;

    // Reads the kind's tail after the common part and builds the object from the parts. It reads
    // the whole tail before building, so when it raises the parts are still the caller's.
    using KindReader = SceneObject* (*)(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind);

    SceneObject(PhysicsObject* physics, GraphicsObject* graphics, int kind);

    virtual void save(std::ostream& out) const;
    virtual void move(float dx, float dy);
    virtual void update();
    virtual void damage(int amount);
    virtual Player* asPlayer() { return nullptr; }
    virtual ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // The physics step's call: update(), after which an object removed from the scene during its
    // own update (a callback may remove its owner) is deleted. The object may be gone on return.
    void step();
    bool isUpdating() const { return updating > 0; }
    // The scene manager's removal of an object that is updating: it is deleted when step() ends.
    void markRemoved() { removedFromScene = true; }
    bool isRemoved() const { return removedFromScene; }

    void addAddition(So_Addition* addition);
    // Puts the addition before all others; an update walking the list goes on where it was.
    void addAdditionAtFront(So_Addition* addition);
    void removeAddition(So_Addition* addition);
    void clearAdditions();
    So_Addition* getAddition(int type) const;
    // The text of the first name addition, or null when the object has none.
    const std::string* name() const;
    bool isTouching(const std::string& otherName) const;
    bool hasContact() const;
    void breakApart();

    // An object record; raises "file corrupted" and leaves nothing behind on bad input.
    static SceneObject* read(std::istream& in);
    static void registerKindReader(int kind, KindReader reader);
    static void unregisterKindReader(int kind);
    // Deletes an object that never joined the scene, with its graphics and body.
    static void discard(SceneObject* object);

    PhysicsObject* physics = nullptr;
    GraphicsObject* graphics = nullptr;
    int32_t kind = 0;
    uint32_t age = 0;
    bool contactSounds = true;
    int32_t waterCounter = 0;
    std::vector<So_Addition*> additions;

private:
    // While update walks the additions, removed ones are detached at once and freed afterwards.
    int updating = 0;
    bool removedFromScene = false;
    // The addition being updated; kept right when earlier ones are removed meanwhile.
    long walkIndex = 0;
    std::vector<So_Addition*> removedWhileUpdating;
    void freeRemoved();
};

// A body and its drawing, one piece of a broken object.
using DebrisPiece = std::pair<PhysicsObject*, GraphicsObject*>;
// Turns pieces into debris: flung apart, passing through everything, faded out by the physics step.
void spawnDebris(const std::vector<DebrisPiece>& pieces);
