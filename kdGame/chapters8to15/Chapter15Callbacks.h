#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 15.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER15TEXT(SceneObject* owner, So_Addition* element);
void onCH15CHECKSECRET(SceneObject* owner, So_Addition* element);
void onCH15CHECKSECRETS(SceneObject* owner, So_Addition* element);
void onCH15BRAMA1I(SceneObject* owner, So_Addition* element);
void onCH15BRAMA(SceneObject* owner, So_Addition* element);
void onCH15BRAMA1(SceneObject* owner, So_Addition* element);
void onCH15BRAMA2(SceneObject* owner, So_Addition* element);
void onCH15TE1(SceneObject* owner, So_Addition* element);
void onCH15TE2(SceneObject* owner, So_Addition* element);
void onCH15TE3(SceneObject* owner, So_Addition* element);
void onCH15TE4(SceneObject* owner, So_Addition* element);
void onCH15TE5(SceneObject* owner, So_Addition* element);
