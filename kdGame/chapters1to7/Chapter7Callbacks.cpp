#include "chapters1to7/Chapter7Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER7TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(7);
}

void onCH7DAMP(SceneObject*, So_Addition*) {}

void onCH7CAPVEL(SceneObject*, So_Addition*) {}

void onCH7TELE(SceneObject*, So_Addition*) {}

void onCH7TELE1(SceneObject*, So_Addition*) {}

void onCH7LOCKMECH(SceneObject*, So_Addition*) {}

void onCH7ZSYP(SceneObject*, So_Addition*) {}

void onCH7PASSS(SceneObject*, So_Addition*) {}

void onCH7JAZDA(SceneObject*, So_Addition*) {}

void onCH7TOGLE(SceneObject*, So_Addition*) {}

void onCH7WYTELI(SceneObject*, So_Addition*) {}

void onCH7WYTEL(SceneObject*, So_Addition*) {}

void onCH7ENE(SceneObject*, So_Addition*) {}

void onCH7ZAPAD(SceneObject*, So_Addition*) {}

void onCH7TRAPED(SceneObject*, So_Addition*) {}

void onCH7CRGHOST(SceneObject*, So_Addition*) {}

void onCH7STRONG(SceneObject*, So_Addition*) {}

void onCH7GHOST(SceneObject*, So_Addition*) {}

void onCH7UNTRAP(SceneObject*, So_Addition*) {}

void onCH7SLIDE(SceneObject*, So_Addition*) {}
