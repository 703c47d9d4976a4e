#include "chapters8to15/SecretCallbacks.h"

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onSECRET15TALK(SceneObject*, So_Addition*) {}

void onSECRET15(SceneObject*, So_Addition*) {}

void onSECRET1(SceneObject*, So_Addition*) {}

void onSECRET2(SceneObject*, So_Addition*) {}

void onSECRET3(SceneObject*, So_Addition*) {}

void onSECRET4(SceneObject*, So_Addition*) {}

void onSECRET4TALK(SceneObject*, So_Addition*) {}

void onSECRET4TALK1(SceneObject*, So_Addition*) {}

void onSECRET4TALK2(SceneObject*, So_Addition*) {}

void onSECRET5(SceneObject*, So_Addition*) {}

void onSECRET5TALK(SceneObject*, So_Addition*) {}

void onSECRET6(SceneObject*, So_Addition*) {}

void onSECRET6SPAWN(SceneObject*, So_Addition*) {}

void onSECRET7(SceneObject*, So_Addition*) {}

void onSECRET8(SceneObject*, So_Addition*) {}

void onSECRET9(SceneObject*, So_Addition*) {}

void onSECRET9KILLPLAYER(SceneObject*, So_Addition*) {}

void onSECRET9TALK(SceneObject*, So_Addition*) {}

void onSECRET10(SceneObject*, So_Addition*) {}

void onSECRET10CHECK(SceneObject*, So_Addition*) {}

void onSECRET11(SceneObject*, So_Addition*) {}

void onSECRET11TALK(SceneObject*, So_Addition*) {}

void onSECRET12(SceneObject*, So_Addition*) {}

void onSECRET13(SceneObject*, So_Addition*) {}

void onSECRET14(SceneObject*, So_Addition*) {}
