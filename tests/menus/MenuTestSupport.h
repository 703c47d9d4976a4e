#pragma once
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/Text.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "input/LambdaButton.h"
#include "menus/MenuPanel.h"
#include "physicsModule/PhysicsModule.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/So_Addition.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// One word on the screen as a player sees it: its text, colour, place and whether a click acts.
struct ShownText
{
    std::string text;
    float r = 0, g = 0, b = 0;
    float left = 0, bottom = 0;
    LambdaButton* button = nullptr;
    InputObject* object = nullptr;

    bool isBlue() const { return r == 0.0f && g == 0.0f && b == 1.0f; }
    bool isWhite() const { return r == 1.0f && g == 1.0f && b == 1.0f; }
    bool isGrey() const { return r == 0.5f && g == 0.5f && b == 0.5f; }
};

inline void collectTexts(const InputFrame* frame, std::vector<ShownText>& out)
{
    for (InputObject* child : frame->children)
    {
        if (auto* nested = dynamic_cast<InputFrame*>(child))
        {
            collectTexts(nested, out);
            continue;
        }
        auto* text = dynamic_cast<Text*>(child->graphics);
        if (!text)
            continue;
        ShownText shown;
        shown.text = text->text;
        float a = 0;
        text->getColor(shown.r, shown.g, shown.b, a);
        shown.left = text->left();
        shown.bottom = text->bottom();
        shown.button = dynamic_cast<LambdaButton*>(child);
        shown.object = child;
        out.push_back(shown);
    }
}

inline std::vector<ShownText> textsIn(const InputFrame* frame)
{
    std::vector<ShownText> out;
    if (frame)
        collectTexts(frame, out);
    return out;
}

// The first word whose text is exactly the given one, or a default (no object) when none.
inline ShownText findText(const InputFrame* frame, const std::string& text)
{
    for (const ShownText& shown : textsIn(frame))
        if (shown.text == text)
            return shown;
    return ShownText();
}

inline std::vector<std::string> buttonTexts(const InputFrame* frame)
{
    std::vector<std::string> out;
    for (const ShownText& shown : textsIn(frame))
        if (shown.button)
            out.push_back(shown.text);
    return out;
}

// The menus on the input module over a fake window, without a renderer. The language file names
// each text by its number ("T7" is text 7), so a test reads which text stands where.
class MenuTest : public testing::Test
{
protected:
    void SetUp() override { start(""); }
    void TearDown() override
    {
        Engine::destroy();
        subMenuFrame = nullptr;
        mainMenuFrame = nullptr;
        menuLock = false;
    }

    // A fresh config.txt with the extra lines appended (CR LF each).
    void start(const std::string& extraConfig)
    {
        Engine::destroy();
        TestEnvironment::reset(std::string(kDefaultConfigText) + extraConfig);
        writeLanguage("lang_eng.txt", "T");
        writeLanguage("lang_pol.txt", "P");
        Engine::getInstance()->loadLanguageFile();
        windowWidth = 1280;
        windowHeight = 800;
        letterboxX = 0;
        letterboxY = 0;
        input = InputModule::getInstance();
        InputModule::installCallbacks();
        Engine::getInstance()->addModule(input);
    }

    static void writeLanguage(const std::string& file, const std::string& prefix)
    {
        std::string lines;
        for (int i = 1; i <= 400; ++i)
            lines += prefix + std::to_string(i) + "\r\n";
        TestEnvironment::writeFile(file, lines);
    }

    // Press and release over the middle of the object, through the window as the pointer would.
    void click(InputObject* object)
    {
        ASSERT_NE(object, nullptr);
        GraphicsObject* g = object->graphics;
        const int x = static_cast<int>((g->left() + g->right()) / 2);
        const int y = static_cast<int>((g->bottom() + g->top()) / 2);
        window.queueMouseMove(x, 800 - y);
        window.queueMouseButton(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
        window.queueMouseButton(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_RELEASE);
        window.pollEvents();
    }

    void clickText(const InputFrame* frame, const std::string& text)
    {
        ShownText shown = findText(frame, text);
        ASSERT_NE(shown.button, nullptr) << "no button " << text;
        click(shown.button);
    }

    // The running global scripts as a save stores them, one after the other: what a start began.
    static std::string runningScripts()
    {
        std::ostringstream out;
        for (So_Addition* script : PhysicsModule::getInstance()->globalScripts)
            script->save(out);
        return out.str();
    }
    static bool running(const std::string& word) { return runningScripts().find(word) != std::string::npos; }

    static std::string savedConfig() { return TestEnvironment::readFile("config.txt"); }
    // Whether config.txt on disk has the line (the last line has no line end).
    static bool savedHas(const std::string& line)
    {
        return ("\n" + savedConfig() + "\r\n").find("\n" + line + "\r\n") != std::string::npos;
    }

    FakeGlfwLayer window;
    InputModule* input = nullptr;
};
