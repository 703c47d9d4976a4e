/*
 * Counts steps in tick and fires the rest of the chain at zero, while update only arms an idle
 * counter. With n = 3, update sets 2, the next tick makes it 1, and the one after reaches 0,
 * passes on and restores 3.
 */
#include "sceneManager/So_Addons/DelayAdd.h"

#include "sceneManager/SceneStream.h"

DelayAdd::DelayAdd(ScriptWords& words, int type) : OneArgCall<uint32_t>(type, words), counter(argument) {}

DelayAdd::DelayAdd(uint32_t n, uint32_t counter, int type) : OneArgCall<uint32_t>(type, n), counter(counter) {}

void DelayAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::write(out, argument);
    sceneStream::write(out, counter);
    saveRest(out);
}

void DelayAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (counter == argument)
        counter = argument - 1;
}

void DelayAdd::tick(SceneObject* owner)
{
    // The elements behind tick first, so a delay armed by passOn below starts counting only in the
    // next step.
    if (!tickNext(owner))
        return;
    if (counter != argument)
        --counter;
    if (counter == 0 && getNext())
    {
        if (!passOn(owner))
            return;
        counter = argument;
    }
}

CallbackAdd* DelayAdd::readFields(std::istream& in)
{
    uint32_t n = sceneStream::read<uint32_t>(in);
    uint32_t counter = sceneStream::read<uint32_t>(in);
    return new DelayAdd(n, counter);
}
