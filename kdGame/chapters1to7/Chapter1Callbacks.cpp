#include "chapters1to7/Chapter1Callbacks.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCH1OBSCUR(SceneObject*, So_Addition*) {}

void onCH1OBSCURO(SceneObject*, So_Addition*) {}

void onCH1ENEMY1(SceneObject*, So_Addition*) {}

void onCH1ENEMY2(SceneObject*, So_Addition*) {}

void onCH1ENEMY3(SceneObject*, So_Addition*) {}

void onCH1UNEN(SceneObject*, So_Addition*) {}

void onCH1SC(SceneObject*, So_Addition*) {}

void onCH1ER(SceneObject*, So_Addition*) {}

void onCH1END(SceneObject*, So_Addition*) {}

void onCHAPTER1(SceneObject*, So_Addition*) {}
