#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 9.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER9TEXT(SceneObject* owner, So_Addition* element);
void onCH9STER(SceneObject* owner, So_Addition* element);
void onCH9WATERUP(SceneObject* owner, So_Addition* element);
void onCH9WATERUPI(SceneObject* owner, So_Addition* element);
void onCH9WATEREND(SceneObject* owner, So_Addition* element);
void onCH9WATERENDI(SceneObject* owner, So_Addition* element);
void onCH9CHECKCOLORS(SceneObject* owner, So_Addition* element);
void onCH9COLORSDONE(SceneObject* owner, So_Addition* element);
void onCH9DOOR(SceneObject* owner, So_Addition* element);
void onCH9APPLYSTREAM(SceneObject* owner, So_Addition* element);
void onCH9REDBAR(SceneObject* owner, So_Addition* element);
void onCH9SPAWN(SceneObject* owner, So_Addition* element);
void onCH9GREENBAR(SceneObject* owner, So_Addition* element);
void onCH9YELLOWBAR(SceneObject* owner, So_Addition* element);
void onCH9LACZ(SceneObject* owner, So_Addition* element);
