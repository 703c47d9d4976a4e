#pragma once
#include <LinearMath/btVector3.h>

class SceneObject;
class So_Addition;

// The script words of chapter 12.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER12TEXT(SceneObject* owner, So_Addition* element);
void onCH12FLASH(SceneObject* owner, So_Addition* element);
void onCH12GRAVITY(SceneObject* owner, So_Addition* element);
void onCH12SPAWN1(SceneObject* owner, So_Addition* element);
void onCH12SPAWN2(SceneObject* owner, So_Addition* element);
void onCH12SPAWN3(SceneObject* owner, So_Addition* element);
void onCH12ZAMK(SceneObject* owner, So_Addition* element);
void onCH12WAVESTART(SceneObject* owner, So_Addition* element);
void onCH12WAVE2START(SceneObject* owner, So_Addition* element);
void onCH12WAVE2(SceneObject* owner, So_Addition* element);
void onCH12WAVE3START(SceneObject* owner, So_Addition* element);
void onCH12WAVE3(SceneObject* owner, So_Addition* element);
void onCH12WAVE4START(SceneObject* owner, So_Addition* element);
void onCH12WAVE4(SceneObject* owner, So_Addition* element);
void onCH12KONIECWAVEI(SceneObject* owner, So_Addition* element);
void onCH12KONIECWAVE(SceneObject* owner, So_Addition* element);
void onCH12REMOVEGHOST(SceneObject* owner, So_Addition* element);
void onCH12GHOST(SceneObject* owner, So_Addition* element);
void onCH12PRET(SceneObject* owner, So_Addition* element);
void onCH12PRE(SceneObject* owner, So_Addition* element);
void onCH12GHOST2(SceneObject* owner, So_Addition* element);
void onCH12ENEMIES(SceneObject* owner, So_Addition* element);
void onCH12ALTAR(SceneObject* owner, So_Addition* element);
void onCH12PORI(SceneObject* owner, So_Addition* element);
void onCH12POR(SceneObject* owner, So_Addition* element);

// One wave enemy at the point, walking between DEST1 and DEST2; nothing without either marker.
void spawnEvilPlayer(const btVector3& at);
