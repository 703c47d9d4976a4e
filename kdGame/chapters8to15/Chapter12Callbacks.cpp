#include "chapters8to15/Chapter12Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER12TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(12);
}

void onCH12FLASH(SceneObject*, So_Addition*) {}

void onCH12GRAVITY(SceneObject*, So_Addition*) {}

void onCH12SPAWN1(SceneObject*, So_Addition*) {}

void onCH12SPAWN2(SceneObject*, So_Addition*) {}

void onCH12SPAWN3(SceneObject*, So_Addition*) {}

void onCH12ZAMK(SceneObject*, So_Addition*) {}

void onCH12WAVESTART(SceneObject*, So_Addition*) {}

void onCH12WAVE2START(SceneObject*, So_Addition*) {}

void onCH12WAVE2(SceneObject*, So_Addition*) {}

void onCH12WAVE3START(SceneObject*, So_Addition*) {}

void onCH12WAVE3(SceneObject*, So_Addition*) {}

void onCH12WAVE4START(SceneObject*, So_Addition*) {}

void onCH12WAVE4(SceneObject*, So_Addition*) {}

void onCH12KONIECWAVEI(SceneObject*, So_Addition*) {}

void onCH12KONIECWAVE(SceneObject*, So_Addition*) {}

void onCH12REMOVEGHOST(SceneObject*, So_Addition*) {}

void onCH12GHOST(SceneObject*, So_Addition*) {}

void onCH12PRET(SceneObject*, So_Addition*) {}

void onCH12PRE(SceneObject*, So_Addition*) {}

void onCH12GHOST2(SceneObject*, So_Addition*) {}

void onCH12ENEMIES(SceneObject*, So_Addition*) {}

void onCH12ALTAR(SceneObject*, So_Addition*) {}

void onCH12PORI(SceneObject*, So_Addition*) {}

void onCH12POR(SceneObject*, So_Addition*) {}
