/*
 * Declares the chapter's script words as free functions that share one signature, so they can be
 * handled alike. Both parameter types are only forward-declared, which is enough because they
 * appear just as pointers; code that looks inside them must include their own headers. A
 * definition has to repeat the signature exactly, or it becomes a separate overload and callers of
 * this declaration fail to link.
 */
#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 6.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER6TEXT(SceneObject* owner, So_Addition* element);
void onCH6PUTMOVE(SceneObject* owner, So_Addition* element);
void onCH6CGHOST(SceneObject* owner, So_Addition* element);
void onCH6WALK(SceneObject* owner, So_Addition* element);
void onCH6UP(SceneObject* owner, So_Addition* element);
void onCH6LR(SceneObject* owner, So_Addition* element);
void onCH6CREEP(SceneObject* owner, So_Addition* element);
void onCH6DOWN(SceneObject* owner, So_Addition* element);
void onCH6DOWNI(SceneObject* owner, So_Addition* element);
void onCH6SCENE(SceneObject* owner, So_Addition* element);
void onCH6WALK2PREP(SceneObject* owner, So_Addition* element);
void onCH6KULTR(SceneObject* owner, So_Addition* element);
void onCH6UNTOCZI(SceneObject* owner, So_Addition* element);
void onCH6UNTOCZ(SceneObject* owner, So_Addition* element);
void onCH6UNTOCZE(SceneObject* owner, So_Addition* element);
void onCH6PUTMOVE2(SceneObject* owner, So_Addition* element);
void onCH6EDLIG(SceneObject* owner, So_Addition* element);
void onCH6EDLIG2(SceneObject* owner, So_Addition* element);
void onCH6CONTI(SceneObject* owner, So_Addition* element);
void onCH6DELIG2(SceneObject* owner, So_Addition* element);
void onCH6DELIG2I(SceneObject* owner, So_Addition* element);
void onCH6WALK2(SceneObject* owner, So_Addition* element);
// Carries the CH12 prefix but is declared among the CH6 words.
void onCH12DECREASELIGHT(SceneObject* owner, So_Addition* element);
