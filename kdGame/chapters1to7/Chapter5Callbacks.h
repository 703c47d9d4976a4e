#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 5.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER5TEXT(SceneObject* owner, So_Addition* element);
void onCH5RUR(SceneObject* owner, So_Addition* element);
void onCH5WODA(SceneObject* owner, So_Addition* element);
void onCH5SPADI(SceneObject* owner, So_Addition* element);
void onCH5SPAD(SceneObject* owner, So_Addition* element);
void onCH5ANGAS(SceneObject* owner, So_Addition* element);
void onCH5DELENEMIES(SceneObject* owner, So_Addition* element);
void onMAKEINVISIBLE(SceneObject* owner, So_Addition* element);
void onCH5SC(SceneObject* owner, So_Addition* element);
void onCH5SC1(SceneObject* owner, So_Addition* element);
void onCH5SC2(SceneObject* owner, So_Addition* element);
void onCH5SC3(SceneObject* owner, So_Addition* element);
void onCH5THSUP(SceneObject* owner, So_Addition* element);
void onCH5TH(SceneObject* owner, So_Addition* element);
