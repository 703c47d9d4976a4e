#include "chapters8to15/Chapter15Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "core/Language.h"
#include "flow/ProgressBits.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/TextureManager.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sound/SoundManager.h"

#include <string>

// Chapter 15: tips on the way through the dark, two sliding gates, and the final check, which
// lights a marker for each secret of chapters 1 to 14 and then lets the player on (with at least
// 14 secrets found) or drops them through the trapdoor.

namespace {
// The check's step: 0 to 13 the next marker to light, 14 the verdict is due, 15 the check is over.
int32_t& checkStep = levelState[0];
constexpr int kMarkers = 14;
constexpr int kVerdictDue = kMarkers;
constexpr int kCheckOver = kMarkers + 1;
constexpr int kSecretsToPass = 14;

int textureId(const char* name)
{
    return TextureManager::getInstance()->getTextureId(name);
}

// Built at the origin, then put on the target's body when there is one.
void addAt(SceneObject* object, const char* target)
{
    if (SceneObject* where = findNamed(target); bodyOf(where))
        placeBody(object, bodyOrigin(where));
    SceneManager::getInstance()->addObject(object);
}

void addOldCharacter()
{
    const ObjectDesc desc(true, 1, 1, 1, 0, 1, textureId("oldchar.tga"), 1.6f, 1, 1, 1, 1);
    const ObjectParts parts = makeBoxObject(desc, 0, 0, 15, 15);
    auto* old = new Player(parts.physics, parts.graphics, SceneObject::kKindPlayer);
    old->addAddition(new ObjectNameAdd("OLDCHAR"));
    addAt(old, "CHARDEST");
}

void addLogo()
{
    const ObjectDesc desc(true, 1, 1, 0, 0, 1, textureId("umbrane.tga"), 1.999f, 1, 1, 1, 1);
    const ObjectParts parts = makeBoxObject(desc, 0, 0, 200, 50);
    auto* logo = new SceneObject(parts.physics, parts.graphics, SceneObject::kKindPlain);
    // Its own colours: the dark of the chapter must not dim the title.
    if (auto* drawn = dynamic_cast<GraphicsObjecte*>(parts.graphics))
        drawn->unlit = true;
    addAt(logo, "LOGODEST");
}

// Marker S(step + 1) turns green for a found secret, red for a missed one, with its kick. A marker
// or light that is missing is passed over all the same, so the verdict always comes.
void lightMarker(int step, const ProgressBits& found)
{
    const bool isFound = found.test(step);
    SceneObject* marker = findNamed("S" + std::to_string(step + 1));
    if (auto* light = marker ? dynamic_cast<LightAdd*>(marker->getAddition(LightAdd::kType)) : nullptr)
    {
        light->properties.red = isFound ? 0.0f : 1.0f;
        light->properties.green = isFound ? 1.0f : 0.0f;
        light->properties.blue = 0.0f;
    }
    startGlobalScript(isFound ? "LOCK SOUND kick1.wav REMOVESCRIPT" : "LOCK SOUND kick2.wav REMOVESCRIPT");
}

void passCheck()
{
    addOldCharacter();
    addLogo();
    startGlobalScript("CH15BRAMA");
    // Runs after this call's own freeze, in the same step, so the player ends free.
    startGlobalScript("LOCK UNLOCKMOVEMENT SECRET15 REMOVESCRIPT");
}

// The trapdoor drops; the controls come back 100 steps later whether it could drop or not.
void failCheck()
{
    SceneObject* trapdoor = findNamed("ZAPAD");
    if (jointCount(trapdoor) > 0)
    {
        removeFirstJoint(trapdoor);
        startGlobalScript("LOCK SOUND clunk1.wav DELAY 100 UNLOCKMOVEMENT REMOVESCRIPT");
    }
    else
        startGlobalScript("LOCK DELAY 100 UNLOCKMOVEMENT REMOVESCRIPT");
}

// A gate's leg: it slides toward its target each step and, on arrival, may start the next leg.
struct GateLeg
{
    const char* gate;
    const char* target;
    float step;
    const char* next; // null: none
};

// CH15BRAMA, CH15BRAMA1, CH15BRAMA2.
constexpr GateLeg kGateLegs[] = {
    {"BRAMA", "BRAMADEST", 2.2f, nullptr},
    {"BRAMA1", "BRAMADEST1", 5.2f, "CH15BRAMA2"},
    {"BRAMA1", "BRAMADEST2", 1.2f, nullptr},
};

void moveGate(const GateLeg& leg, So_Addition* element)
{
    SceneObject* target = findNamed(leg.target);
    if (!bodyOf(target))
    {
        endGlobalScript(element);
        return;
    }
    const btVector3 to = bodyOrigin(target);
    if (slideNamed(element, leg.gate, to.x(), to.y(), leg.step) && leg.next)
        startGlobalScript(leg.next);
}

// The tips on the way: language text 169 and a second one, or a single text.
struct WayTip
{
    unsigned first;
    unsigned second; // 0: none
};

// CH15TE1 to CH15TE5.
constexpr WayTip kWayTips[] = {{378, 0}, {169, 171}, {169, 173}, {169, 181}, {169, 172}};

void showWayTip(int n)
{
    const WayTip& tip = kWayTips[n - 1];
    if (SoundManager::exists())
        SoundManager::getInstance()->play("minibell.wav", 128);
    std::string text = getText(tip.first);
    if (tip.second)
        text += " " + getText(tip.second);
    showTopTip(text);
}
} // namespace

void onCHAPTER15TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(15);
}

void onCH15CHECKSECRET(SceneObject*, So_Addition*)
{
    startGlobalScript("DELAY 60 CH15CHECKSECRETS");
}

void onCH15CHECKSECRETS(SceneObject*, So_Addition* element)
{
    // A second check script finds the check over: it ends without freezing the freed player.
    if (checkStep >= kCheckOver)
    {
        endGlobalScript(element);
        return;
    }
    startGlobalScript("LOCK LOCKMOVEMENT REMOVESCRIPT");
    const ProgressBits found = ProgressBits::fromConfig("SECRETS");
    if (checkStep < kVerdictDue)
    {
        lightMarker(checkStep, found);
        ++checkStep;
        return;
    }
    checkStep = kCheckOver;
    if (found.count() >= kSecretsToPass)
        passCheck();
    else
        failCheck();
    endGlobalScript(element);
}

void onCH15BRAMA1I(SceneObject*, So_Addition*)
{
    startGlobalScript("CH15BRAMA1");
}

void onCH15BRAMA(SceneObject*, So_Addition* element) { moveGate(kGateLegs[0], element); }
void onCH15BRAMA1(SceneObject*, So_Addition* element) { moveGate(kGateLegs[1], element); }
void onCH15BRAMA2(SceneObject*, So_Addition* element) { moveGate(kGateLegs[2], element); }

void onCH15TE1(SceneObject*, So_Addition*) { showWayTip(1); }

void onCH15TE2(SceneObject*, So_Addition*)
{
    showWayTip(2);
    startGlobalScript("LOCK DELAY 150 SECRET15TALK REMOVESCRIPT");
}

void onCH15TE3(SceneObject*, So_Addition*) { showWayTip(3); }
void onCH15TE4(SceneObject*, So_Addition*) { showWayTip(4); }
void onCH15TE5(SceneObject*, So_Addition*) { showWayTip(5); }
