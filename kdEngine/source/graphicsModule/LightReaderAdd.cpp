/*
 * Keeps a light reader registered with the graphics module and tied to its owner's body.
 * Construction or a later update enlists it, update binds it, and from then on samplePoint gives
 * the place to measure and storeLight takes the result.
 */
#include "graphicsModule/LightReaderAdd.h"

#include "graphicsModule/GraphicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneObject.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

LightReaderAdd::LightReaderAdd() : So_Addition(kType)
{
    enlist();
}

LightReaderAdd::~LightReaderAdd()
{
    // Checks for the module first, since it may be gone before the scene objects are.
    if (listed && GraphicsModule::exists())
        GraphicsModule::getInstance()->removeLightReader(this);
}

void LightReaderAdd::enlist()
{
    if (listed || !GraphicsModule::exists())
        return;
    GraphicsModule::getInstance()->addLightReader(this);
    // Set only after a real registration, so repeated updates add the reader once.
    listed = true;
}

void LightReaderAdd::update(SceneObject* updatedOwner)
{
    // A reader made before the window opened joins the module once there is one.
    enlist();
    if (!updatedOwner || !updatedOwner->physics || !updatedOwner->physics->body)
        return;
    bound = true;
    owner = updatedOwner;
    const btVector3& at = updatedOwner->physics->body->getWorldTransform().getOrigin();
    positionX = at.x();
    positionY = at.y();
}

btVector3 LightReaderAdd::samplePoint()
{
    // The owner's body where it is drawn this frame, between physics steps.
    if (owner && owner->physics)
        return owner->physics->getMatrix().getOrigin();
    // Without a body, the position saved by the last update is used.
    return btVector3(positionX, positionY, 0);
}

void LightReaderAdd::storeLight(unsigned char r, unsigned char g, unsigned char b, bool isInside)
{
    red = r;
    green = g;
    blue = b;
    inside = isInside;
}

So_Addition* LightReaderAdd::readRecord(std::istream&, int)
{
    return new LightReaderAdd();
}
