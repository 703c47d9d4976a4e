#pragma once
#include <iosfwd>

class SceneObject;

// Everything attached to a scene object that acts once per physics step: script elements,
// gameplay additions, lights, light readers, particle emitters. Each kind has a type code (0 to 32)
// that starts its record in scene files. The owning scene object deletes it; a global script is
// owned by the physics module while it runs.
class So_Addition
{
public:
    explicit So_Addition(int type) : type(type) {}
    virtual ~So_Addition() = default;
    So_Addition(const So_Addition&) = delete;
    So_Addition& operator=(const So_Addition&) = delete;

    // Writes the type code; subclasses add their fields.
    virtual void save(std::ostream& out) const;
    virtual void unlock() {}
    // Whether the addition is this one or, for a script, any element of its chain.
    virtual bool contains(const So_Addition* addition) const { return addition == this; }
    virtual void lock() {}
    // owner: the scene object holding the addition, or null for a global script.
    virtual void update(SceneObject* owner) = 0;

    // The addition factory: a type code, then that type's record (see AdditionFactory).
    static So_Addition* read(std::istream& in);

    int type;
};
