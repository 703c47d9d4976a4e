#pragma once
#include "graphicsModule/ParticleProperties.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"

class ParticleEmiter;
class SceneObject;

// The small dark scenes of the chapter intros: glowing objects, ghosts and floating enemies, and
// the references to them that the intro words share. The scene owns the objects and each object
// its emitter; the references own nothing and are checked before use (introUsable), since
// clearing the scene deletes what they point to.

extern SceneObject* introObject;
extern ParticleEmiter* introEmitter;
extern SceneObject* introObject2;
extern ParticleEmiter* introEmitter2;

// Whether the reference still names an object of the scene.
bool introUsable(const SceneObject* object);
// Makes the references forget each object as the scene lets it go; once at start-up.
void trackIntroObjects();

// The glow of chapter 1's intro, which chapter 15's repeats.
ParticleProperties firstIntroGlow();

// A static round body with a plain drawing, moved to (x, y); not yet in the scene. Without
// contact response nothing bumps into it.
SceneObject* makeIntroObject(float x, float y, float radius, float alpha, bool contactResponse = true);
// Adds a new emitter of the properties to the object and returns it.
ParticleEmiter* addGlow(SceneObject* object, const ParticleProperties& properties);
// A ghost: an invisible Player-kind body with a bluish glow (its emitter in introEmitter2), at
// (x, y), added to the scene.
SceneObject* addIntroGhost(float x, float y, float rate);
// A floating enemy at (0, 1), added to the scene.
SceneObject* addIntroEnemy();

// The scene emptied and black at once: what every intro starts with.
void clearToIntro(float r, float g, float b);
// A fixed camera at the origin, or one that follows the object, at the given zoom.
void useFreeCamera(float zoom);
// The zoom starts at one value and eases to the other.
void useLockedCamera(SceneObject* target, float startZoom, float targetZoom);

// The intro text as a tip: white on nothing, centred, its top at y 300.
void showIntroText(unsigned text, bool blackText = false);

// One text of the long intros (chapter 1's, and chapter 15's that repeats it) with its change of
// the glow: a negative value leaves that field as the block has it.
struct IntroGlowStep
{
    enum Order
    {
        kTextOnly,
        kTextThenGlow,
        kGlowThenText,
        // kick1.wav, the text, then the glow.
        kKickTextGlow
    };
    unsigned text;
    Order order;
    float endColor[3];
    float speed;
    float rate;
};
constexpr int kGlowStepCount = 15;
// Step k (1 to 15) of chapter 1's intro; chapter 15's replaces the last four.
IntroGlowStep firstIntroStep(int k);
IntroGlowStep lastIntroStep(int k);
// The word of one step. It owns its copy of the block, so every run starts from the same glow.
ScriptCallback makeGlowStepWord(const IntroGlowStep& step, const ParticleProperties& block);
