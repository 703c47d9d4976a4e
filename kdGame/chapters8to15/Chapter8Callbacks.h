/*
 * Declares the handlers that chapter 8's scripts call, all with one signature so that they can be
 * called alike. Some act once and start a further script, while others, such as the ghost, enemy
 * and platform words, do one small step per call and depend on being run repeatedly.
 */
#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 8.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER8TEXT(SceneObject* owner, So_Addition* element);
void onCH8BUUNREL(SceneObject* owner, So_Addition* element);
// Needs an owner with a body and does nothing in a global script; it works on whatever touches
// that owner.
void onCH8MASSUP(SceneObject* owner, So_Addition* element);
void onCH8BUREL(SceneObject* owner, So_Addition* element);
void onCH8TEL(SceneObject* owner, So_Addition* element);
void onCH8UNSHIELD(SceneObject* owner, So_Addition* element);
void onCH8SETSHIELD(SceneObject* owner, So_Addition* element);
void onCH8ENEMYBEH(SceneObject* owner, So_Addition* element);
void onCH8GO1(SceneObject* owner, So_Addition* element);
void onCH8GO2(SceneObject* owner, So_Addition* element);
void onCH8GO3(SceneObject* owner, So_Addition* element);
void onCH8WON(SceneObject* owner, So_Addition* element);
void onCH8GHOSTHELP(SceneObject* owner, So_Addition* element);
void onCH8GHOST(SceneObject* owner, So_Addition* element);
void onCH8CHECKFORREST(SceneObject* owner, So_Addition* element);
void onCH8CREATETHING(SceneObject* owner, So_Addition* element);
void onCH8STARTMED(SceneObject* owner, So_Addition* element);
// Only starts the script that repeats CH8CONTROLTHING.
void onCH8CONTROLTHINGI(SceneObject* owner, So_Addition* element);
void onCH8CONTROLTHING(SceneObject* owner, So_Addition* element);
void onCH8S1(SceneObject* owner, So_Addition* element);
void onCH8S2(SceneObject* owner, So_Addition* element);
void onCH8S3(SceneObject* owner, So_Addition* element);
