#pragma once

class Text;

// The four movement keys, each with a button that waits for a new letter, and a picture of the
// gamepad's layout. The input module takes the key, saves it and writes the new label.
void buildKeyBindingMenu();

// Mode 1 to 4 is KEYUP, KEYDOWN, KEYLEFT, KEYRIGHT; the label is the button's own text.
void rebindKey(int mode, Text* label);
