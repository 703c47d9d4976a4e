/*
 * Declares the handlers behind one chapter's script words as free functions with one shared
 * signature, so a single function pointer type fits them all. They return nothing, so a caller
 * gets no result to test, and a handler that uses its owner has to check the pointer first.
 */
#pragma once

// Forward declarations are enough because the signatures only pass pointers; code that reads an
// object or element needs the full class definition.
class SceneObject;
class So_Addition;

// The script words of chapter 4.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER4TEXT(SceneObject* owner, So_Addition* element);
void onCH4PLAT(SceneObject* owner, So_Addition* element);
void onCH4BEAT(SceneObject* owner, So_Addition* element);
void onCH4MOVE1(SceneObject* owner, So_Addition* element);
void onCH4BEATI(SceneObject* owner, So_Addition* element);
void onCH4SPAWNI(SceneObject* owner, So_Addition* element);
void onCH4SPAWN(SceneObject* owner, So_Addition* element);
void onCH4MOVE2INI(SceneObject* owner, So_Addition* element);
void onCH4MOVE2(SceneObject* owner, So_Addition* element);
void onCH4SPAWNII(SceneObject* owner, So_Addition* element);
void onCH4CG(SceneObject* owner, So_Addition* element);
void onCH4EXPL(SceneObject* owner, So_Addition* element);
void onCH4KOC(SceneObject* owner, So_Addition* element);
void onCH4WYB(SceneObject* owner, So_Addition* element);
void onCH4TH1SUPRE(SceneObject* owner, So_Addition* element);
void onCH4TH1SUP(SceneObject* owner, So_Addition* element);
void onCH4TH1(SceneObject* owner, So_Addition* element);
void onCH4TH2SUP(SceneObject* owner, So_Addition* element);
void onCH4TH2(SceneObject* owner, So_Addition* element);
