#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 14.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER14TEXT(SceneObject* owner, So_Addition* element);
void onCH14SPAWN2(SceneObject* owner, So_Addition* element);
void onCH14DZK(SceneObject* owner, So_Addition* element);
void onCH14SPAWN(SceneObject* owner, So_Addition* element);
void onCH14DZIW3(SceneObject* owner, So_Addition* element);
void onCH14DZIW(SceneObject* owner, So_Addition* element);
void onCH14DZIW1(SceneObject* owner, So_Addition* element);
void onCH14MUZ(SceneObject* owner, So_Addition* element);
void onCH14DZIW2(SceneObject* owner, So_Addition* element);
void onCH14SS(SceneObject* owner, So_Addition* element);
