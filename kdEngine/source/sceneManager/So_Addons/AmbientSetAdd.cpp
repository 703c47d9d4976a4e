/*
 * Runs and stores the element that writes one grey level into the three channels of the graphics
 * module's ambientTarget.
 */
#include "sceneManager/So_Addons/AmbientSetAdd.h"

#include "graphicsModule/GraphicsModule.h"
#include "sceneManager/SceneStream.h"

void AmbientSetAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::write(out, argument);
    saveRest(out);
}

void AmbientSetAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    // Without a graphics module the level is dropped, but the chain still runs on.
    if (GraphicsModule::exists())
    {
        float* target = GraphicsModule::getInstance()->ambientTarget;
        target[0] = target[1] = target[2] = argument;
    }
    passOn(owner);
}

CallbackAdd* AmbientSetAdd::readFields(std::istream& in)
{
    return new AmbientSetAdd(sceneStream::readFloat(in));
}
