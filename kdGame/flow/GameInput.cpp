/*
 * Turns key and mouse events into state on the scene's current player: movement and button bits,
 * an aim point, and calls on the item in hand. The player is looked up anew for each event, so a
 * player replaced by a load or a chapter change is picked up without any notice. A press sets a
 * bit and a release clears it, so several keys can be held at once. The movement lock holds back
 * keys only; aiming and item buttons still work.
 */
#include "flow/GameInput.h"

#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "input/InputModule.h"
#include "platform/Glfw2.h"
#include "sceneManager/EqItem.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"

#include <cstdint>

int movementLocked = 0;
std::function<void()> GameInput::openPauseMenu;

namespace {
// Which flag a key drives; the first row that names the key decides. A binding is compared with
// the key code as a character code, so the letters and the special keys never mix.
struct KeyRow
{
    // A pointer to the member, not a copy of the key, so a binding changed later takes effect at
    // the next event.
    unsigned char InputModule::*binding;
    int arrow;
    int extra;
    uint32_t flag;
};
const KeyRow kKeyRows[] = {
    {&InputModule::keyUp, GLFW2_KEY_UP, GLFW2_KEY_SPACE, Player::kUp},
    {&InputModule::keyLeft, GLFW2_KEY_LEFT, -1, Player::kLeft},
    {&InputModule::keyRight, GLFW2_KEY_RIGHT, -1, Player::kRight},
    {&InputModule::keyDown, GLFW2_KEY_DOWN, -1, Player::kDown},
    {nullptr, GLFW2_KEY_LSHIFT, -1, Player::kShift},
};
} // namespace

Player* GameInput::player()
{
    if (!SceneManager::exists())
        return nullptr;
    SceneObject* current = SceneManager::getInstance()->currentPlayer;
    return current ? current->asPlayer() : nullptr;
}

void GameInput::onKey(int key, int action)
{
    Player* target = player();
    if (!target)
        return;
    // Handled ahead of the lock, so the pause menu opens even while a script holds the controls.
    if (key == GLFW2_KEY_ESC && action == GLFW2_PRESS)
    {
        if (openPauseMenu)
            openPauseMenu();
        return;
    }
    if (movementLocked == 1)
    {
        // Clearing every movement flag also covers a key that is let go during the lock, whose
        // release would otherwise be lost and leave the character walking.
        target->clearMoveFlags();
        return;
    }
    if (action != GLFW2_PRESS && action != GLFW2_RELEASE)
        return;
    InputModule* input = InputModule::getInstance();
    for (const KeyRow& row : kKeyRows)
    {
        // A binding holding 'W' is 87 and matches key code 87.
        bool bound = row.binding && key == static_cast<int>(input->*row.binding);
        if (!bound && key != row.arrow && key != row.extra)
            continue;
        if (action == GLFW2_PRESS)
            target->flags |= row.flag;
        else
            target->flags &= ~row.flag;
        return;
    }
}

void GameInput::onMouse(float px, float py, int button, int action)
{
    InputObject::onMouse(px, py, button, action);
    Camera* camera = GraphicsModule::exists() ? GraphicsModule::getInstance()->camera : nullptr;
    float x = 0, y = 0;
    if (camera)
        camera->mouseToWorld(x, y);
    Player* target = player();
    if (!target)
        return;
    // Set before the action is examined, so the aim follows events that are neither press nor
    // release. Without a camera the old aim stays.
    if (camera)
        target->aimPoint = btVector3(x, y, 0);
    EqItem* item = target->inventory ? target->inventory->current : nullptr;
    const bool pressed = action == GLFW2_PRESS;
    if (action != GLFW2_PRESS && action != GLFW2_RELEASE)
        return;
    if (button == GLFW2_MOUSE_BUTTON_LEFT)
    {
        // The item hears of the click before the flag changes; with no item in hand the flag is
        // still kept up to date.
        if (item)
            pressed ? item->onPrimaryPress() : item->onPrimaryRelease();
        target->flags = pressed ? target->flags | Player::kPrimaryButton : target->flags & ~Player::kPrimaryButton;
    }
    else if (button == GLFW2_MOUSE_BUTTON_RIGHT)
    {
        if (item)
            pressed ? item->onSecondaryPress() : item->onSecondaryRelease();
        target->flags = pressed ? target->flags | Player::kSecondaryButton : target->flags & ~Player::kSecondaryButton;
    }
}
