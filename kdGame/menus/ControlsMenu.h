#pragma once

// The page that tells how the game is played: a heading, the lines about the controls and two
// blocks of running text, all language texts.
void buildControlsMenu();
