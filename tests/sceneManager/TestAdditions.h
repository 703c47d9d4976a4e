/*
 * Supplies small additions that can be read and saved like real ones, with a count of those alive.
 * TestAdditionReaders puts their static read functions into AdditionFactory, which a scene read
 * then calls by type code. Constructors and destructors keep the count, so after a read that
 * throws, or a discard, it must be back at 0.
 */
#pragma once
#include "core/Files.h"
#include "sceneManager/AdditionFactory.h"
#include "sceneManager/HitPoints.h"
#include "sceneManager/NamedAddition.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addition.h"

#include <ostream>
#include <string>

// Stand-ins for the game's additions, with records of the same shape: a word (code 3), a name
// (code 6) and hit points (code 2). Every one alive is counted, so a failed read can be seen to
// leave none behind.
struct LiveAdditions
{
    static int& count()
    {
        // A static inside an inline function is one object for the whole program, so all test
        // sources share this count.
        static int live = 0;
        return live;
    }
};

class WordAdd : public So_Addition
{
public:
    WordAdd(int type, std::string word) : So_Addition(type), word(std::move(word)) { ++LiveAdditions::count(); }
    ~WordAdd() override { --LiveAdditions::count(); }
    void save(std::ostream& out) const override
    {
        // The base part goes first. The static read takes up after it, with the type code already
        // passed in.
        So_Addition::save(out);
        sceneStream::writeCounted(out, word);
    }
    void update(SceneObject*) override { ++updates; }

    // The 256 is the limit handed to the counted reader; a NameAdd's record uses the same one.
    static So_Addition* read(std::istream& in, int type) { return new WordAdd(type, readCountedString(in, 256)); }

    std::string word;
    int updates = 0;
};

// Keeps its name in the inherited word, so saving and the live count come from WordAdd and an
// instance is counted once.
class NameAdd : public WordAdd, public NamedAddition
{
public:
    explicit NameAdd(std::string name) : WordAdd(NamedAddition::kType, std::move(name)) {}
    const std::string& objectName() const override { return word; }

    // The type argument is ignored, because the constructor fixes the type itself.
    static So_Addition* read(std::istream& in, int) { return new NameAdd(readCountedString(in, 256)); }
};

class CountedHealthAdd : public So_Addition, public HitPoints
{
public:
    explicit CountedHealthAdd(int points) : So_Addition(HitPoints::kType), points(points) { ++LiveAdditions::count(); }
    ~CountedHealthAdd() override { --LiveAdditions::count(); }
    void save(std::ostream& out) const override
    {
        So_Addition::save(out);
        sceneStream::write(out, points);
    }
    void update(SceneObject*) override {}
    void loseHitPoints(SceneObject& owner, int amount) override
    {
        // Reaching exactly 0 breaks the owner: 10 points less 10 is enough. The call comes last,
        // and no member is touched after it.
        points -= amount;
        if (points <= 0)
            owner.breakApart();
    }

    static So_Addition* read(std::istream& in, int) { return new CountedHealthAdd(sceneStream::read<int>(in)); }

    int points;
};

// Installs the stand-ins' readers for the life of a test.
struct TestAdditionReaders
{
    // Must run after SceneTest's constructor, which registers the game's readers; a member of a
    // derived fixture is made in that order.
    TestAdditionReaders()
    {
        AdditionFactory::registerReader(3, WordAdd::read);
        AdditionFactory::registerReader(NamedAddition::kType, NameAdd::read);
        AdditionFactory::registerReader(HitPoints::kType, CountedHealthAdd::read);
    }
    ~TestAdditionReaders()
    {
        // Leaves these codes without a reader instead of bringing back the game's. The next test's
        // SceneTest constructor registers those again.
        AdditionFactory::unregisterReader(3);
        AdditionFactory::unregisterReader(NamedAddition::kType);
        AdditionFactory::unregisterReader(HitPoints::kType);
    }
};
