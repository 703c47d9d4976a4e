/*
 * Gives scene tests their world, their bodies and their probes. Registration in the constructor
 * and the reset in SetUp come before a test's body, which adds boxes through the scene manager and
 * advances time by calling steps. Sound events reach the test through a recorder that writes into
 * the fixture itself, so TearDown has to unhook it. A probe addition lets a test run code from
 * inside an object's update.
 */
#pragma once
#include "core/Files.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsRecords.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/btFixedWorld.h"
#include "sceneManager/AdditionFactory.h"
#include "sceneManager/GameplayRecords.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addition.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"
#include "support/TestEnvironment.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A fresh world and scene per test, stepped by hand; nothing is drawn.
class SceneTest : public ::testing::Test
{
protected:
    // The game's own readers of every record; a fixture's stand-ins, made after this, replace some.
    SceneTest()
    {
        registerGraphicsRecords();
        registerScriptReaders();
        registerGameplayRecords();
    }

    void SetUp() override
    {
        TestEnvironment::reset();
        simulationEnabled = true;
        PhysicsModule::getInstance();
    }

    void TearDown() override
    {
        // The scene goes before the world, because its objects still point at physics bodies.
        SceneManager::destroy();
        PhysicsModule::destroy();
        SoundManager::destroy();
        // Both callbacks may hold pointers that die with this test: the recorder captures the
        // fixture, and a listener may capture a scene object.
        SoundManager::recorder = nullptr;
        SoundManager::listenerPosition = nullptr;
        simulationEnabled = true;
        renderMode = 0;
    }

    static GraphicsObject* boxDrawing(float halfWidth, float halfHeight, PhysicsObject* body)
    {
        // The drawing keeps the same body as the scene object, so both must refer to one live
        // body.
        return new PhysicsGraphicsObject(makeRectPolygon(halfWidth, halfHeight, -1, 0, 1, 1, 1, 1, 1, 1), body);
    }

    // A registered box object; mass 0 makes it static.
    static SceneObject* addBox(float x, float y, float halfWidth, float halfHeight, float mass, int kind = 1)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, 0, 0.5f, mass);
        body->kind = kind;
        auto* object = new SceneObject(body, boxDrawing(halfWidth, halfHeight, body), 0);
        SceneManager::getInstance()->addObject(object);
        return object;
    }

    static void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physicsModule->update();
    }

    // Read from the body's own transform, so a position set by hand shows at once, before the next
    // step.
    static float yOf(const SceneObject* object) { return object->physics->body->getWorldTransform().getOrigin().y(); }
    static float xOf(const SceneObject* object) { return object->physics->body->getWorldTransform().getOrigin().x(); }

    // The sound manager over the generated sounds, with every event recorded.
    void startSounds()
    {
        dataPath = TestEnvironment::gameFolder();
        SoundManager::getInstance();
        // Hooked up after the manager is made, so sounds holds what the test causes from here on.
        SoundManager::recorder = [this](const SoundEvent& event) { sounds.push_back(event); };
    }

    std::vector<SoundEvent> sounds;
};

// An addition that runs a given action each update and counts its updates and its deletion.
class ProbeAddition : public So_Addition
{
public:
    explicit ProbeAddition(int type = 3, std::function<void(ProbeAddition&, SceneObject*)> action = nullptr)
        : So_Addition(type), action(std::move(action))
    {
    }
    ~ProbeAddition() override
    {
        // The flag belongs to the test and must outlive the probe; left null, deletion goes
        // unreported.
        if (deleted)
            *deleted = true;
    }

    void update(SceneObject* owner) override
    {
        // Counted before the action runs, so an action sees 1 during the first update.
        ++updates;
        if (action)
            action(*this, owner);
    }

    int updates = 0;
    bool* deleted = nullptr;
    std::function<void(ProbeAddition&, SceneObject*)> action;
};
