#include "chapters8to15/Chapter14Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER14TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(14);
}

void onCH14SPAWN2(SceneObject*, So_Addition*) {}

void onCH14DZK(SceneObject*, So_Addition*) {}

void onCH14SPAWN(SceneObject*, So_Addition*) {}

void onCH14DZIW3(SceneObject*, So_Addition*) {}

void onCH14DZIW(SceneObject*, So_Addition*) {}

void onCH14DZIW1(SceneObject*, So_Addition*) {}

void onCH14MUZ(SceneObject*, So_Addition*) {}

void onCH14DZIW2(SceneObject*, So_Addition*) {}

void onCH14SS(SceneObject*, So_Addition*) {}
