/*
 * Runs the events of chapter 2: a platform moved in two stages, a colour match with a reward or an
 * ambush, three pickups with tips, two linked weights and a second enemy wave. Many callbacks only
 * start a global script, whose words lead back into other callbacks here, so a word renamed in a
 * string breaks the chain. Level objects are looked up by name each time, and state between steps
 * lives in the scene and the running scripts.
 */
#include "chapters1to7/Chapter2Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/LightAdd.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneObject.h"
#include "sound/SoundManager.h"

#include <string>

namespace {
constexpr float kPlatformStop1[2] = {2779, -1177};
constexpr float kPlatformStop2[2] = {2672, -809};
constexpr float kPlatformStep1 = 2.5f;
constexpr float kPlatformStep2 = 0.6f;
constexpr int kQuakeVolume = 40;

struct SpawnPoint
{
    float x;
    float y;
};

// The punishment of a wrong answer: fast enemies whose one bite is more than full health.
const SpawnPoint kPunishment[] = {{2779, -1197}, {2679, -1217}, {2879, -1257}, {2679, -1197}, {2479, -1397}};
constexpr float kPunishmentSpeed = 500;
constexpr float kPunishmentPush = 12;
constexpr float kPunishmentBite = 101;

const SpawnPoint kSecondWave[] = {{8200, 150}, {8190, 160}, {8220, 155}, {8200, 130}, {8150, 150}};
constexpr float kSecondWaveSpeed = 220;

// The tip sequence of a pickup: the world stops white behind the tip until a key (or 10000 steps).
std::string tipSequence(int tip, const char* remarkWord)
{
    // LOCKSIM must be paired with the later UNLOCKSIM, or the simulation stays stopped.
    // FADEALLTONORMAL clears just the full-screen overlay, so the scene stays white behind the tip
    // until FADENORMAL clears both. The remark word comes after UNLOCKSIM.
    return "LOCK LOCKSIM FADEALLTOWHITE FADESCENETOWHITE SOUND whisp.wav DELAY 100 TIP " + std::to_string(tip) +
           " FADEALLTONORMAL DELAY 100 DELAYORKEY 10000 TIP -1 FADENORMAL DELAY 100 UNLOCKSIM DELAY 50 " + remarkWord +
           " REMOVESCRIPT";
}

void spendPickup(const char* name, int tip, const char* remarkWord)
{
    SceneObject* pickup = findNamed(name);
    // Without the pickup no script starts, so the simulation is not locked and no tip appears.
    if (!pickup)
        return;
    startGlobalScript(tipSequence(tip, remarkWord));
    // The tip sequence is a separate global script, so emptying the pickup does not cut it short.
    pickup->clearAdditions();
}

// Whichever weight falls first, both triggers latch, so only one ever drops.
std::string dropWeightScript(const std::string& weight, const std::string& other)
{
    // For LIA1 with LIA2 this gives REMOVEJOINTAT LIA1, then SETLOCK LIA2T and SETLOCK LIA1T.
    return "LOCK SOUND clunk2.wav REMOVEJOINTAT " + weight + " SETLOCK " + other + "T SETLOCK " + weight +
           "T REMOVESCRIPT";
}
} // namespace

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER2TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(2);
}

void onCH2MOVE1(SceneObject*, So_Addition*)
{
    startGlobalScript("CH2MOVE1INT");
    // The sound is stopped by name in onCH2MOVE2INT, when the second stage finishes.
    if (SoundManager::exists())
        SoundManager::getInstance()->play("quake.wav", kQuakeVolume);
}

void onCH2MOVE1INT(SceneObject*, So_Addition* element)
{
    slideNamed(element, "MOVE", kPlatformStop1[0], kPlatformStop1[1], kPlatformStep1);
}

void onCH2MOVE2(SceneObject*, So_Addition*)
{
    startGlobalScript("CH2MOVE2INT");
}

void onCH2MOVE2INT(SceneObject*, So_Addition* element)
{
    // The quake sound is left alone until slideNamed reports true.
    if (slideNamed(element, "MOVE", kPlatformStop2[0], kPlatformStop2[1], kPlatformStep2) && SoundManager::exists())
        SoundManager::getInstance()->stop("quake.wav");
}

void onCH2SPAWNMONSTERS(SceneObject*, So_Addition*)
{
    startGlobalScript("SOUND stomp1.wav AMBIENT 0.1 REMOVESCRIPT");
    SceneObject* disarmed[] = {findNamed("REDC"), findNamed("YELLOWC"), findNamed("YELLOW"), findNamed("RED"),
                               findNamed("LIG")};
    bool allThere = true;
    for (SceneObject* object : disarmed)
        allThere = allThere && object;
    // All five are cleared or none: a single missing object leaves the others as they are. The
    // light change and the enemies below do not depend on it.
    if (allThere)
        for (SceneObject* object : disarmed)
            object->clearAdditions();
    // Only the properties change: a flickering light picks the red up at its next update.
    if (SceneObject* mainLight = findNamed("MAINL"))
        if (auto* light = static_cast<LightAdd*>(mainLight->getAddition(LightAdd::kType)))
        {
            light->properties.red = 1;
            light->properties.green = 0;
            light->properties.blue = 0;
        }
    for (const SpawnPoint& point : kPunishment)
    {
        EvilPlayer* enemy = spawnEnemy(point.x, point.y);
        enemy->statistics.pushStrength = kPunishmentPush;
        enemy->statistics.speed = kPunishmentSpeed;
        enemy->statistics.attackDamage = kPunishmentBite;
    }
}

void onCH2COLORS(SceneObject*, So_Addition*)
{
    SceneObject* red = findNamed("REDC");
    SceneObject* yellow = findNamed("YELLOWC");
    if (!red || !yellow)
        return;
    // Both pairs must match for the reward, while one crossed pair is enough for the punishment.
    // With REDC on RED and YELLOWC touching neither, nothing happens yet.
    if (red->isTouching("RED") && yellow->isTouching("YELLOW"))
    {
        // Starts the second stage directly, without going through onCH2MOVE2.
        startGlobalScript("CH2MOVE2INT");
        startGlobalScript("SETLOCK YELLOWC SOUND mystery.wav REMOVESCRIPT");
        return;
    }
    if (red->isTouching("YELLOW") || yellow->isTouching("RED"))
    {
        sayLines({{83, 60}});
        // Ambient light drops to 0 for the delay of 70, until CH2SPAWNMONSTERS starts a script
        // that sets it to 0.1.
        startGlobalScript("LOCK SETLOCK YELLOWC SOUND anxiety2.wav AMBIENT 0 DELAY 70 CH2SPAWNMONSTERS REMOVESCRIPT");
    }
}

void onCH2TH1SUPRE(SceneObject*, So_Addition*)
{
    sayLines({{80, 180}, {0, 30}, {81, 180}});
}

void onCH2TH1SUP(SceneObject*, So_Addition*)
{
    spendPickup("TH1", 77, "CH2TH1SUPRE");
}

void onCH2TH1(SceneObject*, So_Addition*)
{
    // Going through a global script means the pickup's additions are cleared from there, not from
    // the script that fired this word.
    startGlobalScript("LOCK CH2TH1SUP REMOVESCRIPT");
}

void onCH2TH2SUP(SceneObject*, So_Addition*)
{
    spendPickup("TH2", 78, "CH2TH2SUPRE");
}

void onCH2TH2SUPRE(SceneObject*, So_Addition*)
{
    sayLines({{82, 180}});
}

void onCH2TH2(SceneObject*, So_Addition*)
{
    startGlobalScript("LOCK CH2TH2SUP REMOVESCRIPT");
}

void onCH2TH3SUPRE(SceneObject*, So_Addition*)
{
    sayLines({{84, 180}});
}

void onCH2TH3SUP(SceneObject*, So_Addition*)
{
    spendPickup("TH3", 79, "CH2TH3SUPRE");
}

void onCH2TH3(SceneObject*, So_Addition*)
{
    startGlobalScript("LOCK CH2TH3SUP REMOVESCRIPT");
}

void onCH2LIA1(SceneObject*, So_Addition*)
{
    startGlobalScript(dropWeightScript("LIA1", "LIA2"));
}

void onCH2LIA2(SceneObject*, So_Addition*)
{
    startGlobalScript(dropWeightScript("LIA2", "LIA1"));
}

void onCH2SPAWNMONSTERS2(SceneObject*, So_Addition*)
{
    startGlobalScript("SOUND anxiety2.wav SOUND stomp1.wav REMOVESCRIPT");
    // Speed alone is overridden, so push strength and bite stay as spawnEnemy leaves them, unlike
    // in the first wave.
    for (const SpawnPoint& point : kSecondWave)
        spawnEnemy(point.x, point.y)->statistics.speed = kSecondWaveSpeed;
}
