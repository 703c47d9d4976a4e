#pragma once
#include "callbacks/CallbackTable.h"
#include "chapters1to7/LevelToolkit.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/TestPlayer.h"
#include "sound/SoundManager.h"
#include "support/GameModules.h"
#include "support/TestEnvironment.h"

#include "../graphicsModule/TestGlWindow.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A sound that started, with the physics step it started in.
struct HeardSound
{
    std::string name;
    int step;
};

// The whole engine with a window, as the chapters run: the callback table installed, language text
// n reading "text n", every started sound recorded with its step. Scenes are built by hand.
class LevelLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        simulationEnabled = true;
        installCallbackTable();
        dataPath = TestEnvironment::gameFolder();
        std::tie(std::ignore, physics, graphics) = addGameModules();
        SceneManager::getInstance();
        SoundManager::getInstance();
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
                heard.push_back({event.name, physics->stepCount});
        };
        languageTexts.clear();
        for (int n = 1; n <= 400; ++n)
            languageTexts.push_back("text " + std::to_string(n));
        std::fill(levelState, levelState + 10, 0);
    }

    void TearDown() override
    {
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        SoundManager::recorder = nullptr;
        SceneManager::registerCallbacks = nullptr;
        simulationEnabled = true;
        chapterTitleFrame = nullptr;
        languageTexts.clear();
        dataPath = "";
        std::fill(levelState, levelState + 10, 0);
    }

    // Steps the world; the step counter after the call is the step just run.
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physics->update();
    }

    static SceneObject* named(SceneObject* object, const std::string& name)
    {
        object->addAddition(new ObjectNameAdd(name));
        return object;
    }

    // A box in the scene, named; mass 0 makes it static.
    static SceneObject* box(const std::string& name, float x, float y, float halfWidth, float halfHeight, float mass)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, 0, 0.5f, mass);
        auto* drawing =
            new PhysicsGraphicsObject(makeRectPolygon(halfWidth, halfHeight, -1, 0, 1, 1, 1, 1, 1, 1), body);
        auto* object = new SceneObject(body, drawing, SceneObject::kKindPlain);
        if (!name.empty())
            named(object, name);
        SceneManager::getInstance()->addObject(object);
        return object;
    }

    static void placeAt(SceneObject* object, float x, float y, float angle = 0)
    {
        btRigidBody* body = object->physics->body;
        body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), angle), btVector3(x, y, 0)));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->activate(true);
        physicsModule->refreshBounds(object->physics);
    }

    // The person's character, current player, standing at (x, y).
    static TestPlayer* addPlayer(float x, float y)
    {
        auto* player = new TestPlayer();
        SceneManager::getInstance()->addObject(player);
        placeAt(player, x, y);
        SceneManager::getInstance()->currentPlayer = player;
        return player;
    }

    // Holds the body to the world at its origin.
    static void pin(SceneObject* object)
    {
        btRigidBody* body = object->physics->body;
        physicsModule->addJoint(new btPoint2PointConstraint(*body, *fixedBody(), btVector3(0, 0, 0),
                                                            body->getWorldTransform().getOrigin()));
    }

    static void run(const std::string& script) { physicsModule->addScript(parseScript(script)); }

    static btVector3 originOf(const SceneObject* object)
    {
        return object->physics->body->getWorldTransform().getOrigin();
    }

    // How many of the character's queued lines are language text n.
    static int queued(const Player* player, unsigned n)
    {
        return static_cast<int>(std::count_if(player->lines.begin(), player->lines.end(),
                                              [n](const auto& line) { return line.first == getText(n); }));
    }

    std::vector<int> stepsOf(const std::string& name) const
    {
        std::vector<int> found;
        for (const HeardSound& sound : heard)
            if (sound.name == name)
                found.push_back(sound.step);
        return found;
    }

    static int enemyCount()
    {
        const auto& moving = SceneManager::getInstance()->movingObjects;
        return static_cast<int>(std::count_if(moving.begin(), moving.end(), [](const SceneObject* object) {
            return object->kind == SceneObject::kKindEvilPlayer;
        }));
    }

    static LightAdd* lightOf(SceneObject* lamp) { return dynamic_cast<LightAdd*>(lamp->getAddition(LightAdd::kType)); }

    static SceneObject* lamp(const std::string& name, float x, float y, float mass = 0)
    {
        SceneObject* object = box(name, x, y, 5, 5, mass);
        LightProperties properties;
        properties.size = 100;
        properties.red = properties.green = properties.blue = 0.5f;
        properties.flicker = 4;
        object->addAddition(new LightAdd(properties));
        return object;
    }

    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
    std::vector<HeardSound> heard;
};
