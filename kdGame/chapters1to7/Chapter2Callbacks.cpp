#include "chapters1to7/Chapter2Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER2TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(2);
}

void onCH2MOVE1(SceneObject*, So_Addition*) {}

void onCH2MOVE1INT(SceneObject*, So_Addition*) {}

void onCH2MOVE2(SceneObject*, So_Addition*) {}

void onCH2MOVE2INT(SceneObject*, So_Addition*) {}

void onCH2SPAWNMONSTERS(SceneObject*, So_Addition*) {}

void onCH2COLORS(SceneObject*, So_Addition*) {}

void onCH2TH1SUPRE(SceneObject*, So_Addition*) {}

void onCH2TH1SUP(SceneObject*, So_Addition*) {}

void onCH2TH1(SceneObject*, So_Addition*) {}

void onCH2TH2SUP(SceneObject*, So_Addition*) {}

void onCH2TH2SUPRE(SceneObject*, So_Addition*) {}

void onCH2TH2(SceneObject*, So_Addition*) {}

void onCH2TH3SUPRE(SceneObject*, So_Addition*) {}

void onCH2TH3SUP(SceneObject*, So_Addition*) {}

void onCH2TH3(SceneObject*, So_Addition*) {}

void onCH2LIA1(SceneObject*, So_Addition*) {}

void onCH2LIA2(SceneObject*, So_Addition*) {}

void onCH2SPAWNMONSTERS2(SceneObject*, So_Addition*) {}
