/*
 * Declares the chapter's script handlers, which share one signature and are mostly chained by
 * script text rather than by direct calls.
 */
#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 13.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER13TEXT(SceneObject* owner, So_Addition* element);
void onCH13GHOSTSPAWNENEMY(SceneObject* owner, So_Addition* element);
void onCH13PUTANNOING(SceneObject* owner, So_Addition* element);
// Needs the ghost as owner and repeated calls, each moving it one step; a null owner does nothing.
void onCH13ANNOING(SceneObject* owner, So_Addition* element);
void onCH13GHOST(SceneObject* owner, So_Addition* element);
void onCH13R1(SceneObject* owner, So_Addition* element);
void onCH13R2(SceneObject* owner, So_Addition* element);
void onCH13R3(SceneObject* owner, So_Addition* element);
void onCH13R4(SceneObject* owner, So_Addition* element);
void onCH13R5(SceneObject* owner, So_Addition* element);
void onCH13R6(SceneObject* owner, So_Addition* element);
// Acts on the shuttles' B ends by name and ignores both arguments.
void onCH13STOPMACH(SceneObject* owner, So_Addition* element);
void onCH13MACH(SceneObject* owner, So_Addition* element);
void onCH13STER(SceneObject* owner, So_Addition* element);
void onCH13WODO(SceneObject* owner, So_Addition* element);
void onCH13BAJO(SceneObject* owner, So_Addition* element);
void onCH13GOAWAY(SceneObject* owner, So_Addition* element);
void onCH13BEGINBATTLE(SceneObject* owner, So_Addition* element);
void onCH13BATTLEI(SceneObject* owner, So_Addition* element);
// The element must be the running word itself, since it is removed from the owner when the battle
// is won.
void onCH13BATTLE(SceneObject* owner, So_Addition* element);
void onCH13BOSS(SceneObject* owner, So_Addition* element);
