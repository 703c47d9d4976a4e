/*
 * Turns window callbacks and the state of one joystick into key and mouse events and hands them to
 * GUI frames, a capturing object or the default object. Mouse input, real or made up, passes
 * through mouseButtonCallback, which maps window pixels to the virtual screen, into dispatchMouse,
 * which picks the receiver; keys end in onKey, and a pending rebinding affects both paths. update
 * drives one frame of this and polls the window last. Handlers may remove the objects that are
 * running, so update, onKey and dispatchMouse hold a DispatchScope, and objects removed meanwhile
 * are freed when the outermost scope closes.
 */
#include "input/InputModule.h"

#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Language.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/Text.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

InputModule* InputModule::instance = nullptr;

namespace {
constexpr float kVirtualWidth = 1280.0f;
constexpr float kVirtualHeight = 800.0f;
constexpr float kFrontDepthBase = 100.0f;

// Axis values strictly inside this band count as 0.
constexpr float kDeadZone = 0.3f;
// Pointer steps from the right stick: pixels per second per unit of deflection past the rest point.
constexpr double kPointerSpeed = 700.0;
// Lies just above the dead zone, so deflections from 0.3 to 0.33 still reach movePointer, which
// therefore takes the distance from this point without its sign.
constexpr double kPointerRest = 0.33;

constexpr float kTipMaxWidth = 800.0f;
constexpr float kTipLetterSize = 5.0f;
constexpr float kTipCentreX = 640.0f;
constexpr float kTipTop = 800.0f;

// The config keys of the bindings, by rebinding mode 1 to 4.
const char* const kBindingKeys[] = {"KEYUP", "KEYDOWN", "KEYLEFT", "KEYRIGHT"};
constexpr int kBindingCount = 4;

enum class JoySource
{
    AxisNegative,
    AxisPositive,
    Button,
    Pointer,
};

enum class JoyTarget
{
    KeyUp,
    KeyDown,
    KeyLeft,
    KeyRight,
    Escape,
    LeftButton,
    RightButton,
    PointerVertical,
    PointerHorizontal,
};

// index picks an entry of axes for the axis and pointer sources and of buttons for Button, so it
// must stay below kJoystickAxes or kJoystickButtons respectively.
struct JoystickRule
{
    JoySource source;
    int index;
    JoyTarget target;
};

// In the order the events are sent each frame.
constexpr JoystickRule kJoystickRules[] = {
    {JoySource::AxisNegative, 0, JoyTarget::KeyLeft},
    {JoySource::AxisPositive, 0, JoyTarget::KeyRight},
    {JoySource::AxisNegative, 1, JoyTarget::KeyDown},
    {JoySource::Pointer, 3, JoyTarget::PointerVertical},
    {JoySource::Pointer, 4, JoyTarget::PointerHorizontal},
    {JoySource::AxisNegative, 2, JoyTarget::LeftButton},
    {JoySource::AxisPositive, 2, JoyTarget::LeftButton},
    {JoySource::Button, 4, JoyTarget::RightButton},
    {JoySource::Button, 5, JoyTarget::RightButton},
    {JoySource::Button, 8, JoyTarget::LeftButton},
    {JoySource::Button, 9, JoyTarget::RightButton},
    {JoySource::Button, 0, JoyTarget::KeyUp},
    {JoySource::Button, 1, JoyTarget::KeyUp},
    {JoySource::Button, 2, JoyTarget::RightButton},
    {JoySource::Button, 3, JoyTarget::RightButton},
    {JoySource::Button, 7, JoyTarget::Escape},
    {JoySource::Button, 6, JoyTarget::Escape},
};

// Static inside the function, so the list is built on first use and a reference can be registered
// before an InputModule exists.
std::vector<InputFrame**>& trackedReferences()
{
    static std::vector<InputFrame**> references;
    return references;
}

bool windowFocused()
{
    return glfw().getWindowParam(GLFW2_ACTIVE) != 0;
}

// Whether a frame, or anything nested in it, shows the given graphics.
bool showsGraphics(const InputFrame* frame, const GraphicsObject* graphics)
{
    if (frame->graphics == graphics)
        return true;
    for (const InputObject* child : frame->children)
    {
        if (child->graphics == graphics)
            return true;
        // The cast gives null for a plain object, which has no children to walk; a nested frame is
        // searched by recursion.
        if (const auto* nested = dynamic_cast<const InputFrame*>(child); nested && showsGraphics(nested, graphics))
            return true;
    }
    return false;
}
} // namespace

InputModule::DispatchScope::DispatchScope(InputModule& owner) : module(owner)
{
    ++module.dispatchDepth;
}

InputModule::DispatchScope::~DispatchScope()
{
    // A key handled inside update takes the depth from 1 to 2 and back to 1, which frees nothing;
    // update's own exit brings it to 0 and frees the whole collection.
    if (--module.dispatchDepth == 0)
        module.deleteRetired();
}

InputModule* InputModule::getInstance()
{
    // The constructor stores the new object in instance itself, so the result of new is not kept
    // here.
    if (!instance)
        new InputModule();
    return instance;
}

InputModule::InputModule()
{
    instance = this;
    // A click pressed and released within one frame must still reach the waits that poll buttons.
    glfw().setStickyMouseButtons(true);
    for (int mode = 1; mode <= kBindingCount; ++mode)
    {
        // Each binding has its own try, so one that cannot be read keeps the letter from the class
        // definition and the remaining modes are still loaded.
        try
        {
            // Key codes of letters are upper case; a hand-written lower-case binding would never match.
            binding(mode) = static_cast<unsigned char>(
                std::toupper(static_cast<unsigned char>(getModifierChar(kBindingKeys[mode - 1]))));
        }
        catch (const EngineError&)
        {
        }
    }
}

// instance stays set until the end, so the destructors of the objects deleted here can still call
// forget on this module.
InputModule::~InputModule()
{
    for (InputFrame** reference : trackedReferences())
        *reference = nullptr;
    focus = nullptr;
    pressedObject = nullptr;
    captureObject = nullptr;
    tipFrame = nullptr;
    std::vector<InputFrame*> owned;
    // forget erases from frames during each delete, so the loop walks a separate vector that those
    // calls cannot alter.
    owned.swap(frames);
    for (InputFrame* frame : owned)
        delete frame;
    retired.clear();
    defaultObject.reset();
    if (instance == this)
        instance = nullptr;
}

void InputModule::installCallbacks()
{
    glfw().setKeyCallback(keyCallback);
    glfw().setMousePosCallback(mousePosCallback);
    glfw().setMouseButtonCallback(mouseButtonCallback);
    glfw().setWindowSizeCallback(windowSizeCallback);
    glfw().setMouseWheelCallback(mouseWheelCallback);
}

// Returns a reference so that callers can write the binding. Any mode other than 1 to 3 yields
// keyRight, so callers must keep the mode within 1 to kBindingCount themselves.
unsigned char& InputModule::binding(int mode)
{
    switch (mode)
    {
    case 1:
        return keyUp;
    case 2:
        return keyDown;
    case 3:
        return keyLeft;
    default:
        return keyRight;
    }
}

void InputModule::update()
{
    // Stays open through pollEvents at the end, so a frame removed by a handler in between remains
    // allocated until update returns.
    DispatchScope scope(*this);
    // Objects under a pointer that stands still still see it every frame.
    mouseButtonCallback(kMouseButtonNone, kMouseActionMove);

    // A frame's update may remove frames; those are skipped.
    const std::vector<InputFrame*> shown = frames;
    for (InputFrame* frame : shown)
        if (hasFrame(frame))
            frame->update();
    // bringToFront changes depths without reordering the list, so the order is restored here;
    // frames of equal depth keep their places.
    std::stable_sort(frames.begin(), frames.end(), compareFrameDepth);

    // Must come before readJoystick overwrites the state: sendJoystickEvents finds presses and
    // releases by comparing the two copies.
    std::copy(buttons, buttons + kJoystickButtons, previousButtons);
    std::copy(axes, axes + kJoystickAxes, previousAxes);
    readJoystick();
    sendJoystickEvents();

    // Runs also while the game is paused, since this module is never disabled.
    if (SoundManager::exists())
        SoundManager::getInstance()->pumpMusic();
    glfw().pollEvents();
}

void InputModule::readJoystick()
{
    // Zero-filled, so axes and buttons that the calls below do not fill count as centred and
    // released.
    float read[kJoystickAxes] = {};
    unsigned char pressed[kJoystickButtons] = {};
    // A pad pulled out is read as one at rest, so whatever it held is let go.
    if (glfw().getJoystickParam(GLFW2_JOYSTICK_1, GLFW2_PRESENT))
    {
        glfw().getJoystickButtons(GLFW2_JOYSTICK_1, pressed, kJoystickButtons);
        glfw().getJoystickPos(GLFW2_JOYSTICK_1, read, kJoystickAxes);
    }
    for (int i = 0; i < kJoystickAxes; ++i)
    {
        const float v = read[i];
        // Snapping to exactly 0 lets later code use plain sign tests: 0.29 becomes 0 and counts as
        // released, while 0.3 is kept and counts as pushed. NaN and infinity also become 0, since
        // movePointer could not convert them to a pixel step.
        axes[i] = (!std::isfinite(v) || (v > -kDeadZone && v < kDeadZone)) ? 0.0f : v;
    }
    std::copy(pressed, pressed + kJoystickButtons, buttons);
}

void InputModule::sendJoystickEvents()
{
    for (const JoystickRule& rule : kJoystickRules)
    {
        if (rule.source == JoySource::Pointer)
        {
            // Pointer rules act in every frame in which the axis is off centre, unlike the other
            // rules, which act only on a change.
            if (axes[rule.index] != 0.0f)
                movePointer(axes[rule.index], rule.target == JoyTarget::PointerVertical);
            continue;
        }
        bool now = false;
        bool before = false;
        switch (rule.source)
        {
        case JoySource::AxisNegative:
            now = axes[rule.index] < 0.0f;
            before = previousAxes[rule.index] < 0.0f;
            break;
        case JoySource::AxisPositive:
            now = axes[rule.index] > 0.0f;
            before = previousAxes[rule.index] > 0.0f;
            break;
        default:
            now = buttons[rule.index] != 0;
            before = previousButtons[rule.index] != 0;
            break;
        }
        // If axis 0 goes from -0.8 to 0.9 within one frame, the first rule was active before and
        // is not now, so it releases keyLeft; the second then presses keyRight.
        if (now == before)
            continue;
        const int action = now ? GLFW2_PRESS : GLFW2_RELEASE;
        switch (rule.target)
        {
        case JoyTarget::KeyUp:
            // Sends the letter currently bound, so the pad follows a rebinding without any change
            // to the table.
            onKey(keyUp, action);
            break;
        case JoyTarget::KeyDown:
            onKey(keyDown, action);
            break;
        case JoyTarget::KeyLeft:
            onKey(keyLeft, action);
            break;
        case JoyTarget::KeyRight:
            onKey(keyRight, action);
            break;
        case JoyTarget::Escape:
            onKey(GLFW2_KEY_ESC, action);
            break;
        case JoyTarget::LeftButton:
            mouseButtonCallback(GLFW2_MOUSE_BUTTON_LEFT, action);
            break;
        case JoyTarget::RightButton:
            mouseButtonCallback(GLFW2_MOUSE_BUTTON_RIGHT, action);
            break;
        default:
            break;
        }
    }
}

void InputModule::movePointer(float value, bool vertical)
{
    const double frameTime = Engine::getInstance()->frameTime;
    // At full deflection and a frame time of 1/60 this is 700 / 60 * 0.67 = 7.8, cut to 7, plus 1,
    // so 8 pixels. At 0.3 the distance is 0.03, the product 0.35 is cut to 0, and the added 1
    // still moves the pointer.
    const int step = static_cast<int>(kPointerSpeed * frameTime * std::fabs(std::fabs(value) - kPointerRest)) + 1;
    int px = 0;
    int py = 0;
    glfw().getMousePos(px, py);
    int& coordinate = vertical ? py : px;
    coordinate += value < 0.0f ? -step : step;
    // Never drag the desktop's pointer about while the player is in another window.
    if (windowFocused())
        glfw().setMousePos(px, py);
    // Sent even if the pointer was left alone. mouseButtonCallback reads the position afresh, so
    // px and py are not passed on.
    mouseButtonCallback(lastButton, kMouseActionMove);
}

void InputModule::keyCallback(int key, int action)
{
    if (instance)
        instance->onKey(key, action);
}

void InputModule::mousePosCallback(int, int)
{
    if (instance)
        mouseButtonCallback(instance->lastButton, kMouseActionMove);
}

// The wheel arrives as an absolute position, so its direction comes from comparing with lastWheel:
// going from 3 to 5 sends one wheel-up event, not two.
void InputModule::mouseWheelCallback(int position)
{
    if (!instance)
        return;
    if (position < instance->lastWheel)
        mouseButtonCallback(kMouseButtonWheel, kMouseActionWheelDown);
    else if (position > instance->lastWheel)
        mouseButtonCallback(kMouseButtonWheel, kMouseActionWheelUp);
    // A handler has run in between, so instance is tested again before the write. The position is
    // stored even if a pending rebinding dropped the event.
    if (instance)
        instance->lastWheel = position;
}

// Common path of real and made-up mouse events; callers pass no position, so it is fetched here.
// While a rebinding waits for its key, mouse events are dropped.
void InputModule::mouseButtonCallback(int button, int action)
{
    if (!instance || instance->rebindMode != 0)
        return;
    int px = 0;
    int py = 0;
    glfw().getMousePos(px, py);
    // std::clamp needs a lower bound no greater than the upper one, hence the inner max with 0.
    const int cx = std::clamp(px, 0, std::max(0, windowWidth));
    const int cy = std::clamp(py, 0, std::max(0, windowHeight));
    if ((cx != px || cy != py) && windowFocused())
        glfw().setMousePos(cx, cy);
    // The picture between the bars spans the virtual screen; y turns to point up.
    const double spanX = std::max(1, windowWidth - 2 * letterboxX);
    const double spanY = std::max(1, windowHeight - 2 * letterboxY);
    // In a window 1600 wide with letterboxX 160 the span is 1280: cx 160 maps to 0 and cx 1440 to
    // 1280, while a pointer on the left bar gives a negative x. Keeping the spans at 1 or more
    // avoids a division by zero.
    const float vx = static_cast<float>((cx - letterboxX) * static_cast<double>(kVirtualWidth) / spanX);
    const float vy =
        static_cast<float>(kVirtualHeight - (cy - letterboxY) * static_cast<double>(kVirtualHeight) / spanY);
    instance->dispatchMouse(vx, vy, button, action);
}

void InputModule::windowSizeCallback(int width, int height)
{
    // A zero leaves the last real size in place, because the pointer mapping derives its spans
    // from it.
    if (width != 0)
        windowWidth = width;
    if (height != 0)
        windowHeight = height;
    // A minimised window reports 0 by 0; nothing is drawn until it comes back.
    if (GraphicsModule::exists())
        GraphicsModule::getInstance()->enabled = width != 0 || height != 0;
    std::printf("%d %d", width, height);
    std::fflush(stdout);
    if (GraphicsModule::exists())
        GraphicsModule::getInstance()->updateViewport();
}

void InputModule::onKey(int key, int action)
{
    DispatchScope scope(*this);
    if (rebindMode == 0)
    {
        // A capturing object shuts the default object out; holding the focus alone brings no key
        // events.
        if (captureObject)
            captureObject->onKey(key, action);
        else if (defaultObject)
            defaultObject->onKey(key, action);
        return;
    }
    // The key-binding screen takes this one key, whatever it is; no object sees it.
    const int mode = rebindMode;
    // Cleared before the key is examined, so the wait ends whether or not the key is accepted, and
    // mouse events flow again.
    rebindMode = 0;
    if (mode < 1 || mode > kBindingCount)
        return;
    unsigned char& bound = binding(mode);
    // Only a letter changes and saves the binding. After any other key, such as Escape, bound
    // still holds the old letter, and the label below is rewritten with that.
    if (key >= 'A' && key <= 'Z')
    {
        bound = static_cast<unsigned char>(key);
        setModifierChar(kBindingKeys[mode - 1], static_cast<char>(key));
        saveConfig();
    }
    if (rebindLabel)
        rebindLabel->setText(std::string(1, static_cast<char>(bound)) + " " + getText(kRebindHintText));
}

// Tries the capturing object for a drag move, then the first listed frame under the pointer, then
// the default object.
void InputModule::dispatchMouse(float x, float y, int button, int action)
{
    DispatchScope scope(*this);
    // Wheel events and the move made up by update carry codes that are not real buttons and must
    // not replace the last real one.
    if (action != kMouseActionMove && action != kMouseActionWheelDown && action != kMouseActionWheelUp)
        lastButton = button;
    if (action == GLFW2_RELEASE)
    {
        // Any release ends a drag; the release itself goes on like any other event.
        dragState = 0;
        captureObject = nullptr;
    }
    // Only moves are diverted to the dragged object; a press or wheel turn during a drag takes the
    // normal route below.
    if (action == kMouseActionMove && dragState == 1 && captureObject)
    {
        captureObject->onMouse(x, y, button, action);
        return;
    }

    // A tip is there to be read, not pointed at: a pointer moving over it still aims in the game.
    InputFrame* found = nullptr;
    // The list runs from the deepest frame down as of the last sort, so the first hit is the one
    // on top.
    for (InputFrame* frame : frames)
        if (frame->containsPoint(x, y) && !(frame == tipFrame && action == kMouseActionMove))
        {
            found = frame;
            break;
        }

    if (found)
    {
        if (action == GLFW2_RELEASE && pressedObject && pressedObject != found)
        {
            // The object that took the press sees its release, even with the pointer elsewhere.
            pressedObject->onMouse(x, y, button, action);
            // The handler just called may have removed found. The scope keeps a frame removed that
            // way allocated, but it must get no further events.
            if (!hasFrame(found))
                return;
            bringToFront(found);
        }
        else if (action == GLFW2_PRESS)
        {
            pressedObject = found;
            bringToFront(found);
        }
        else if (action != kMouseActionMove)
        {
            bringToFront(found);
        }
        // When press and release fall in the same frame, this is the only call, so that frame does
        // not see the release twice.
        found->onMouse(x, y, button, action);
        return;
    }

    // A press that began in a frame and ends over no frame is reported to both that frame and the
    // default object. defaultObject is tested after the first call because that handler may have
    // replaced it.
    if (action == GLFW2_RELEASE && pressedObject && pressedObject != defaultObject.get())
    {
        pressedObject->onMouse(x, y, button, action);
        if (defaultObject)
            defaultObject->onMouse(x, y, button, action);
        return;
    }
    if (!defaultObject)
        return;
    if (action == GLFW2_PRESS)
        pressedObject = defaultObject.get();
    defaultObject->onMouse(x, y, button, action);
}

// With frames A, B and C listed and C chosen, A gets 102, B 101 and C 103, so C leads and the
// others keep their relative order. The list itself is not reordered until update or addFrame
// sorts it.
void InputModule::bringToFront(InputFrame* frame)
{
    const size_t count = frames.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (frames[i] == frame)
            frames[i]->setDepth(static_cast<float>(count) + kFrontDepthBase);
        else
            frames[i]->setDepth(static_cast<float>(count - i) + kFrontDepthBase - 1.0f);
    }
}

// Strictly greater, as std::stable_sort requires: two equal depths must compare false both ways.
bool InputModule::compareFrameDepth(const InputFrame* a, const InputFrame* b)
{
    return a->depth > b->depth;
}

bool InputModule::hasFrame(const InputFrame* frame) const
{
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

void InputModule::addFrame(InputFrame* frame, float x, float y)
{
    if (!frame)
        return;
    // Happens before the duplicate test, so adding a listed frame again shifts it by (x, y)
    // without listing it twice; a second entry would make the destructor delete it twice.
    frame->move(x, y);
    if (hasFrame(frame))
    {
        std::printf("jest juz taki obiekt InputFrame\n");
        return;
    }
    frames.push_back(frame);
    std::stable_sort(frames.begin(), frames.end(), compareFrameDepth);
}

void InputModule::trackFrameReference(InputFrame** reference)
{
    std::vector<InputFrame**>& references = trackedReferences();
    if (reference && std::find(references.begin(), references.end(), reference) == references.end())
        references.push_back(reference);
}

// Asks the frame what it holds, so it has to run while the frame is still alive.
void InputModule::clearReferencesInto(const InputFrame* frame)
{
    for (InputFrame** reference : trackedReferences())
        if (*reference && frame->holds(*reference))
            *reference = nullptr;
}

void InputModule::retire(InputFrame* frame)
{
    clearReferencesInto(frame);
    if (dispatchDepth > 0)
    {
        // Code that is still running may belong to this frame: off the screen now, freed later.
        frame->hide();
        retired.emplace_back(frame);
    }
    else
        delete frame;
}

void InputModule::deleteRetired()
{
    // Destructors cannot retire more, but a batch at a time keeps that from mattering.
    while (!retired.empty())
    {
        std::vector<std::unique_ptr<InputObject>> batch;
        batch.swap(retired);
        batch.clear();
    }
}

void InputModule::removeFrame(InputFrame* frame)
{
    if (!hasFrame(frame))
    {
        std::printf("niema takiego obiektu InputFrame\n");
        return;
    }
    // Whoever holds the focus loses it, even an object in another frame. focus is nulled first, so
    // a loseFocus that removes frames itself does not cause a second call.
    if (InputObject* old = focus)
    {
        focus = nullptr;
        old->loseFocus();
    }
    // loseFocus may have changed the list.
    auto it = std::find(frames.begin(), frames.end(), frame);
    if (it == frames.end())
        return;
    frames.erase(it);
    if (frame->holds(pressedObject))
        pressedObject = nullptr;
    if (frame->holds(captureObject))
    {
        captureObject = nullptr;
        dragState = 0;
    }
    // The label is a graphics object, not an InputObject, so it is searched for through the
    // graphics. Ending the wait also lets mouse events through again.
    if (rebindLabel && showsGraphics(frame, rebindLabel))
    {
        rebindLabel = nullptr;
        rebindMode = 0;
    }
    if (tipFrame == frame)
        tipFrame = nullptr;
    // The loseFocus call above may have led to a new focus inside this frame.
    if (frame->holds(focus))
        focus = nullptr;
    // Must stay last: outside a dispatch it deletes the frame at once, and the checks above still
    // need it.
    retire(frame);
}

void InputModule::removeAllFrames()
{
    if (InputObject* old = focus)
    {
        focus = nullptr;
        old->loseFocus();
    }
    std::vector<InputFrame*> removed;
    // The list is emptied and the shared pointers are cleared before the first retire, so code run
    // by a destructor finds no frame that is half removed.
    removed.swap(frames);
    for (InputFrame* frame : removed)
    {
        if (frame->holds(captureObject))
        {
            captureObject = nullptr;
            dragState = 0;
        }
        if (rebindLabel && showsGraphics(frame, rebindLabel))
        {
            rebindLabel = nullptr;
            rebindMode = 0;
        }
        if (frame->holds(focus))
            focus = nullptr;
    }
    // Cleared even if the default object took the press; it still gets the release through the
    // last call in dispatchMouse when no frame is under the pointer.
    pressedObject = nullptr;
    tipFrame = nullptr;
    for (InputFrame* frame : removed)
        retire(frame);
}

void InputModule::showTip(const std::string& text, float dx, float dy, bool noBackground, bool blackText,
                          const std::string& lastLine)
{
    if (tipFrame)
        removeFrame(tipFrame);
    tipFrame = nullptr;
    // " " is what a missing language text gives: the call only clears the tip.
    if (text.empty() || text == " ")
        return;
    const float c = blackText ? 0.0f : 1.0f;
    std::vector<std::string> paragraphs{text};
    // An empty row keeps the last line apart from the text above it.
    if (!lastLine.empty() && lastLine != " ")
        paragraphs.insert(paragraphs.end(), {"", lastLine});
    InputFrame* frame = makeTextFrame(paragraphs, kTipMaxWidth, 0.0f, kTipLetterSize, c, c, c);
    float w = 0.0f;
    float h = 0.0f;
    if (frame->graphics)
    {
        frame->graphics->setColor(0.0f, 0.0f, 0.0f, noBackground ? 0.0f : 1.0f);
        w = frame->graphics->width();
        h = frame->graphics->height();
    }
    // A tip 400 wide and 60 high without offsets is moved by x = 640 - 200 = 440 and y = 800 - 60
    // = 740.
    addFrame(frame, kTipCentreX - w / 2 + dx, kTipTop + dy - h);
    tipFrame = frame;
}

void InputModule::setDefaultObject(InputObject* object)
{
    if (object == defaultObject.get())
        return;
    // release keeps reset from deleting the old object, whose handler may be running. The new one
    // is in place before the old one is destroyed; null simply leaves no default object.
    InputObject* old = defaultObject.release();
    defaultObject.reset(object);
    if (!old)
        return;
    forget(old);
    if (dispatchDepth > 0)
        retired.emplace_back(old);
    else
        delete old;
}

void InputModule::takeFocus(InputObject* object)
{
    // InputObject::onMouse comes here on each event, so the second test keeps an object under a
    // resting pointer from losing the focus to itself every frame.
    if (focus && focus != object)
        focus->loseFocus();
    focus = object;
}

// The mode is range-checked only when the key arrives in onKey. The label is not owned and may be
// null.
void InputModule::startRebinding(int mode, Text* label)
{
    rebindMode = mode;
    rebindLabel = label;
}

// Runs from the InputObject destructor, when the derived parts are already gone, so it compares
// addresses and reads only the base field graphics instead of calling holds. Contained objects
// clear themselves through their own destructors.
void InputModule::forget(const InputObject* object)
{
    if (!object)
        return;
    if (focus == object)
        focus = nullptr;
    if (pressedObject == object)
        pressedObject = nullptr;
    if (captureObject == object)
    {
        captureObject = nullptr;
        dragState = 0;
    }
    if (tipFrame == object)
        tipFrame = nullptr;
    if (rebindLabel && object->graphics == rebindLabel)
    {
        rebindLabel = nullptr;
        rebindMode = 0;
    }
    for (InputFrame** reference : trackedReferences())
        if (*reference == object)
            *reference = nullptr;
    // A frame deleted by its maker while still listed must not stay in the list.
    frames.erase(std::remove(frames.begin(), frames.end(), object), frames.end());
}
