#pragma once
#include "sceneManager/So_Addition.h"

#include <deque>
#include <iosfwd>
#include <memory>
#include <string>

// The words of a script text, taken from the front as the elements are built.
using ScriptWords = std::deque<std::string>;

// One element of a script chain. Only the head stands in a list (an object's additions or the
// running global scripts); every other element is owned by the one in front of it, so deleting
// the head deletes the chain. Each step the holder updates the head, and every element decides by
// its own rule whether the update travels on to the element behind it.
class CallbackAdd : public So_Addition
{
public:
    explicit CallbackAdd(int type);
    ~CallbackAdd() override;

    void unlock() override;
    bool contains(const So_Addition* addition) const override;
    void lock() override;
    // The head rule only: a head with a next element ticks the chain before it acts.
    void update(SceneObject* owner) override;
    // Passed along the whole chain once per step; counters count here.
    virtual void tick(SceneObject* owner);

    CallbackAdd* getNext() const { return next; }
    CallbackAdd* getPrev() const { return prev; }
    // Links element behind this one; it joins this chain's life.
    void setNext(CallbackAdd* element);
    // False for the one word whose record ends its chain without a continuation flag.
    virtual bool hasContinuation() const { return true; }

    // Longest chain a scene file may hold.
    static constexpr int kMaxChainLength = 1024;

protected:
    // Each returns false when a callback reached through it took the chain away (deleted it, or
    // removed its owner from the scene); the caller must then return at once without touching
    // this element. That is also why they hold a copy of the token while they call.
    bool headRule(SceneObject* owner);
    bool passOn(SceneObject* owner);
    bool tickNext(SceneObject* owner);
    static bool stillRunning(const std::shared_ptr<bool>& token, SceneObject* owner);

    // The rest of the words become the rest of the chain.
    void buildNext(ScriptWords& words);
    // The continuation flag and, after a 1, the record of the rest of the chain.
    void saveRest(std::ostream& out) const;

    std::shared_ptr<bool> alive;

private:
    void renewToken();

    CallbackAdd* next = nullptr;
    CallbackAdd* prev = nullptr;
};

// Prints a failed check of the script builder; such checks mark programming errors.
void scriptAssertFailed(const char* expression);
// The check of a word constructor that its keyword stands first.
void checkKeyword(const ScriptWords& words, const char* keyword, const char* expression);
