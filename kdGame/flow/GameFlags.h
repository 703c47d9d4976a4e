#pragma once
#include <cstdint>

class InputFrame;

// Flags of the game layer that scripts and the game flow share (the movement lock lives with the
// in-game controls that read it).

// 1 from the menu's start actions until CUTOFF or CUTON; the first chapter's logic reads it.
extern int32_t cutSceneFlag;
// The chapter title put up by a chapter's text word, until ENDCHAPTER (or the removal of every
// frame) takes it down; none while no title is shown.
extern InputFrame* chapterTitleFrame;
// Set while a chapter or a save is in play; the death check acts only then.
extern bool inGame;
