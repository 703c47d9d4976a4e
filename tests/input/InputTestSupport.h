#pragma once
#include "core/Config.h"
#include "core/Engine.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "input/InputObject.h"
#include "platform/FakeGlfwLayer.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// What GUI objects saw, in order, as short lines ("key 65 1", "mouse 0 1 at 10 20").
struct EventLog
{
    std::vector<std::string> lines;
    bool recordMoves = false;
};

inline std::string mouseLine(const std::string& who, float x, float y, int button, int action)
{
    return who + "mouse " + std::to_string(button) + " " + std::to_string(action) + " at " +
           std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

// An object that writes down every event it gets; a rectangle when given a size.
class RecordingObject : public InputObject
{
public:
    RecordingObject(EventLog& log, const std::string& name, float width = 0, float height = 0, bool* deleted = nullptr)
        : InputObject(width > 0 ? new InterfaceGraphicsObject(0, 0, width, height, -1) : nullptr), log(log), name(name),
          deleted(deleted)
    {
    }
    ~RecordingObject() override
    {
        if (deleted)
            *deleted = true;
    }
    void onMouse(float px, float py, int button, int action) override
    {
        InputObject::onMouse(px, py, button, action);
        if (action != kMouseActionMove || log.recordMoves)
            log.lines.push_back(mouseLine(name, px, py, button, action));
    }
    void onKey(int key, int action) override
    {
        log.lines.push_back(name + "key " + std::to_string(key) + " " + std::to_string(action));
    }
    void loseFocus() override { log.lines.push_back(name + "loses focus"); }

    EventLog& log;
    std::string name;
    bool* deleted;
};

// A panel frame that writes down the mouse events it takes before handing them on; an optional
// step runs after that, as a menu's own code would.
class RecordingFrame : public InputFrame
{
public:
    RecordingFrame(EventLog& log, const std::string& name, float x, float y, float w, float h)
        : InputFrame(new InterfaceGraphicsObject(x, y, x + w, y + h, -1)), log(log), name(name)
    {
    }
    void onMouse(float px, float py, int button, int action) override
    {
        if (action != kMouseActionMove || log.recordMoves)
            log.lines.push_back(mouseLine(name, px, py, button, action));
        InputFrame::onMouse(px, py, button, action);
        if (afterEvent)
            afterEvent(action);
    }

    EventLog& log;
    std::string name;
    std::function<void(int action)> afterEvent;
};

// The input module on a fake window of 1280 by 800 without bars, with a recording default object.
class InputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset(kDefaultConfigText);
        letterboxX = 0;
        letterboxY = 0;
        windowWidth = 1280;
        windowHeight = 800;
        module = InputModule::getInstance();
        InputModule::installCallbacks();
        Engine::getInstance()->addModule(module);
        module->setDefaultObject(new RecordingObject(log, "game "));
    }
    void TearDown() override
    {
        Engine::destroy();
        letterboxX = 0;
        letterboxY = 0;
    }

    FakeGlfwLayer window;
    InputModule* module = nullptr;
    EventLog log;
};
