#include "chapters8to15/Chapter15Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER15TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(15);
}

void onCH15CHECKSECRET(SceneObject*, So_Addition*) {}

void onCH15CHECKSECRETS(SceneObject*, So_Addition*) {}

void onCH15BRAMA1I(SceneObject*, So_Addition*) {}

void onCH15BRAMA(SceneObject*, So_Addition*) {}

void onCH15BRAMA1(SceneObject*, So_Addition*) {}

void onCH15BRAMA2(SceneObject*, So_Addition*) {}

void onCH15TE1(SceneObject*, So_Addition*) {}

void onCH15TE2(SceneObject*, So_Addition*) {}

void onCH15TE3(SceneObject*, So_Addition*) {}

void onCH15TE4(SceneObject*, So_Addition*) {}

void onCH15TE5(SceneObject*, So_Addition*) {}
