/*
 * Lets other code bind the chapter's script words to functions without seeing how they work; the
 * forward declarations are enough, as only pointers are passed. Some words act at once, while
 * others are meant to be run step after step from a script of their own and end that script
 * through `element`. Calling one of the latter a single time does only one step of its work.
 */
#pragma once

class SceneObject;
class So_Addition;

// The script words of chapter 3.
// Each is called with the object whose script fired (null in a global script) and the firing
// element.

void onCHAPTER3TEXT(SceneObject* owner, So_Addition* element);
void onCH3SPAWN(SceneObject* owner, So_Addition* element);
void onCH3GATEP(SceneObject* owner, So_Addition* element);
void onCH3BLOCKCHECKI(SceneObject* owner, So_Addition* element);
// Ends its script through `element` once the block has lost a support, so it belongs in a global
// script of its own, which CH3BLOCKCHECKI starts.
void onCH3BLOCKCHECK(SceneObject* owner, So_Addition* element);
void onCH3MOVE1(SceneObject* owner, So_Addition* element);
void onCH3MOVE1INT(SceneObject* owner, So_Addition* element);
void onCH3MOVE2(SceneObject* owner, So_Addition* element);
void onCH3MOVE2INT(SceneObject* owner, So_Addition* element);
void onCH3CL1(SceneObject* owner, So_Addition* element);
void onCH3SWITCH(SceneObject* owner, So_Addition* element);
void onCH3DEL(SceneObject* owner, So_Addition* element);
// Needs an owner with a body, so it does nothing in a global script.
void onCH3STAY(SceneObject* owner, So_Addition* element);
void onCH3TURL(SceneObject* owner, So_Addition* element);
void onCH3TON1(SceneObject* owner, So_Addition* element);
void onCH3TON2(SceneObject* owner, So_Addition* element);
void onCH3TON3(SceneObject* owner, So_Addition* element);
void onCH3TON4(SceneObject* owner, So_Addition* element);
void onCH3TURLL(SceneObject* owner, So_Addition* element);
void onCH3TON5(SceneObject* owner, So_Addition* element);
void onCH3MOVE3(SceneObject* owner, So_Addition* element);
void onCH3PLAY(SceneObject* owner, So_Addition* element);
void onCH3PLAY2(SceneObject* owner, So_Addition* element);
// Moves the lift one step. CH3WINBUT1 starts it and records the ride first.
void onCH3WINB1(SceneObject* owner, So_Addition* element);
void onCH3WINBUT1(SceneObject* owner, So_Addition* element);
void onCH3POWER1(SceneObject* owner, So_Addition* element);
void onCH3WINB2(SceneObject* owner, So_Addition* element);
void onCH3WINBUT2(SceneObject* owner, So_Addition* element);
void onCH3POWER2(SceneObject* owner, So_Addition* element);
void onCH3WINSTOP(SceneObject* owner, So_Addition* element);
void onCH3EYES(SceneObject* owner, So_Addition* element);
void onCH3BLEND(SceneObject* owner, So_Addition* element);
void onCH3WCISK(SceneObject* owner, So_Addition* element);
void onCH3POKRYWKA(SceneObject* owner, So_Addition* element);
void onCH3ZL1(SceneObject* owner, So_Addition* element);
void onCH3ZL2(SceneObject* owner, So_Addition* element);
void onCH3ZL3(SceneObject* owner, So_Addition* element);
void onCH3ZL4(SceneObject* owner, So_Addition* element);
void onCH3ZL5(SceneObject* owner, So_Addition* element);
void onCH3ZL6(SceneObject* owner, So_Addition* element);
void onCH3OP(SceneObject* owner, So_Addition* element);
void onCH3LSPAWNI(SceneObject* owner, So_Addition* element);
void onCH3LSPAWN(SceneObject* owner, So_Addition* element);
void onCH3TALKWOW(SceneObject* owner, So_Addition* element);
void onCH3LSPAWNS(SceneObject* owner, So_Addition* element);
