#include "chapters8to15/Chapter10Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER10TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(10);
}

void onCH10SKALY(SceneObject*, So_Addition*) {}

void onCH10A1(SceneObject*, So_Addition*) {}

void onCH10WROTA(SceneObject*, So_Addition*) {}

void onCH10WROTA1(SceneObject*, So_Addition*) {}

void onCH10WROTA2(SceneObject*, So_Addition*) {}

void onCH10FLICK(SceneObject*, So_Addition*) {}

void onCH10CHECKDEATH(SceneObject*, So_Addition*) {}

void onCH10DZ(SceneObject*, So_Addition*) {}

void onCH10PERSON1(Player*, So_Addition*) {}

void onCH10PERSON2(Player*, So_Addition*) {}

void onCH10PERSON3(Player*, So_Addition*) {}

void onCH10PERSON4(Player*, So_Addition*) {}

void onCH10PERSON5(Player*, So_Addition*) {}

void onCH10PERSON6(Player*, So_Addition*) {}

void onCH10PERSON7(Player*, So_Addition*) {}

void onCH10PERSON8(Player*, So_Addition*) {}

void onCH10PERSON9(Player*, So_Addition*) {}

void onCH10PERSON10(Player*, So_Addition*) {}

void onCH10PERSON11(Player*, So_Addition*) {}

void onCH10PERSON12(Player*, So_Addition*) {}

void onCH10PERSON13(Player*, So_Addition*) {}
