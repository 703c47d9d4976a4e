#include "callbacks/BuiltinCallbacks.h"

#include "flow/GameInput.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

// Words whose bodies are still to be written are registered now and do nothing until then.

void onZOOMIN(SceneObject*, So_Addition*) {}

void onFADEALLTOWHITE(SceneObject*, So_Addition*) {}

void onFADEALLTOBLUE(SceneObject*, So_Addition*) {}

void onFADEALLHALFWHITE(SceneObject*, So_Addition*) {}

void onFADEALLTOBLACK(SceneObject*, So_Addition*) {}

void onFADESCENETOWHITE(SceneObject*, So_Addition*) {}

void onREMOVEALLGUI(SceneObject*, So_Addition*) {}

void onFADENORMAL(SceneObject*, So_Addition*) {}

void onFADEALLTONORMAL(SceneObject*, So_Addition*) {}

void onSTOPTALK(SceneObject*, So_Addition*) {}

void onCUTOFF(SceneObject*, So_Addition*) {}

void onCUTON(SceneObject*, So_Addition*) {}

void onISAVEGAME(SceneObject*, So_Addition*) {}

void onSAVEGAME(SceneObject*, So_Addition*) {}

void onTALK1(SceneObject*, So_Addition*) {}

void onTALK2(SceneObject*, So_Addition*) {}

void onTALK21(SceneObject*, So_Addition*) {}

void onTALK22(SceneObject*, So_Addition*) {}

void onTALK23(SceneObject*, So_Addition*) {}

void onTALK24(SceneObject*, So_Addition*) {}

void onTALK25(SceneObject*, So_Addition*) {}

void onTALK26(SceneObject*, So_Addition*) {}

void onTALK27(SceneObject*, So_Addition*) {}

void onXNXX(SceneObject*, So_Addition*) {}

void onXNXX1(SceneObject*, So_Addition*) {}

void onXNXX2(SceneObject*, So_Addition*) {}

void onXNXX3(SceneObject*, So_Addition*) {}

void onREMOVEJOINT(SceneObject* owner, So_Addition*)
{
    btRigidBody* body = owner && owner->physics ? owner->physics->body : nullptr;
    if (body && body->getNumConstraintRefs() > 0 && physicsModule)
        physicsModule->removeJoint(body->getConstraintRef(0));
}

// Does nothing by design: old chapter 1 maps still name it.
void onCHAPTER1CUT(SceneObject*, So_Addition*) {}

void onLOCKMOVEMENT(SceneObject*, So_Addition*)
{
    movementLocked = 1;
    // The held movement is let go as the keys' release would; shift and the buttons stay.
    SceneObject* current = SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
    if (Player* player = current ? current->asPlayer() : nullptr)
        player->clearMoveFlags();
}

void onUNLOCKMOVEMENT(SceneObject*, So_Addition*)
{
    movementLocked = 0;
}

void onLOCKSIM(SceneObject*, So_Addition*)
{
    simulationEnabled = false;
}

void onUNLOCKSIM(SceneObject*, So_Addition*)
{
    simulationEnabled = true;
}

void onENDCHAPTER(SceneObject*, So_Addition*) {}

void onREMOVESCRIPT(SceneObject*, So_Addition* element)
{
    // Only queued: the chain is removed at the end of the step, so the words behind still run.
    if (physicsModule)
        physicsModule->removeScript(element);
}

void onREMOVEOBJECT(SceneObject* owner, So_Addition*)
{
    if (owner && SceneManager::exists())
        SceneManager::getInstance()->deleteLater(owner);
}
