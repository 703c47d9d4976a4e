#pragma once
#include "callbacks/CallbackTable.h"
#include "levels/LevelToolkit.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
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
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/TestPlayer.h"
#include "sound/SoundManager.h"
#include "support/GameModules.h"
#include "support/SceneEnemies.h"
#include "support/TestEnvironment.h"

#include "../graphicsModule/TestGlWindow.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A sound that started, with the step it started in, counted as nextStep counts.
struct HeardSound
{
    std::string name;
    int step;
};

// The whole engine with a window, as the chapters run: the callback table installed, no movement
// lock, language text n reading "text n", every started sound recorded with its step and heard
// where it is played (at listenAt). Scenes are built by hand.
class LevelLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        simulationEnabled = true;
        movementLocked = 0;
        std::fill(std::begin(levelState), std::end(levelState), 0);
        installCallbackTable();
        dataPath = TestEnvironment::gameFolder();
        std::tie(std::ignore, physics, graphics) = addGameModules();
        SceneManager::getInstance();
        SoundManager::getInstance();
        listenAt = btVector3(0, 0, 0);
        SoundManager::listenerPosition = [](float& x, float& y) {
            x = listenAt.x();
            y = listenAt.y();
        };
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
                heard.push_back({event.name, nextStep()});
        };
        languageTexts.clear();
        for (int n = 1; n <= 400; ++n)
            languageTexts.push_back("text " + std::to_string(n));
    }

    void TearDown() override
    {
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        SoundManager::recorder = nullptr;
        SoundManager::listenerPosition = nullptr;
        SceneManager::registerCallbacks = nullptr;
        simulationEnabled = true;
        movementLocked = 0;
        chapterTitleFrame = nullptr;
        languageTexts.clear();
        dataPath = "";
        std::fill(std::begin(levelState), std::end(levelState), 0);
    }

    // Steps the world; the step counter after the call is the step just run.
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physics->update();
    }
    // The step the next update will be, counted from 1; a sound played outside a step counts there.
    int nextStep() const { return physics->stepCount + 1; }
    // Steps up to and including the given step.
    void stepThrough(int step) { steps(step - nextStep() + 1); }

    // Fires a word as a global script would, from outside a step.
    static void fire(const std::string& word, SceneObject* owner = nullptr)
    {
        callbackRegistry.at(word)(owner, nullptr);
    }

    static SceneObject* findNamedObject(const std::string& name)
    {
        return SceneManager::getInstance()->getObject(name);
    }

    // The name, then the script (if any) behind it.
    static SceneObject* named(SceneObject* object, const std::string& name, const std::string& script = "")
    {
        object->addAddition(new ObjectNameAdd(name));
        if (!script.empty())
            object->addAddition(parseScript(script));
        return object;
    }

    // A box in the scene, named unless the name is empty; mass 0 makes it static, physics kind 0
    // touches nothing.
    static SceneObject* box(const std::string& name, float x, float y, float halfWidth, float halfHeight,
                            float mass = 0, int kind = 1)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, 0, 0.5f, mass);
        body->kind = kind;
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

    // The queued lines as "text/steps".
    static std::vector<std::string> linesOf(const Player& player)
    {
        std::vector<std::string> lines;
        for (const auto& line : player.lines)
            lines.push_back(line.first + "/" + std::to_string(line.second));
        return lines;
    }

    bool heardAt(const std::string& name, int step) const
    {
        return std::any_of(heard.begin(), heard.end(),
                           [&](const HeardSound& sound) { return sound.name == name && sound.step == step; });
    }
    bool heardAnyTime(const std::string& name) const { return !stepsOf(name).empty(); }

    static std::vector<EvilPlayer*> enemies() { return sceneEnemies(); }

    static int enemyCount()
    {
        const auto& moving = SceneManager::getInstance()->movingObjects;
        return static_cast<int>(std::count_if(moving.begin(), moving.end(), [](const SceneObject* object) {
            return object->kind == SceneObject::kKindEvilPlayer;
        }));
    }

    static LightAdd* lightOf(SceneObject* lamp) { return dynamic_cast<LightAdd*>(lamp->getAddition(LightAdd::kType)); }

    static LightAdd* addLight(SceneObject* object, float r, float g, float b, int flicker)
    {
        LightProperties properties;
        properties.size = 100;
        properties.red = r;
        properties.green = g;
        properties.blue = b;
        properties.flicker = flicker;
        auto* light = new LightAdd(properties);
        object->addAddition(light);
        return light;
    }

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

    static inline btVector3 listenAt{0, 0, 0};
    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
    std::vector<HeardSound> heard;
};
