/*
 * Links script elements into a chain and carries updates and ticks along it. A head with something
 * behind it ticks the chain before acting, and passOn then hands the update to the next element.
 * Linked elements share one alive token, set false when one is destroyed; the helpers that call
 * onward test a copy of it to learn whether their element survived the call.
 */
#include "sceneManager/So_Addons/CallbackAdd.h"

#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <cstdio>
#include <ostream>

CallbackAdd::CallbackAdd(int type) : So_Addition(type), alive(std::make_shared<bool>(true)) {}

CallbackAdd::~CallbackAdd()
{
    *alive = false;
    if (prev)
    {
        // Cut out of the middle of a chain: the part in front lives on with a token of its own.
        prev->next = nullptr;
        // The front part shares the token just set false, so without a new one its next check
        // would report it gone.
        prev->renewToken();
    }
    if (next)
    {
        // Cleared first, or the destructor of next would write to this dying element and renew its
        // tokens.
        next->prev = nullptr;
        delete next;
    }
}

void CallbackAdd::renewToken()
{
    CallbackAdd* head = this;
    while (head->prev)
        head = head->prev;
    std::shared_ptr<bool> token = std::make_shared<bool>(true);
    for (CallbackAdd* element = head; element; element = element->next)
        element->alive = token;
}

void CallbackAdd::setNext(CallbackAdd* element)
{
    next = element;
    if (!element)
        return;
    element->prev = this;
    // buildNext completes the rest before linking it, so the elements behind already carry another
    // token and must take this one.
    for (CallbackAdd* behind = element; behind; behind = behind->next)
        behind->alive = alive;
}

void CallbackAdd::unlock()
{
    if (next)
        next->unlock();
}

bool CallbackAdd::contains(const So_Addition* addition) const
{
    bool inRest = next && next->contains(addition);
    return addition == this || inRest;
}

void CallbackAdd::lock()
{
    if (next)
        next->lock();
}

void CallbackAdd::update(SceneObject* owner)
{
    headRule(owner);
}

void CallbackAdd::tick(SceneObject* owner)
{
    if (next)
        next->tick(owner);
}

bool CallbackAdd::stillRunning(const std::shared_ptr<bool>& token, SceneObject* owner)
{
    // An object taken out of the scene during its own update is freed when that update ends;
    // its scripts stop where they are.
    return *token && !(owner && owner->isRemoved());
}

bool CallbackAdd::headRule(SceneObject* owner)
{
    // Elements behind the head were already ticked through it, so only the head ticks; a lone
    // element skips the tick.
    if (prev || !next)
        return true;
    std::shared_ptr<bool> token = alive;
    tick(owner);
    return stillRunning(token, owner);
}

bool CallbackAdd::passOn(SceneObject* owner)
{
    if (!next)
        return true;
    std::shared_ptr<bool> token = alive;
    next->update(owner);
    return stillRunning(token, owner);
}

bool CallbackAdd::tickNext(SceneObject* owner)
{
    if (!next)
        return true;
    std::shared_ptr<bool> token = alive;
    next->tick(owner);
    return stillRunning(token, owner);
}

void CallbackAdd::buildNext(ScriptWords& words)
{
    if (!words.empty())
        setNext(createCallbackAdd(words));
}

void CallbackAdd::saveRest(std::ostream& out) const
{
    // An element with nothing behind it writes a false flag, which ends the recursion through
    // save.
    sceneStream::writeBool(out, next != nullptr);
    if (next)
        next->save(out);
}

void scriptAssertFailed(const char* expression)
{
    std::printf("Assertion failed: %s, file CallbackAdd\n", expression);
}

void checkKeyword(const ScriptWords& words, const char* keyword, const char* expression)
{
    if (words.empty() || words.front() != keyword)
        scriptAssertFailed(expression);
}
