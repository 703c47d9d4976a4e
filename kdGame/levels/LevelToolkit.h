#pragma once
#include <cstdint>
#include <string>

class SceneObject;
class So_Addition;

// What the chapters' logic shares: the per-chapter state cells, the chapter title, the ghost
// builders, the dimming of lights and the electric crackle. All of it runs inside the physics step.

constexpr int kLevelStateCells = 10;
// Per-chapter counters, flags and timers; zeroed by the player set-up at each chapter start from
// chapter 2 on and at each save load, never saved.
extern int32_t levelState[kLevelStateCells];

// Puts the language text up as the chapter title, centred, until ENDCHAPTER takes it down, and
// keeps it in chapterTitleFrame. False (and nothing shown) without a current player; the caller
// then adds no script either.
bool showChapterTitle(unsigned textNumber);

// The language text of chapter n's title (1 to 15), the same the chapter select lists; 0 otherwise.
unsigned chapterTitleText(int chapter);

// Chapter n's title with its own removal 299 steps later: what every chapter after the first shows.
void showTimedChapterTitle(int chapter);

// An invisible static round body with a bluish glow, at the origin, unnamed and not in the scene:
// the caller names it, places it and adds it. createGhost's body pushes nothing and is pushed by
// nothing (its contacts are still listed); createGhost2's collides as physics kind 2.
SceneObject* createGhost();
SceneObject* createGhost2();

// Every light of the object loses 5 % of its colour; nothing without an object.
void decreaseLights(SceneObject* object);

// One of electro1.wav to electro4.wav, drawn at random, heard by the distance of the object's body.
// The draw is taken even when the sound is too far to be heard.
void playElectroSound(SceneObject* object);

// Whether the script chain that starts at the element holds a call of the word.
bool scriptHoldsWord(const So_Addition* head, const std::string& word);

// The ghost's round body and glow at another radius, pushing and pushed as built: the caller
// changes its glow, names it, places it and adds it.
SceneObject* createGlowingOrb(float radius);
