#pragma once

// The fifteen chapters in one column: chapter 1 always, every later one once the chapter before
// it is finished, marked " (S)" when its secret was found; a click starts the chapter. Chapters
// not reached yet stand in grey and do nothing.
void buildChapterSelectMenu();
