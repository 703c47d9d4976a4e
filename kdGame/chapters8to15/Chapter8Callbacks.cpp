#include "chapters8to15/Chapter8Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER8TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(8);
}

void onCH8BUUNREL(SceneObject*, So_Addition*) {}

void onCH8MASSUP(SceneObject*, So_Addition*) {}

void onCH8BUREL(SceneObject*, So_Addition*) {}

void onCH8TEL(SceneObject*, So_Addition*) {}

void onCH8UNSHIELD(SceneObject*, So_Addition*) {}

void onCH8SETSHIELD(SceneObject*, So_Addition*) {}

void onCH8ENEMYBEH(SceneObject*, So_Addition*) {}

void onCH8GO1(SceneObject*, So_Addition*) {}

void onCH8GO2(SceneObject*, So_Addition*) {}

void onCH8GO3(SceneObject*, So_Addition*) {}

void onCH8WON(SceneObject*, So_Addition*) {}

void onCH8GHOSTHELP(SceneObject*, So_Addition*) {}

void onCH8GHOST(SceneObject*, So_Addition*) {}

void onCH8CHECKFORREST(SceneObject*, So_Addition*) {}

void onCH8CREATETHING(SceneObject*, So_Addition*) {}

void onCH8STARTMED(SceneObject*, So_Addition*) {}

void onCH8CONTROLTHINGI(SceneObject*, So_Addition*) {}

void onCH8CONTROLTHING(SceneObject*, So_Addition*) {}

void onCH8S1(SceneObject*, So_Addition*) {}

void onCH8S2(SceneObject*, So_Addition*) {}

void onCH8S3(SceneObject*, So_Addition*) {}
