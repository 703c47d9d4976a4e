/*
 * Gives level tests a fixture that starts with fresh globals and modules and takes them down again
 * after the test. Static helpers put boxes, lights and a player into the one shared SceneManager.
 * steps() then advances the physics module, while fire() runs a script word between steps. Sounds
 * started along the way reach the played list through the recorder hook, tagged with their step,
 * and heard() and heardAnyTime() search that list.
 */
#pragma once
#include "script/ScriptTestSupport.h"
#include "support/GameModules.h"

#include "chapters1to7/LevelToolkit.h"
#include "core/Engine.h"
#include "core/Language.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "input/InputModule.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/TestPlayer.h"
#include "sound/SoundManager.h"

#include "../graphicsModule/TestGlWindow.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The engine's modules over the test window with the game's words, a current player, numbered
// language texts ("t7" is text 7) and every sound recorded with the step it started in.
class LevelTest : public testing::Test
{
protected:
    // GTEST_SKIP returns from here at once, so without a window none of the lines below it run and
    // physics stays null. GoogleTest still calls TearDown after a skip.
    void SetUp() override
    {
        TestEnvironment::reset();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        // These are globals outside the fixture, so values left by an earlier test would otherwise
        // carry over into this one.
        simulationEnabled = true;
        movementLocked = 0;
        std::fill(std::begin(levelState), std::end(levelState), 0);
        installCallbackTable();
        dataPath = TestEnvironment::gameFolder();
        std::tie(std::ignore, physics, std::ignore) = addGameModules();
        SceneManager::getInstance();
        SoundManager::getInstance();
        // Every sound is heard where it is played.
        SoundManager::listenerPosition = [](float& x, float& y) {
            x = listenAt.x();
            y = listenAt.y();
        };
        // With stepCount at 4, a sound "x" is stored as "x@5", the number nextStep() gives at that
        // moment. The lambda captures this fixture, so it must not outlive the test.
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
                played.push_back(event.name + "@" + std::to_string(physics->stepCount + 1));
        };
        // Appends to a global list, so the numbering relies on TearDown having cleared the texts
        // of the test before.
        for (int i = 1; i <= 300; ++i)
            languageTexts.push_back("t" + std::to_string(i));
    }

    // The scene goes before the engine. The sound hooks are cleared last, so the recorder can
    // still be called while the managers shut down, and no pointer to this fixture remains
    // afterwards.
    void TearDown() override
    {
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        SoundManager::recorder = nullptr;
        SoundManager::listenerPosition = nullptr;
        simulationEnabled = true;
        movementLocked = 0;
        languageTexts.clear();
        dataPath = "";
    }

    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physics->update();
    }

    // The step the next update will be, counted as the sounds are.
    int nextStep() const { return physics->stepCount + 1; }

    // Fires a word as a global script would, from outside a step.
    static void fire(const std::string& word, SceneObject* owner = nullptr)
    {
        // The owner goes in as the first argument and stays null for a word that needs no object.
        callbackRegistry.at(word)(owner, nullptr);
    }

    static SceneObject* findNamedObject(const std::string& name)
    {
        return SceneManager::getInstance()->getObject(name);
    }

    // Adds the name first and then the script, if there is one, as two separate additions. Returns
    // the same object so that calls can be chained.
    static SceneObject* named(SceneObject* object, const std::string& name, const std::string& script = "")
    {
        object->addAddition(parseScript("NAME " + name));
        if (!script.empty())
            object->addAddition(parseScript(script));
        return object;
    }

    // A box; mass 0 makes it static. kind 0 touches nothing.
    static SceneObject* box(float x, float y, float halfWidth, float halfHeight, float mass, int kind = 1)
    {
        // The scene object and its rectangle share this one body, and both shapes get the same
        // half sizes, so what is drawn matches what collides.
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, 0, 0.5f, mass);
        body->kind = kind;
        auto* object = new SceneObject(
            body, new PhysicsGraphicsObject(makeRectPolygon(halfWidth, halfHeight, -1, 0, 1, 1, 1, 1, 1, 1), body), 0);
        SceneManager::getInstance()->addObject(object);
        return object;
    }

    // Static unless a mass is given, and of kind 1, as box() is called with its default.
    static SceneObject* namedBox(const std::string& name, float x, float y, float hw, float hh, float mass = 0)
    {
        SceneObject* object = box(x, y, hw, hh, mass);
        return named(object, name);
    }

    static LightAdd* addLight(SceneObject* object, float r, float g, float b, int flicker)
    {
        // Only size, colour and flicker are set; other properties keep their defaults.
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

    TestPlayer* addPlayer(float x, float y)
    {
        auto* player = new TestPlayer();
        // The position is written straight into the body's transform before the player joins the
        // scene, so it is never there at another place.
        player->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
        SceneManager::getInstance()->addObject(player);
        // A second call makes the newer player current but does not remove the earlier one here.
        SceneManager::getInstance()->currentPlayer = player;
        return player;
    }

    // The queued lines as "text/steps".
    static std::vector<std::string> linesOf(const Player& player)
    {
        // A line "t7" queued for 120 steps becomes "t7/120".
        std::vector<std::string> lines;
        for (const auto& line : player.lines)
            lines.push_back(line.first + "/" + std::to_string(line.second));
        return lines;
    }

    static std::vector<EvilPlayer*> enemies()
    {
        std::vector<EvilPlayer*> found;
        // The kind check must come before the cast, because static_cast does not verify the type
        // itself.
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            if (object->kind == SceneObject::kKindEvilPlayer)
                found.push_back(static_cast<EvilPlayer*>(object));
        return found;
    }

    bool heard(const std::string& soundAtStep) const
    {
        // Needs the whole entry, as in "x@5"; the same sound one step later does not match.
        return std::find(played.begin(), played.end(), soundAtStep) != played.end();
    }

    bool heardAnyTime(const std::string& sound) const
    {
        // rfind from position 0 only tests the start of the entry. The added "@" keeps "door" from
        // matching "door2@5".
        return std::any_of(played.begin(), played.end(),
                           [&](const std::string& entry) { return entry.rfind(sound + "@", 0) == 0; });
    }

    static btVector3 at(const SceneObject* object) { return object->physics->body->getWorldTransform().getOrigin(); }

    // Static so that the listener lambda, which captures nothing, can read it. Tests move it to
    // choose where sounds are heard from.
    static inline btVector3 listenAt{0, 0, 0};
    PhysicsModule* physics = nullptr;
    std::vector<std::string> played;
};
