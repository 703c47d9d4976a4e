/*
 * Declares a set of free functions that share one signature, so the same kind of function pointer
 * can refer to any of them. SceneObject and So_Addition are only forward-declared: pointers need
 * no complete type, and a file that includes this one does not pull in the scene headers. A
 * definition that looks inside either argument has to include the class's own header.
 */
#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 2.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER2TEXT(SceneObject* owner, So_Addition* element);
void onCH2MOVE1(SceneObject* owner, So_Addition* element);
void onCH2MOVE1INT(SceneObject* owner, So_Addition* element);
void onCH2MOVE2(SceneObject* owner, So_Addition* element);
void onCH2MOVE2INT(SceneObject* owner, So_Addition* element);
void onCH2SPAWNMONSTERS(SceneObject* owner, So_Addition* element);
void onCH2COLORS(SceneObject* owner, So_Addition* element);
void onCH2TH1SUPRE(SceneObject* owner, So_Addition* element);
void onCH2TH1SUP(SceneObject* owner, So_Addition* element);
void onCH2TH1(SceneObject* owner, So_Addition* element);
void onCH2TH2SUP(SceneObject* owner, So_Addition* element);
void onCH2TH2SUPRE(SceneObject* owner, So_Addition* element);
void onCH2TH2(SceneObject* owner, So_Addition* element);
void onCH2TH3SUPRE(SceneObject* owner, So_Addition* element);
void onCH2TH3SUP(SceneObject* owner, So_Addition* element);
void onCH2TH3(SceneObject* owner, So_Addition* element);
void onCH2LIA1(SceneObject* owner, So_Addition* element);
void onCH2LIA2(SceneObject* owner, So_Addition* element);
void onCH2SPAWNMONSTERS2(SceneObject* owner, So_Addition* element);
