#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 1.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCH1OBSCUR(SceneObject* owner, So_Addition* element);
void onCH1OBSCURO(SceneObject* owner, So_Addition* element);
void onCH1ENEMY1(SceneObject* owner, So_Addition* element);
void onCH1ENEMY2(SceneObject* owner, So_Addition* element);
void onCH1ENEMY3(SceneObject* owner, So_Addition* element);
void onCH1UNEN(SceneObject* owner, So_Addition* element);
void onCH1SC(SceneObject* owner, So_Addition* element);
void onCH1ER(SceneObject* owner, So_Addition* element);
void onCH1END(SceneObject* owner, So_Addition* element);
void onCHAPTER1(SceneObject* owner, So_Addition* element);
