#pragma once

// Chapters 2 to 15 follow one another through three kinds of word each: CHAPTERnINTRO builds the
// chapter's intro scene and runs its texts, CHAPTERn turns it into play, and CHnEND records the
// chapter as finished and, after a black fade, runs the next chapter's intro. Chapter 15's end
// leads to a word nothing registers: the game stays on black.
// Each registers its chapter's words once, at start-up, in chapter order.
void registerChapter2Callbacks();
void registerChapter3Callbacks();
void registerChapter4Callbacks();
void registerChapter5Callbacks();
void registerChapter6Callbacks();
void registerChapter7Callbacks();
void registerChapter8Callbacks();
void registerChapter9Callbacks();
void registerChapter10Callbacks();
void registerChapter11Callbacks();
void registerChapter12Callbacks();
void registerChapter13Callbacks();
void registerChapter14Callbacks();
void registerChapter15Callbacks();
