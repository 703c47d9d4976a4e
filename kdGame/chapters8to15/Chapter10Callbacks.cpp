#include "chapters8to15/Chapter10Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "graphicsModule/LightAdd.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sound/SoundManager.h"

#include <cstdint>

// Chapter 10, played as an enemy: the rock fall that closes the way back, the shuttling lift, the
// three gates a fellow on the plate holds open, the flickering lamps, the talking persons and the
// white light that ends it. The chapter keeps no state: the lift's lives in its name, the lamps'
// in the step counter.

namespace {
constexpr float kLiftUp = 5.4f;
constexpr float kLiftDown = 2.7f;

// A lamp's cycle: lit from phase 0, dark from phase 160.
constexpr uint32_t kFlickPeriod = 280;
constexpr uint32_t kFlickOff = 160;

constexpr int kQuakeVolume = 64;
constexpr int kPersonLineSteps = 20000;
constexpr unsigned kPersonTextBase = 363;

// The marker's body origin; false for a missing or bodyless marker.
bool markerAt(const char* name, btVector3& at)
{
    SceneObject* marker = findNamed(name);
    if (!bodyOf(marker))
        return false;
    at = bodyOrigin(marker);
    return true;
}

struct Gate
{
    const char* open;
    const char* closed;
    float step;
};

constexpr Gate kGates[] = {
    {"A2A", "A2B", 7.4f},
    {"A3A", "A3B", 7.4f},
    {"A4A", "A4B", 2.4f},
};

// Each step the gate heads for the marker the plate picks; at its marker it simply rests.
void moveGate(SceneObject* gate, const Gate& rule)
{
    btVector3 open;
    btVector3 closed;
    SceneObject* plate = findNamed("SWITCH");
    if (!bodyOf(gate) || !bodyOf(plate) || !markerAt(rule.open, open) || !markerAt(rule.closed, closed))
        return;
    const btVector3& to = plate->hasContact() ? open : closed;
    slideToward(gate, to.x(), to.y(), rule.step);
}

void sayPersonLine(Player* person, unsigned n)
{
    // A timer below zero: no line shown and none queued.
    if (person && person->textTimer < 0)
        person->talk(getText(kPersonTextBase + n), kPersonLineSteps);
}
} // namespace

void onCHAPTER10TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(10);
}

void onCH10SKALY(SceneObject*, So_Addition*)
{
    SceneObject* rocks = findNamed("SKALY");
    if (!bodyOf(rocks))
        return;
    // A removal that takes nothing away would loop for ever.
    for (int left = jointCount(rocks); left > 0;)
    {
        removeFirstJoint(rocks);
        const int now = jointCount(rocks);
        if (now >= left)
            break;
        left = now;
    }
    startGlobalScript("LOCK SOUND anxiety1.wav SOUND pebbl1.wav DELAY 30 SOUND pebbl2.wav DELAY 10 SOUND pebbl4.wav "
                      "REMOVESCRIPT");
}

void onCH10A1(SceneObject* owner, So_Addition*)
{
    btVector3 top;
    btVector3 bottom;
    ObjectNameAdd* name = nameOf(owner);
    if (!name || !bodyOf(owner) || !markerAt("A1A", top) || !markerAt("A1B", bottom))
        return;
    if (name->objectName() == "A1GORA")
    {
        if (slideToward(owner, top.x(), top.y(), kLiftUp))
            name->setName("A1DOL");
    }
    else if (slideToward(owner, bottom.x(), bottom.y(), kLiftDown))
        name->setName("A1GORA");
}

void onCH10WROTA(SceneObject* owner, So_Addition*)
{
    moveGate(owner, kGates[0]);
}

void onCH10WROTA1(SceneObject* owner, So_Addition*)
{
    moveGate(owner, kGates[1]);
}

void onCH10WROTA2(SceneObject* owner, So_Addition*)
{
    moveGate(owner, kGates[2]);
}

void onCH10FLICK(SceneObject* owner, So_Addition*)
{
    if (!owner || !physicsModule)
        return;
    const auto steps = static_cast<uint32_t>(physicsModule->stepCount);
    for (So_Addition* addition : owner->additions)
    {
        auto* light = dynamic_cast<LightAdd*>(addition);
        // The offset is the owner's serial, fixed by the light's first update; until then the
        // light lights itself.
        if (!light || light->identity == 0)
            continue;
        const uint32_t phase = (steps + light->identity) % kFlickPeriod;
        if (phase == 0)
        {
            light->on = 1;
            playElectroSound(owner);
        }
        else if (phase == kFlickOff)
        {
            playElectroSound(owner);
            light->on = 0;
        }
    }
}

void onCH10CHECKDEATH(SceneObject*, So_Addition* element)
{
    if (currentPlayerObject())
        return;
    startGlobalScript("LOCK CH10END REMOVESCRIPT");
    endGlobalScript(element);
}

void onCH10DZ(SceneObject* owner, So_Addition*)
{
    if (!owner)
        return;
    // ELI's lights act even when it has no body.
    if (SceneObject* eli = findNamed("ELI"))
    {
        for (So_Addition* addition : eli->additions)
            if (auto* light = dynamic_cast<LightAdd*>(addition))
            {
                light->on = 1;
                LightProperties white = light->properties;
                white.red = white.green = white.blue = 1.0f;
                light->setProperties(white);
            }
        playElectroSound(owner);
    }
    SoundManager::getInstance()->play("quake.wav", kQuakeVolume);
    // The usual death check rests: the player's end in the light ends the chapter instead.
    inGame = false;
    startGlobalScript("CH10CHECKDEATH");
}

void onCH10PERSON1(Player* person, So_Addition*)
{
    sayPersonLine(person, 1);
}

void onCH10PERSON2(Player* person, So_Addition*)
{
    sayPersonLine(person, 2);
}

void onCH10PERSON3(Player* person, So_Addition*)
{
    sayPersonLine(person, 3);
}

void onCH10PERSON4(Player* person, So_Addition*)
{
    sayPersonLine(person, 4);
}

void onCH10PERSON5(Player* person, So_Addition*)
{
    sayPersonLine(person, 5);
}

void onCH10PERSON6(Player* person, So_Addition*)
{
    sayPersonLine(person, 6);
}

void onCH10PERSON7(Player* person, So_Addition*)
{
    sayPersonLine(person, 7);
}

void onCH10PERSON8(Player* person, So_Addition*)
{
    sayPersonLine(person, 8);
}

void onCH10PERSON9(Player* person, So_Addition*)
{
    sayPersonLine(person, 9);
}

void onCH10PERSON10(Player* person, So_Addition*)
{
    sayPersonLine(person, 10);
}

void onCH10PERSON11(Player* person, So_Addition*)
{
    sayPersonLine(person, 11);
}

void onCH10PERSON12(Player* person, So_Addition*)
{
    sayPersonLine(person, 12);
}

void onCH10PERSON13(Player* person, So_Addition*)
{
    sayPersonLine(person, 13);
}
