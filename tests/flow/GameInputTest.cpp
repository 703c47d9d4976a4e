// The in-game controls: keys to movement flags, Escape to the pause menu, buttons to the hands.
#include "flow/GameInput.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "input/InputModule.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
constexpr uint32_t kUp = Player::kUp, kLeft = Player::kLeft, kRight = Player::kRight, kDown = Player::kDown,
                   kShift = Player::kShift;

// Each row is judged against the state the rows before it left, so the order of a table matters
// and a row cannot be moved alone.
struct KeyStep
{
    int key;
    int action;
    uint32_t flags; // the player's flags afterwards
};

class GameInputTest : public testing::Test
{
protected:
    // Must run first in a test, since it makes the player the other members rely on. The
    // environment is reset with the config before the input module and the GameInput are made, so
    // key bindings come from this test's text.
    void start(const std::string& config)
    {
        TestEnvironment::reset(config);
        input = InputModule::getInstance();
        Engine::getInstance()->addModule(input);
        input->setDefaultObject(new GameInput());
        player = std::make_unique<Player>(nullptr, nullptr, SceneObject::kKindPlayer);
        hands = new Hands();
        player->inventory->add(hands);
        hands->select();
        SceneManager::getInstance()->currentPlayer = player.get();
        // A counter stands in for the menu. The lambda holds this fixture's address, so the static
        // hook must not outlive the test.
        GameInput::openPauseMenu = [this] { ++pauses; };
        movementLocked = 0;
    }

    void TearDown() override
    {
        // The fixture owns the player; the scene only got the bare pointer. Hands is not deleted
        // here, as it was handed to the player's inventory.
        player.reset();
        SceneManager::destroy();
        // Both this hook and the lock below are shared by the whole process; left set, they would
        // reach into the next test.
        GameInput::openPauseMenu = nullptr;
        movementLocked = 0;
    }

    // Compares the whole flag word after each key, so a stray extra bit fails as surely as a
    // missing one. Flags carry over from one call to the next within a test.
    void play(const std::vector<KeyStep>& keys)
    {
        for (const KeyStep& step : keys)
        {
            input->onKey(step.key, step.action);
            EXPECT_EQ(player->flags, step.flags) << "key " << step.key << " action " << step.action;
        }
    }

    FakeGlfwLayer window;
    InputModule* input = nullptr;
    std::unique_ptr<Player> player;
    Hands* hands = nullptr;
    int pauses = 0;
};
} // namespace

TEST_F(GameInputTest, BoundLettersArrowsAndSpaceDriveTheFlags)
{
    start("KEYUP W\r\nKEYLEFT A\r\nKEYRIGHT D\r\nKEYDOWN S\r\n");
    play({
        {'W', GLFW2_PRESS, kUp},
        {GLFW2_KEY_UP, GLFW2_PRESS, kUp},
        // Releasing any of the three clears the jump, whatever else is still held.
        {GLFW2_KEY_SPACE, GLFW2_RELEASE, 0},
        {GLFW2_KEY_SPACE, GLFW2_PRESS, kUp},
        {'W', GLFW2_RELEASE, 0},
        {GLFW2_KEY_UP, GLFW2_PRESS, kUp},
        {GLFW2_KEY_UP, GLFW2_RELEASE, 0},
        {'A', GLFW2_PRESS, kLeft},
        {GLFW2_KEY_RIGHT, GLFW2_PRESS, kLeft | kRight},
        {GLFW2_KEY_LEFT, GLFW2_RELEASE, kRight},
        {'D', GLFW2_RELEASE, 0},
        {GLFW2_KEY_DOWN, GLFW2_PRESS, kDown},
        {'S', GLFW2_RELEASE, 0},
        {GLFW2_KEY_LSHIFT, GLFW2_PRESS, kShift},
        {GLFW2_KEY_LSHIFT, GLFW2_RELEASE, 0},
        // Keys of no row, and actions other than press and release, do nothing.
        {'X', GLFW2_PRESS, 0},
        {'W', 2, 0},
    });
    EXPECT_EQ(pauses, 0);
}

TEST_F(GameInputTest, ARebindingReplacesTheLetterButNotTheArrows)
{
    // The config names a lower-case i while the key event carries 'I', so the match must not
    // depend on case. W loses its meaning once KEYUP names another letter.
    start("KEYUP i\r\n");
    play({{'W', GLFW2_PRESS, 0}, {'I', GLFW2_PRESS, kUp}, {'I', GLFW2_RELEASE, 0}, {GLFW2_KEY_UP, GLFW2_PRESS, kUp}});
}

TEST_F(GameInputTest, LockedMovementStopsTheCharacterButEscapeStillPauses)
{
    start("");
    // Set directly rather than by keys, so that the lock finds flags already standing.
    player->flags = kUp | kLeft | kRight | kDown | kShift | Player::kPrimaryButton;
    movementLocked = 1;
    // X is bound to nothing, yet its event is enough to drop the four directions; shift and the
    // button flag stay.
    play({{'X', GLFW2_PRESS, kShift | Player::kPrimaryButton}});
    // Left is put back by hand. Releasing D, the key for the other side, must clear it too, and
    // pressing D must then add nothing.
    player->flags |= kLeft;
    play({{'D', GLFW2_RELEASE, kShift | Player::kPrimaryButton}, {'D', GLFW2_PRESS, kShift | Player::kPrimaryButton}});
    input->onKey(GLFW2_KEY_ESC, GLFW2_PRESS);
    EXPECT_EQ(pauses, 1);
    // Only the press opens the menu, so the release leaves the count at 1.
    input->onKey(GLFW2_KEY_ESC, GLFW2_RELEASE);
    EXPECT_EQ(pauses, 1);
}

TEST_F(GameInputTest, WithoutAPlayerNothingHappens)
{
    start("");
    // Only the scene forgets the player. The fixture still holds it, which lets the checks below
    // see any flag or pick request that got through anyway.
    SceneManager::getInstance()->currentPlayer = nullptr;
    for (int key : {int('W'), int(GLFW2_KEY_UP), int(GLFW2_KEY_SPACE), int(GLFW2_KEY_ESC)})
        input->onKey(key, GLFW2_PRESS);
    input->dispatchMouse(10, 10, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(player->flags, 0u);
    EXPECT_FALSE(hands->pickRequested);
}

TEST_F(GameInputTest, TheButtonsReachTheCurrentItemAndSetTheirFlags)
{
    start("");
    input->dispatchMouse(10, 10, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    EXPECT_TRUE(hands->pickRequested);
    EXPECT_EQ(player->flags, Player::kPrimaryButton);
    input->dispatchMouse(10, 10, GLFW2_MOUSE_BUTTON_RIGHT, GLFW2_PRESS);
    EXPECT_EQ(player->flags, Player::kPrimaryButton | Player::kSecondaryButton);
    // Right is still held here, so the left release must take away its own flag and nothing else.
    input->dispatchMouse(10, 10, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_RELEASE);
    EXPECT_FALSE(hands->pickRequested);
    EXPECT_EQ(player->flags, Player::kSecondaryButton);
    input->dispatchMouse(10, 10, GLFW2_MOUSE_BUTTON_RIGHT, GLFW2_RELEASE);
    // The middle button has no flag: after the right release the word is 0 and must stay so.
    input->dispatchMouse(10, 10, GLFW2_MOUSE_BUTTON_MIDDLE, GLFW2_PRESS);
    EXPECT_EQ(player->flags, 0u);
}
