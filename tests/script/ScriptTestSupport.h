#pragma once
#include "callbacks/CallbackTable.h"
#include "core/Files.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CallbackAdd.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"
#include "support/TestEnvironment.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// One call of a recording callback: its word and the step of the running script, counted from 1.
struct Fired
{
    std::string word;
    int step;
};

inline std::vector<Fired>& firedLog()
{
    static std::vector<Fired> log;
    return log;
}

inline int currentStep()
{
    return physicsModule ? physicsModule->stepCount + 1 : 0;
}

// "A@1 B@3": the log as the timing tables write it.
inline std::string firedText()
{
    std::ostringstream text;
    for (const Fired& fired : firedLog())
        text << (text.tellp() > 0 ? " " : "") << fired.word << "@" << fired.step;
    return text.str();
}

// Words the tests use besides the table: recorders, and callbacks that take their own script away.
inline void registerTestCallbacks()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* word : {"A", "B", "C", "INTRO", "INTRO1"})
    {
        std::string name = word;
        registerCallback(name, [name](SceneObject*, So_Addition*) { firedLog().push_back({name, currentStep()}); });
    }
    registerCallback("KILLOWNER", [](SceneObject* owner, So_Addition*) {
        firedLog().push_back({"KILLOWNER", currentStep()});
        if (owner)
            SceneManager::getInstance()->removeObject(owner);
    });
    // Frees its own global chain at once, as level code that drops a script by hand would.
    registerCallback("KILLCHAIN", [](SceneObject*, So_Addition* element) {
        firedLog().push_back({"KILLCHAIN", currentStep()});
        auto& scripts = physicsModule->globalScripts;
        for (auto it = scripts.begin(); it != scripts.end(); ++it)
        {
            if ((*it)->contains(element))
            {
                So_Addition* head = *it;
                scripts.erase(it);
                delete head;
                return;
            }
        }
    });
    registerCallback("SPAWN", [](SceneObject*, So_Addition*) {
        firedLog().push_back({"SPAWN", currentStep()});
        physicsModule->addScript(parseScript("B"));
    });
}

// A fresh world and scene with the table installed as the game installs it, stepped by hand.
class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        simulationEnabled = true;
        installCallbackTable();
        registerTestCallbacks();
        SceneManager::getInstance();
        PhysicsModule::getInstance();
        firedLog().clear();
    }

    void TearDown() override
    {
        SceneManager::destroy();
        PhysicsModule::destroy();
        SoundManager::destroy();
        SoundManager::recorder = nullptr;
        SoundManager::listenerPosition = nullptr;
        SceneManager::registerCallbacks = nullptr;
        simulationEnabled = true;
    }

    static void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physicsModule->update();
    }

    // A registered box object; mass 0 makes it static.
    static SceneObject* addBox(float x, float y, float halfWidth, float halfHeight, float mass)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, 0, 0.5f, mass);
        auto* drawing =
            new PhysicsGraphicsObject(makeRectPolygon(halfWidth, halfHeight, -1, 0, 1, 1, 1, 1, 1, 1), body);
        auto* object = new SceneObject(body, drawing, SceneObject::kKindPlain);
        SceneManager::getInstance()->addObject(object);
        return object;
    }

    static void placeAt(SceneObject* object, float x, float y)
    {
        btRigidBody* body = object->physics->body;
        body->getWorldTransform().setOrigin(btVector3(x, y, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        physicsModule->refreshBounds(object->physics);
    }

    // The record of a chain as a scene file holds it.
    static std::string recordOf(const So_Addition* head)
    {
        std::ostringstream out;
        head->save(out);
        return out.str();
    }

    // The sound manager over the generated sounds, with every event recorded.
    void startSounds()
    {
        dataPath = TestEnvironment::gameFolder();
        SoundManager::getInstance();
        SoundManager::recorder = [this](const SoundEvent& event) { sounds.push_back(event); };
    }

    std::vector<SoundEvent> sounds;
    FakeGlfwLayer window;
};
