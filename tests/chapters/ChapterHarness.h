#pragma once
#include "callbacks/BuiltinCallbacks.h"
#include "callbacks/CallbackTable.h"
#include "levels/LevelToolkit.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameFlow.h"
#include "flow/GameInput.h"
#include "flow/GameRegistration.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LockedCamera.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/TextureManager.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "menus/MenuPanel.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CallbackAdd.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/CustomCallbackAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/TestPlayer.h"
#include "sound/SoundManager.h"
#include "support/FreshGameFlags.h"
#include "support/GameModules.h"
#include "support/TestEnvironment.h"

#include "../graphicsModule/TestGlWindow.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A chapter in play for walk-through tests: the engine's modules over the test window, the shipped
// data and English texts, the real callback table, and the chapter started the way the game starts
// it. Tests then find objects, put the player or bodies where a stage begins, step the physics and
// read what was heard, shown and said, and which watched words fired.
// Its helpers are public so that a chapter's route can be written once as a free function and
// played both by the chapter's own walk-through and by the whole-game run.
class ChapterTest : public testing::Test
{
public:
    // Where the new game puts the person's character in chapter 1's map.
    static constexpr float kChapterOneStartX = 1050.0f;

    void SetUp() override
    {
        // A case that sets up again within one test starts with nothing heard or fired.
        played.clear();
        fired.clear();
        TestEnvironment::reset(kDefaultConfigText);
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        resetGameFlags();
        std::fill(levelState, levelState + kLevelStateCells, 0);
        installCallbackTable();
        dataPath = TestEnvironment::gameFolder();
        saveClock = [] {
            static int saves = 0;
            std::tm when{};
            when.tm_year = 2016 - 1900;
            when.tm_mday = 1 + saves++ % 28;
            return when;
        };
        languageTexts = parseLanguageText(readWholeFile(dataPath + "lang_eng.txt"));
        TextureManager::getInstance()->loadAll();
        std::tie(input, physics, graphics) = addGameModules();
        SceneManager::getInstance();
        SoundManager::getInstance();
        // The game's own words, as at start-up; the start text and its wait are not the chapters'.
        testing::internal::CaptureStdout();
        registerGameCallbacks();
        testing::internal::GetCapturedStdout();
        physics->removeAllScripts();
        input->removeAllFrames();
        startTextFrame = nullptr;
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
                played.push_back(event.name);
        };
        // The camera follows the player, so sounds are heard from where the player is.
        SoundManager::listenerPosition = [](float& x, float& y) {
            SceneObject* person = SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
            if (person && person->physics)
            {
                const btVector3& at = person->physics->body->getWorldTransform().getOrigin();
                x = at.x();
                y = at.y();
            }
        };
    }

    void TearDown() override
    {
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        TextureManager::destroy();
        SoundManager::recorder = nullptr;
        SoundManager::listenerPosition = nullptr;
        resetGameFlags();
        languageTexts.clear();
        dataPath = "";
        unwatchAll();
        saveClock = nullptr;
    }

    // Chapter n as the game starts it. Chapter 1 through the new game, whose opening script runs
    // CHAPTER1 99 steps later; the others through their set-up word CHAPTERn.
    // False, with the failure recorded, when the map cannot be read or the word is missing.
    bool startChapter(int chapter)
    {
        if (chapter == 1)
            return startChapterOne();
        const std::string word = "CHAPTER" + std::to_string(chapter);
        auto found = callbackRegistry.find(word);
        if (found == callbackRegistry.end())
        {
            ADD_FAILURE() << "no set-up word " << word;
            return false;
        }
        // Every chapter's intro clears the fades ("TIP -1 FADENORMAL") right before its set-up
        // word; without it the start-up's black scene fade would still hide the world.
        callbackRegistry.at("FADENORMAL")(nullptr, nullptr);
        found->second(nullptr, nullptr);
        if (!SceneManager::getInstance()->currentPlayer)
        {
            ADD_FAILURE() << word << " left no player in the scene";
            return false;
        }
        return true;
    }

    SceneObject* player() const { return SceneManager::getInstance()->currentPlayer; }
    Player* character() const { return player() ? player()->asPlayer() : nullptr; }

    // The object that bears the name; a missing one fails the test by name.
    SceneObject* named(const std::string& name) const
    {
        SceneObject* object = SceneManager::getInstance()->getObject(name);
        if (!object)
            ADD_FAILURE() << "no object named " << name << " in the scene";
        return object;
    }

    // The first object one of whose scripts holds the word; a missing one fails the test by word.
    SceneObject* holdingWord(const std::string& word) const
    {
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            for (So_Addition* addition : object->additions)
                if (scriptHoldsWord(addition, word))
                    return object;
        ADD_FAILURE() << "no object whose script holds " << word;
        return nullptr;
    }

    static btVector3 positionOf(const SceneObject* object)
    {
        return object->physics->body->getWorldTransform().getOrigin();
    }

    // Sets the body there at rest, as a test that skips a walk would.
    void putAt(SceneObject* object, float x, float y) const
    {
        btRigidBody* body = object->physics->body;
        body->getWorldTransform().setOrigin(btVector3(x, y, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        object->physics->previousTransform = body->getWorldTransform();
        physics->refreshBounds(object->physics);
    }

    void putPlayerAt(float x, float y) const { putAt(player(), x, y); }

    // The player onto the centre of the object, as when it walks into a trigger.
    void putPlayerOn(const SceneObject* object) const
    {
        const btVector3 at = positionOf(object);
        putPlayerAt(at.x(), at.y());
    }

    void steps(int count) const
    {
        for (int i = 0; i < count; ++i)
            physics->update();
    }

    // Steps with a picture drawn every few steps, so that light readers see the lamps (enemies die
    // in bright light, the player fears the dark). Slower than steps().
    void stepsInLight(int count, int stepsPerPicture = 2) const
    {
        for (int i = 0; i < count; ++i)
        {
            physics->update();
            if (i % stepsPerPicture == 0)
                graphics->update();
        }
    }

    // Draws the scene as the player sees it and writes build/screenshots/NAME.png; the path.
    std::string screenshot(const std::string& name) const
    {
        Screenshot shot;
        graphics->beforeSwap = [&shot] { shot = Screenshot::capture(); };
        graphics->update();
        graphics->beforeSwap = nullptr;
        return shot.save(name);
    }

    // Steps until the condition holds, at most the given number; whether it came to hold.
    bool stepUntil(const std::function<bool()>& done, int most) const
    {
        for (int i = 0; i < most; ++i)
        {
            if (done())
                return true;
            physics->update();
        }
        return done();
    }

    bool hasPlayed(const std::string& sound) const
    {
        return std::find(played.begin(), played.end(), sound) != played.end();
    }

    // The words of a frame, joined by single blanks; empty for none.
    static std::string wordsOf(const InputFrame* frame)
    {
        std::string out;
        if (!frame)
            return out;
        for (const InputObject* child : frame->children)
            if (auto* text = dynamic_cast<const Text*>(child->graphics))
                out += text->text;
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }

    std::string tipShown() const { return wordsOf(input->tipFrame); }
    std::string titleShown() const
    {
        return chapterTitleFrame && input->hasFrame(chapterTitleFrame) ? wordsOf(chapterTitleFrame) : std::string();
    }

    // What the character says now and what it has queued, in order; blanks are pauses.
    static std::vector<std::string> speechOf(const Player* who)
    {
        std::vector<std::string> out;
        if (!who)
            return out;
        if (who->speechText)
            out.push_back(who->speechText->text);
        for (const auto& line : who->lines)
            out.push_back(line.first);
        return out;
    }

    // From now on every firing of the word is logged in `fired` before its own callable runs; a word
    // nobody registered is only logged. Scripts built before the call keep the callable they copied.
    void watch(const std::string& word)
    {
        auto found = callbackRegistry.find(word);
        ScriptCallback original = found != callbackRegistry.end() ? found->second : ScriptCallback();
        if (!watched.count(word))
            watched[word] = {found != callbackRegistry.end(), original};
        callbackRegistry[word] = [this, word, original](SceneObject* owner, So_Addition* element) {
            fired.push_back(word);
            if (original)
                original(owner, element);
        };
    }

    int timesFired(const std::string& word) const
    {
        return static_cast<int>(std::count(fired.begin(), fired.end(), word));
    }

    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
    std::vector<std::string> played;
    std::vector<std::string> fired;

private:
    struct Watched
    {
        bool existed;
        ScriptCallback original;
    };
    std::map<std::string, Watched> watched;

    void unwatchAll()
    {
        for (auto& [word, was] : watched)
        {
            if (was.existed)
                callbackRegistry[word] = was.original;
            else
                callbackRegistry.erase(word);
        }
        watched.clear();
    }

    // The new game's own way into chapter 1, past its intro (the intro's texts are the flow's):
    // INEWGAME1 loads the map, puts the character in and adds the opening script; the death check
    // that every start adds runs as in the game.
    bool startChapterOne()
    {
        if (!startNewGame())
        {
            ADD_FAILURE() << "the new game did not start";
            return false;
        }
        physics->removeAllScripts();
        // The intro's scene fade has cleared and its screen gone white when INEWGAME1 runs.
        for (const char* word : {"FADENORMAL", "FADEALLTOWHITE"})
            callbackRegistry.at(word)(nullptr, nullptr);
        auto found = callbackRegistry.find("INEWGAME1");
        if (found == callbackRegistry.end())
        {
            ADD_FAILURE() << "no INEWGAME1 after a new game";
            return false;
        }
        found->second(nullptr, nullptr);
        physics->addScript(parseScript("CHECKINGFORPLAYERDEATH"));
        if (!player())
        {
            ADD_FAILURE() << "chapter 1's map left no player in the scene";
            return false;
        }
        return true;
    }
};
