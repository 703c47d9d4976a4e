/*
 * Declares the chapter's script words with one common signature, using forward declarations
 * because only pointers are passed. Several of them are started by other words through script
 * text, as onCH7UNTRAP does with CH7SLIDE and CH7CRGHOST, so a renamed word must be changed in
 * those strings too; the compiler does not check them.
 */
#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 7.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER7TEXT(SceneObject* owner, So_Addition* element);
void onCH7DAMP(SceneObject* owner, So_Addition* element);
void onCH7CAPVEL(SceneObject* owner, So_Addition* element);
void onCH7TELE(SceneObject* owner, So_Addition* element);
void onCH7TELE1(SceneObject* owner, So_Addition* element);
void onCH7LOCKMECH(SceneObject* owner, So_Addition* element);
// Started by onCH7LOCKMECH once all four pieces are in place.
void onCH7ZSYP(SceneObject* owner, So_Addition* element);
void onCH7PASSS(SceneObject* owner, So_Addition* element);
void onCH7JAZDA(SceneObject* owner, So_Addition* element);
void onCH7TOGLE(SceneObject* owner, So_Addition* element);
// Started by onCH7WYTEL and repeated until the bolt arrives.
void onCH7WYTELI(SceneObject* owner, So_Addition* element);
void onCH7WYTEL(SceneObject* owner, So_Addition* element);
void onCH7ENE(SceneObject* owner, So_Addition* element);
void onCH7ZAPAD(SceneObject* owner, So_Addition* element);
void onCH7TRAPED(SceneObject* owner, So_Addition* element);
void onCH7CRGHOST(SceneObject* owner, So_Addition* element);
void onCH7STRONG(SceneObject* owner, So_Addition* element);
void onCH7GHOST(SceneObject* owner, So_Addition* element);
void onCH7UNTRAP(SceneObject* owner, So_Addition* element);
void onCH7SLIDE(SceneObject* owner, So_Addition* element);
