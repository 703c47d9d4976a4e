#pragma once

// The turn from a chapter's intro into play (chapters 2 to 15): the intro scene goes, the
// chapter's map comes with the player at its start, the player is set up, the game is saved at
// once and the chapter's title shown. A map that cannot be read is reported and leads back to
// the menu.
void startChapterMap(int chapter);
