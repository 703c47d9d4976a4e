#include "chapters8to15/Chapter13Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER13TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(13);
}

void onCH13GHOSTSPAWNENEMY(SceneObject*, So_Addition*) {}

void onCH13PUTANNOING(SceneObject*, So_Addition*) {}

void onCH13ANNOING(SceneObject*, So_Addition*) {}

void onCH13GHOST(SceneObject*, So_Addition*) {}

void onCH13R1(SceneObject*, So_Addition*) {}

void onCH13R2(SceneObject*, So_Addition*) {}

void onCH13R3(SceneObject*, So_Addition*) {}

void onCH13R4(SceneObject*, So_Addition*) {}

void onCH13R5(SceneObject*, So_Addition*) {}

void onCH13R6(SceneObject*, So_Addition*) {}

void onCH13STOPMACH(SceneObject*, So_Addition*) {}

void onCH13MACH(SceneObject*, So_Addition*) {}

void onCH13STER(SceneObject*, So_Addition*) {}

void onCH13WODO(SceneObject*, So_Addition*) {}

void onCH13BAJO(SceneObject*, So_Addition*) {}

void onCH13GOAWAY(SceneObject*, So_Addition*) {}

void onCH13BEGINBATTLE(SceneObject*, So_Addition*) {}

void onCH13BATTLEI(SceneObject*, So_Addition*) {}

void onCH13BATTLE(SceneObject*, So_Addition*) {}

void onCH13BOSS(SceneObject*, So_Addition*) {}
