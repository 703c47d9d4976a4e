#include "chapters1to7/Chapter3Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER3TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(3);
}

void onCH3SPAWN(SceneObject*, So_Addition*) {}

void onCH3GATEP(SceneObject*, So_Addition*) {}

void onCH3BLOCKCHECKI(SceneObject*, So_Addition*) {}

void onCH3BLOCKCHECK(SceneObject*, So_Addition*) {}

void onCH3MOVE1(SceneObject*, So_Addition*) {}

void onCH3MOVE1INT(SceneObject*, So_Addition*) {}

void onCH3MOVE2(SceneObject*, So_Addition*) {}

void onCH3MOVE2INT(SceneObject*, So_Addition*) {}

void onCH3CL1(SceneObject*, So_Addition*) {}

void onCH3SWITCH(SceneObject*, So_Addition*) {}

void onCH3DEL(SceneObject*, So_Addition*) {}

void onCH3STAY(SceneObject*, So_Addition*) {}

void onCH3TURL(SceneObject*, So_Addition*) {}

void onCH3TON1(SceneObject*, So_Addition*) {}

void onCH3TON2(SceneObject*, So_Addition*) {}

void onCH3TON3(SceneObject*, So_Addition*) {}

void onCH3TON4(SceneObject*, So_Addition*) {}

void onCH3TURLL(SceneObject*, So_Addition*) {}

void onCH3TON5(SceneObject*, So_Addition*) {}

void onCH3MOVE3(SceneObject*, So_Addition*) {}

void onCH3PLAY(SceneObject*, So_Addition*) {}

void onCH3PLAY2(SceneObject*, So_Addition*) {}

void onCH3WINB1(SceneObject*, So_Addition*) {}

void onCH3WINBUT1(SceneObject*, So_Addition*) {}

void onCH3POWER1(SceneObject*, So_Addition*) {}

void onCH3WINB2(SceneObject*, So_Addition*) {}

void onCH3WINBUT2(SceneObject*, So_Addition*) {}

void onCH3POWER2(SceneObject*, So_Addition*) {}

void onCH3WINSTOP(SceneObject*, So_Addition*) {}

void onCH3EYES(SceneObject*, So_Addition*) {}

void onCH3BLEND(SceneObject*, So_Addition*) {}

void onCH3WCISK(SceneObject*, So_Addition*) {}

void onCH3POKRYWKA(SceneObject*, So_Addition*) {}

void onCH3ZL1(SceneObject*, So_Addition*) {}

void onCH3ZL2(SceneObject*, So_Addition*) {}

void onCH3ZL3(SceneObject*, So_Addition*) {}

void onCH3ZL4(SceneObject*, So_Addition*) {}

void onCH3ZL5(SceneObject*, So_Addition*) {}

void onCH3ZL6(SceneObject*, So_Addition*) {}

void onCH3OP(SceneObject*, So_Addition*) {}

void onCH3LSPAWNI(SceneObject*, So_Addition*) {}

void onCH3LSPAWN(SceneObject*, So_Addition*) {}

void onCH3TALKWOW(SceneObject*, So_Addition*) {}

void onCH3LSPAWNS(SceneObject*, So_Addition*) {}
