#include "chapters8to15/Chapter11Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER11TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(11);
}

void onCH11KOLO(SceneObject*, So_Addition*) {}

void onCH11WAGA(SceneObject*, So_Addition*) {}

void onCH11PUSH(SceneObject*, So_Addition*) {}

void onCH11POWBALL(SceneObject*, So_Addition*) {}

void onCH11TALKI(SceneObject*, So_Addition*) {}
