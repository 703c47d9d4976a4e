#include "chapters1to7/Chapter6Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER6TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(6);
}

void onCH6PUTMOVE(SceneObject*, So_Addition*) {}

void onCH6CGHOST(SceneObject*, So_Addition*) {}

void onCH6WALK(SceneObject*, So_Addition*) {}

void onCH6UP(SceneObject*, So_Addition*) {}

void onCH6LR(SceneObject*, So_Addition*) {}

void onCH6CREEP(SceneObject*, So_Addition*) {}

void onCH6DOWN(SceneObject*, So_Addition*) {}

void onCH6DOWNI(SceneObject*, So_Addition*) {}

void onCH6SCENE(SceneObject*, So_Addition*) {}

void onCH6WALK2PREP(SceneObject*, So_Addition*) {}

void onCH6KULTR(SceneObject*, So_Addition*) {}

void onCH6UNTOCZI(SceneObject*, So_Addition*) {}

void onCH6UNTOCZ(SceneObject*, So_Addition*) {}

void onCH6UNTOCZE(SceneObject*, So_Addition*) {}

void onCH6PUTMOVE2(SceneObject*, So_Addition*) {}

void onCH6EDLIG(SceneObject*, So_Addition*) {}

void onCH6EDLIG2(SceneObject*, So_Addition*) {}

void onCH6CONTI(SceneObject*, So_Addition*) {}

void onCH6DELIG2(SceneObject*, So_Addition*) {}

void onCH6DELIG2I(SceneObject*, So_Addition*) {}

void onCH6WALK2(SceneObject*, So_Addition*) {}

void onCH12DECREASELIGHT(SceneObject* owner, So_Addition*)
{
    decreaseLights(owner);
}
