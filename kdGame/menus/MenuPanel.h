#pragma once
#include <functional>
#include <string>

class InputFrame;
class InputObject;
class LambdaButton;
class Text;

// What every menu panel shares: the two frames on the screen, the lock on the start actions and
// the pieces the panels are built of. Panels are transparent; only their words show.

// Set from the click of a start action until the next CREATEMENU: further starts are ignored.
extern bool menuLock;
// The main menu at the right, and the one panel beside it (web page, chapters, options, controls,
// key binding, or in a game the pause panel). The input module owns the frames; these become
// null as soon as their frame is removed.
extern InputFrame* mainMenuFrame;
extern InputFrame* subMenuFrame;

struct MenuColor
{
    float r, g, b;
};
constexpr MenuColor kMenuWhite = {1.0f, 1.0f, 1.0f};
// The option in force.
constexpr MenuColor kMenuBlue = {0.0f, 0.0f, 1.0f};
constexpr MenuColor kMenuGrey = {0.5f, 0.5f, 0.5f};
constexpr MenuColor kMenuGreen = {0.0f, 1.0f, 0.0f};

// A transparent panel of the given size with its lower left corner at the origin.
InputFrame* makeMenuPanel(float width, float height);
// Removes the frame the reference holds, if any; the reference is null afterwards.
void removeMenuFrame(InputFrame*& reference);
// Puts the frame on the screen at (x, y) and keeps it in the reference, which it tracks.
void showMenuFrame(InputFrame*& reference, InputFrame* frame, float x, float y);
// The panel beside the main menu: the one shown before goes first.
void showSubMenu(InputFrame* panel, float x, float y);

Text* makeMenuText(const std::string& text, float letterSize, MenuColor color = kMenuWhite);
// A plain word that does nothing on a click, and a clickable one; the caller places them.
InputObject* newMenuLabel(const std::string& text, float letterSize, MenuColor color = kMenuWhite);
LambdaButton* newMenuButton(const std::string& text, float letterSize, std::function<void()> action,
                            MenuColor color = kMenuWhite);
// For a text, the advance of its letters; otherwise the extent of its graphics.
float widthOf(const InputObject* object);
float heightOf(const InputObject* object);
// The height of a line of the given letter size.
float menuRowHeight(float letterSize);

// A setting the menus show, or the fallback when it is missing or unreadable.
int menuSetting(const char* key, int fallback);
std::string menuSetting(const char* key, const std::string& fallback);

// A start action run from a menu: ignored while menuLock is set, which it sets once a game starts.
void runStartAction(const std::function<bool()>& start);
