#include "chapters8to15/Chapter9Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER9TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(9);
}

void onCH9STER(SceneObject*, So_Addition*) {}

void onCH9WATERUP(SceneObject*, So_Addition*) {}

void onCH9WATERUPI(SceneObject*, So_Addition*) {}

void onCH9WATEREND(SceneObject*, So_Addition*) {}

void onCH9WATERENDI(SceneObject*, So_Addition*) {}

void onCH9CHECKCOLORS(SceneObject*, So_Addition*) {}

void onCH9COLORSDONE(SceneObject*, So_Addition*) {}

void onCH9DOOR(SceneObject*, So_Addition*) {}

void onCH9APPLYSTREAM(SceneObject*, So_Addition*) {}

void onCH9REDBAR(SceneObject*, So_Addition*) {}

void onCH9SPAWN(SceneObject*, So_Addition*) {}

void onCH9GREENBAR(SceneObject*, So_Addition*) {}

void onCH9YELLOWBAR(SceneObject*, So_Addition*) {}

void onCH9LACZ(SceneObject*, So_Addition*) {}
