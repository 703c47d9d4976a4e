#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 11.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER11TEXT(SceneObject* owner, So_Addition* element);
void onCH11KOLO(SceneObject* owner, So_Addition* element);
void onCH11WAGA(SceneObject* owner, So_Addition* element);
void onCH11PUSH(SceneObject* owner, So_Addition* element);
void onCH11POWBALL(SceneObject* owner, So_Addition* element);
void onCH11TALKI(SceneObject* owner, So_Addition* element);
