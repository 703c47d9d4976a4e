#include "chapters1to7/Chapter4Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER4TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(4);
}

void onCH4PLAT(SceneObject*, So_Addition*) {}

void onCH4BEAT(SceneObject*, So_Addition*) {}

void onCH4MOVE1(SceneObject*, So_Addition*) {}

void onCH4BEATI(SceneObject*, So_Addition*) {}

void onCH4SPAWNI(SceneObject*, So_Addition*) {}

void onCH4SPAWN(SceneObject*, So_Addition*) {}

void onCH4MOVE2INI(SceneObject*, So_Addition*) {}

void onCH4MOVE2(SceneObject*, So_Addition*) {}

void onCH4SPAWNII(SceneObject*, So_Addition*) {}

void onCH4CG(SceneObject*, So_Addition*) {}

void onCH4EXPL(SceneObject*, So_Addition*) {}

void onCH4KOC(SceneObject*, So_Addition*) {}

void onCH4WYB(SceneObject*, So_Addition*) {}

void onCH4TH1SUPRE(SceneObject*, So_Addition*) {}

void onCH4TH1SUP(SceneObject*, So_Addition*) {}

void onCH4TH1(SceneObject*, So_Addition*) {}

void onCH4TH2SUP(SceneObject*, So_Addition*) {}

void onCH4TH2(SceneObject*, So_Addition*) {}
