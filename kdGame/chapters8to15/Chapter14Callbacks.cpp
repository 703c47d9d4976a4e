#include "chapters8to15/Chapter14Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <vector>

// Chapter 14, the siege: packs of enemies at the map's markers, the switch that kills the electric
// bar, the two devices shut down, the player's remarks and the finale in which the door's halves
// join and the light fades out. No word keeps state; every wait is a script's.

namespace {
// The slowed packs.
constexpr float kSlowPackSpeed = 200.0f;

// A row of enemies from the marker, each `spacing` further right, the marker read again for every
// one. A patrol point, when given, is each enemy's only waypoint. A missing marker makes none.
void enemyRow(const char* markerName, int count, float spacing, float speed = 0,
              const std::vector<btVector3>& patrol = {})
{
    for (int i = 0; i < count; ++i)
    {
        SceneObject* marker = findNamed(markerName);
        if (!bodyOf(marker))
            return;
        EvilPlayer* enemy = spawnSettledEnemy(bodyOrigin(marker) + btVector3(spacing * i, 0, 0), speed);
        if (!patrol.empty())
            enemy->setWaypoints(patrol);
    }
}

// Takes every addition but the particle emitters off the named object (its scripts and name
// among them, so it is found no more) and stops its first emitter. The object may be running
// its own trigger: the scene object keeps removed additions alive until its update ends.
void shutDown(const char* name)
{
    SceneObject* device = findNamed(name);
    if (!device)
        return;
    const std::vector<So_Addition*> before = device->additions;
    for (So_Addition* addition : before)
    {
        const bool stillThere =
            std::find(device->additions.begin(), device->additions.end(), addition) != device->additions.end();
        if (addition->type != ParticleEmiter::kType && stillThere)
            device->removeAddition(addition);
    }
    if (auto* emitter = firstEmitterOf(device))
        emitter->properties.rate = 0;
}

constexpr SpokenLine kMusicLines[] = {{0, 100}, {322, 200}, {0, 100}, {323, 200}};
constexpr SpokenLine kDevicesLine[] = {{324, 200}};
constexpr SpokenLine kFinaleLines[] = {{0, 200},   {325, 100}, {0, 100},   {326, 230}, {0, 50},
                                       {327, 200}, {0, 150},   {328, 200}, {0, 100},   {329, 200},
                                       {0, 180},   {330, 200}, {0, 100},   {331, 200}};

// The finale's fade: the light steps down while the lines are said, and the dark ends the chapter.
constexpr const char* kFinaleScript = "LOCK SOUND kick1.wav SOUND anxiety10.wav DELAY 1360 AMBIENT 0.09 DELAY 120 "
                                      "AMBIENT 0.08 DELAY 120 AMBIENT 0.07 DELAY 120 AMBIENT 0.05 DELAY 120 "
                                      "AMBIENT 0.03 DELAY 120 AMBIENT 0 DELAY 300 CH14END REMOVESCRIPT";
} // namespace

void onCHAPTER14TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(14);
}

void onCH14SPAWN2(SceneObject*, So_Addition*)
{
    enemyRow("POTDEST", 6, 20, kSlowPackSpeed);
    startGlobalScript("LOCK SOUND kick2.wav SOUND anxiety11.wav REMOVESCRIPT");
}

void onCH14DZK(SceneObject*, So_Addition*)
{
    startGlobalScript("LOCK SOUND switch.wav SOUND electroend.wav REMOVESCRIPT");
    if (SceneObject* bar = findNamed("BAR"))
        SceneManager::getInstance()->deleteLater(bar);
}

void onCH14SPAWN(SceneObject*, So_Addition*)
{
    enemyRow("SPAWN1", 6, 10, kSlowPackSpeed);
    startGlobalScript("LOCK SOUND kick2.wav SOUND anxiety12.wav REMOVESCRIPT");
}

void onCH14DZIW3(SceneObject*, So_Addition*)
{
    // Without both halves there is nothing to join; the fade and the lines still end the chapter.
    btRigidBody* first = bodyOf(findNamed("KOK1"));
    btRigidBody* second = bodyOf(findNamed("KOK2"));
    if (first && second && first != second && physicsModule)
        physicsModule->addJoint(
            new myGeneric6DofSpringConstraint(*first, *second, btTransform::getIdentity(), btTransform::getIdentity()));
    startGlobalScript(kFinaleScript);
    sayLines(kFinaleLines);
}

void onCH14DZIW(SceneObject*, So_Addition*)
{
    sayLines(kDevicesLine);
}

void onCH14DZIW1(SceneObject*, So_Addition*)
{
    shutDown("DZIW1");
    startGlobalScript("LOCK SOUND kick1.wav REMOVESCRIPT");
}

void onCH14MUZ(SceneObject*, So_Addition*)
{
    sayLines(kMusicLines);
    startGlobalScript("LOCK SOUND anxiety7.wav REMOVESCRIPT");
}

void onCH14DZIW2(SceneObject*, So_Addition*)
{
    shutDown("DZIW2");
    SceneObject* patrolPoint = findNamed("ENDSP");
    if (bodyOf(findNamed("ENDSP1")) && bodyOf(patrolPoint))
    {
        // The patrol point is taken now: moving ENDSP later leaves the pack's waypoint where it was.
        const btVector3 at = bodyOrigin(patrolPoint);
        enemyRow("ENDSP1", 4, 10, 0, {btVector3(at.x(), at.y(), 0)});
        enemyRow("ENDSP", 2, 10);
    }
    startGlobalScript("LOCK SOUND kick1.wav SOUND anxiety5.wav REMOVESCRIPT");
}

void onCH14SS(SceneObject*, So_Addition*)
{
    enemyRow("SS", 4, 10);
}
