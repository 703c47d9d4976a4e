#include "chapters1to7/Chapter5Callbacks.h"

#include "chapters1to7/LevelToolkit.h"

#include "graphicsModule/GraphicsObject.h"
#include "sceneManager/SceneObject.h"

namespace {
// Per call: gone in about a minute of steps.
constexpr float kInvisibleStep = 0.0166f;
} // namespace

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER5TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(5);
}

void onCH5RUR(SceneObject*, So_Addition*) {}

void onCH5WODA(SceneObject*, So_Addition*) {}

void onCH5SPADI(SceneObject*, So_Addition*) {}

void onCH5SPAD(SceneObject*, So_Addition*) {}

void onCH5ANGAS(SceneObject*, So_Addition*) {}

void onCH5DELENEMIES(SceneObject*, So_Addition*) {}

void onMAKEINVISIBLE(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->graphics)
        return;
    float r, g, b, a;
    owner->graphics->getColor(r, g, b, a);
    owner->graphics->setColor(r, g, b, a - kInvisibleStep);
}

void onCH5SC(SceneObject*, So_Addition*) {}

void onCH5SC1(SceneObject*, So_Addition*) {}

void onCH5SC2(SceneObject*, So_Addition*) {}

void onCH5SC3(SceneObject*, So_Addition*) {}

void onCH5THSUP(SceneObject*, So_Addition*) {}

void onCH5TH(SceneObject*, So_Addition*) {}
