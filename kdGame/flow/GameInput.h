#pragma once
#include "input/InputObject.h"

#include <functional>

class Player;

// Set by scripts that take the controls away: a movement key then stops the character instead.
extern int movementLocked;

// The in-game controls: keys and mouse events that reach no GUI frame become the current player's
// movement flags, aim point and item actions. The input module's default object, made once at
// start-up; the input module owns it.
class GameInput : public InputObject
{
public:
    void onMouse(float px, float py, int button, int action) override;
    void onKey(int key, int action) override;

    // Escape's action: opens the pause menu once the menus install it.
    static std::function<void()> openPauseMenu;

private:
    static Player* player();
};
