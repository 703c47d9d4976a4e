#include "chapters1to7/Chapter6Callbacks.h"

#include "chapters1to7/Chapter6Lurker.h"
#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "core/EngineRandom.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LightAdd.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cstring>
#include <string>

// Chapter 6: the talk scene, the ghost's two walks through the dark with the lurker behind the
// player, and the chapter's devices (the pushed body, the roller, the blinking lamps, the growls).
// The ghost's name is its state: each walk is a table of states, and arriving renames the ghost.

namespace {
// The growl clock: when the walk began or last growled (0: no growls).
int32_t& growlClock = levelState[0];
constexpr int kGrowlInterval = 400;

// The ghost's glow once a walk has begun.
constexpr float kWalkLightSize = 150.0f;
constexpr float kWalkLightGrey = 0.3f;

// Where the talk scene's ghost comes down to, which is also the first walk's first target.
constexpr float kDownX = -123.0f;
constexpr float kDownY = 50.0f;
constexpr float kDownStep = 3.5f;
constexpr float kBarrierStep = 300.5f;

// Where the first walk's end lets the ghost rest, and the second walk's first target.
constexpr float kSecondStartX = 6888.0f;
constexpr float kSecondStartY = -500.0f;
constexpr float kSecondStartStep = 0.7f;

enum class Arrival
{
    None,
    FirstWalkBegins,
    SecondWalkBegins,
    FirstWalkEnds,
    SecondWalkTalk,
};

// One state of the first walk: a fixed target.
struct FixedLeg
{
    const char* state;
    float x, y, step;
    bool dimsDarkl;
    Arrival arrival;
    const char* next;
};

constexpr FixedLeg kFirstWalk[] = {
    {"GHOST", -123, 50, 0.5f, false, Arrival::FirstWalkBegins, "GHOST1"},
    {"GHOST1", 694, 35, 1.5f, false, Arrival::None, "GHOST2"},
    {"GHOST2", 850, -80, 1.5f, false, Arrival::None, "GHOST3"},
    {"GHOST3", 1390, 140, 1.5f, false, Arrival::None, "GHOST4"},
    {"GHOST4", 1600, 94, 1.5f, false, Arrival::None, "GHOST5"},
    {"GHOST5", 1574, 300, 1.5f, false, Arrival::None, "GHOST6"},
    {"GHOST6", 1800, 300, 1.5f, false, Arrival::None, "GHOST7"},
    {"GHOST7", 1900, 90, 1.5f, false, Arrival::None, "GHOST8"},
    {"GHOST8", 1600, 94, 1.5f, false, Arrival::None, "GHOST9"},
    {"GHOST9", 1574, 300, 1.5f, false, Arrival::None, "GHOST10"},
    {"GHOST10", 1600, 200, 1.5f, false, Arrival::None, "GHOST11"},
    {"GHOST11", 1800, 200, 1.5f, false, Arrival::None, "GHOST11a"},
    {"GHOST11a", 1900, 94, 1.5f, false, Arrival::None, "GHOST12"},
    {"GHOST12", 2900, 0, 1.5f, false, Arrival::None, "GHOST13a"},
    {"GHOST13a", 3100, -50, 4.5f, false, Arrival::None, "GHOST13"},
    {"GHOST13", 3777, -800, 4.5f, false, Arrival::None, "GHOST14"},
    {"GHOST14", 3777, -850, 4.5f, false, Arrival::None, "GHOST15"},
    {"GHOST15", 4277, -800, 0.8f, false, Arrival::None, "GHOST16"},
    {"GHOST16", 3777, -600, 1.5f, false, Arrival::None, "GHOST17"},
    {"GHOST17", 3777, -850, 4.5f, false, Arrival::None, "GHOST18"},
    {"GHOST18", 4437, -850, 1.5f, false, Arrival::None, "GHOST19"},
    {"GHOST19", 4437, -800, 1.0f, true, Arrival::None, "GHOST20"},
    {"GHOST20", 4337, -800, 1.0f, true, Arrival::None, "GHOST21"},
    {"GHOST21", 4537, -800, 1.0f, false, Arrival::None, "GHOST22"},
    {"GHOST22", 5797, -800, 1.0f, false, Arrival::FirstWalkEnds, "GHOST23"},
};

// One state of the second walk: toward a waypoint object (none: the fixed start point).
struct WaypointLeg
{
    const char* state;
    const char* waypoint;
    float step;
    Arrival arrival;
    const char* next;
};

constexpr WaypointLeg kSecondWalk[] = {
    {"GHOST", nullptr, 0.7f, Arrival::SecondWalkBegins, "GHOST1"},
    {"GHOST1", "W1", 1.5f, Arrival::None, "GHOST2"},
    {"GHOST2", "W2", 1.5f, Arrival::None, "GHOST3"},
    {"GHOST3", "W3", 1.5f, Arrival::None, "GHOST4"},
    {"GHOST4", "W4", 1.5f, Arrival::None, "GHOST5"},
    {"GHOST5", "W5", 1.5f, Arrival::None, "GHOST6"},
    {"GHOST6", "W6", 1.5f, Arrival::None, "GHOST7"},
    {"GHOST7", "W7", 1.5f, Arrival::None, "GHOST8"},
    {"GHOST8", "W8", 1.5f, Arrival::None, "GHOST9"},
    // The ghost waits at W9 as GHOST100 until CH6CONTI renames it.
    {"GHOST9", "W9", 1.5f, Arrival::None, "GHOST100"},
    {"GHOST10", "W10", 1.5f, Arrival::None, "GHOST11"},
    {"GHOST11", "W11", 1.5f, Arrival::None, "GHOST11a"},
    {"GHOST11a", "W12", 1.5f, Arrival::None, "GHOST12"},
    {"GHOST12", "W13", 1.5f, Arrival::None, "GHOST13a"},
    {"GHOST13a", "W14", 1.5f, Arrival::None, "GHOST13"},
    {"GHOST13", "W15", 1.5f, Arrival::SecondWalkTalk, "GHOST14"},
    {"GHOST14", "W16", 1.5f, Arrival::None, "GHOST15"},
};

constexpr SpokenLine kScenePlayerFirst[] = {{0, 90}, {152, 180}, {0, 30}, {153, 180},
                                            {0, 30}, {154, 180}, {0, 90}, {155, 180}};
constexpr SpokenLine kSceneGhostFirst[] = {{0, 1030}, {156, 180}, {0, 60}, {157, 180}};
constexpr SpokenLine kScenePlayerSecond[] = {{0, 500}, {158, 180}};
constexpr SpokenLine kSceneGhostSecond[] = {{0, 300}, {159, 180}, {0, 60}, {160, 180}, {0, 60}, {161, 180}};
constexpr SpokenLine kFirstWalkEndGhost[] = {{162, 180}, {0, 60}, {163, 180}, {0, 60}, {164, 180}};
constexpr SpokenLine kSecondWalkEndGhost[] = {{165, 180}};
constexpr SpokenLine kSecondWalkEndPlayer[] = {{0, 140}, {166, 180}, {0, 60}, {167, 180}, {0, 60}, {168, 100}};

int tick()
{
    return PhysicsModule::getInstance()->stepCount;
}

// "growl0.wav" to "growl8.wav", one draw.
std::string drawGrowl()
{
    return "growl" + std::to_string(engineRandom() % 9) + ".wav";
}

void playGrowl()
{
    SoundManager::getInstance()->play(drawGrowl(), 128);
}

// The draw is taken even when the owner is too far away, or has no body, to be heard.
void playAtBody(SceneObject* owner, const std::string& sound)
{
    btRigidBody* body = bodyOf(owner);
    if (!body)
        return;
    const btVector3& at = body->getWorldTransform().getOrigin();
    SoundManager* sounds = SoundManager::getInstance();
    const int volume = sounds->volumeAt(at.x(), at.y(), at.z());
    if (volume > 0)
        sounds->play(sound, volume);
}

void setLatch(const char* name, bool latched)
{
    LockAdd* lock = firstLockOf(findNamed(name));
    if (!lock)
        return;
    if (latched)
        lock->lock();
    else
        lock->unlock();
}

// What both walks do at their first arrival: the grey glow, the lurker, the dark, the growl clock.
void beginWalk(LightAdd* light, const char* lurker, float lurkerX, float lurkerY)
{
    LightProperties glow = light->properties;
    glow.size = kWalkLightSize;
    glow.red = glow.green = glow.blue = kWalkLightGrey;
    light->setProperties(glow);
    spawnLurker(lurker, lurkerX, lurkerY);
}

void darkenAndStartGrowls()
{
    float* target = GraphicsModule::getInstance()->ambientTarget;
    target[0] = target[1] = target[2] = 0.0f;
    growlClock = tick();
}

void arrive(Arrival arrival, SceneObject* ghost, LightAdd* light, So_Addition* element)
{
    switch (arrival)
    {
    case Arrival::None:
        break;
    case Arrival::FirstWalkBegins:
        beginWalk(light, "ENE", 100, 100);
        setLatch("DAM", true);
        setLatch("DEAD", true);
        darkenAndStartGrowls();
        break;
    case Arrival::SecondWalkBegins:
        beginWalk(light, "ENE2", -10000, -10000);
        darkenAndStartGrowls();
        break;
    case Arrival::FirstWalkEnds:
        // This walk's own script goes, whatever else the ghost carries.
        removeScriptOf(ghost, element);
        setLatch("DEAD", false);
        ghost->addAddition(parseScript("CH6WALK2PREP"));
        queueLines(ghost->asPlayer(), kFirstWalkEndGhost);
        break;
    case Arrival::SecondWalkTalk:
        queueLines(ghost->asPlayer(), kSecondWalkEndGhost);
        queueLines(currentCharacter(), kSecondWalkEndPlayer);
        break;
    }
}

// The part both walks share before the ghost moves: its name and glow, the growls, the lurker.
// Null when the ghost lacks what a walk reads.
ObjectNameAdd* walkPrelude(SceneObject* ghost, LightAdd*& light, const char* lurker)
{
    ObjectNameAdd* name = nameOf(ghost);
    light = firstLightOf(ghost);
    if (!name || !light)
        return nullptr;
    if (growlClock != 0 && tick() > growlClock + kGrowlInterval)
    {
        playGrowl();
        growlClock = tick();
    }
    stepLurker(ghost, lurker);
    return name;
}

// Where a leg heads; false while its waypoint is missing, which holds the ghost where it is.
bool targetOf(const FixedLeg& leg, btVector3& target)
{
    if (leg.dimsDarkl)
        decreaseLights(findNamed("DARKL"));
    target = btVector3(leg.x, leg.y, 0);
    return true;
}

bool targetOf(const WaypointLeg& leg, btVector3& target)
{
    target = btVector3(kSecondStartX, kSecondStartY, 0);
    if (!leg.waypoint)
        return true;
    btRigidBody* waypoint = bodyOf(findNamed(leg.waypoint));
    if (!waypoint)
        return false;
    target = waypoint->getWorldTransform().getOrigin();
    return true;
}

// One step of a walk: the state that the ghost's name matches moves it, and arriving renames it.
template <typename Leg, size_t N>
void walkStep(SceneObject* ghost, So_Addition* element, const char* lurker, const Leg (&legs)[N])
{
    LightAdd* light = nullptr;
    ObjectNameAdd* name = walkPrelude(ghost, light, lurker);
    if (!name)
        return;
    const std::string state = name->getName();
    const Leg* leg = std::find_if(std::begin(legs), std::end(legs), [&](const Leg& l) { return state == l.state; });
    btVector3 target;
    if (leg == std::end(legs) || !targetOf(*leg, target))
        return;
    if (slideToward(ghost, target.x(), target.y(), leg->step))
    {
        name->setName(leg->next);
        arrive(leg->arrival, ghost, light, element);
    }
}

// Appends the walk's one-word script unless the ghost carries it already: a second copy would
// double its pace and outlive the walk.
void startWalk(const char* word)
{
    SceneObject* ghost = findNamed("GHOST");
    if (!ghost || !currentPlayerObject() || carriesWord(ghost, word))
        return;
    ghost->addAddition(parseScript(word));
}
} // namespace

void onCHAPTER6TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(6);
}

void onCH6PUTMOVE(SceneObject*, So_Addition*)
{
    startWalk("CH6WALK");
}

void onCH6PUTMOVE2(SceneObject*, So_Addition*)
{
    startWalk("CH6WALK2");
}

void onCH6CGHOST(SceneObject*, So_Addition*)
{
    SceneObject* ghost = createGhost();
    ghost->addAddition(new ObjectNameAdd("GHOST"));
    placeBody(ghost, btVector3(0, 0, 0));
    SceneManager::getInstance()->addObject(ghost);
}

void onCH6WALK(SceneObject* ghost, So_Addition* element)
{
    walkStep(ghost, element, "ENE", kFirstWalk);
}

void onCH6WALK2(SceneObject* ghost, So_Addition* element)
{
    walkStep(ghost, element, "ENE2", kSecondWalk);
}

void onCH6DOWN(SceneObject*, So_Addition*)
{
    startGlobalScript("CH6DOWNI");
}

void onCH6DOWNI(SceneObject*, So_Addition* element)
{
    SceneObject* ghost = findNamed("GHOST");
    SceneObject* barriers[] = {findNamed("TRI1"), findNamed("TRI2"), findNamed("TRI3")};
    const bool missing = !bodyOf(ghost) || std::any_of(std::begin(barriers), std::end(barriers),
                                                       [](SceneObject* o) { return !bodyOf(o); });
    if (missing)
    {
        PhysicsModule::getInstance()->removeScript(element);
        return;
    }
    slideToward(barriers[0], -153, 90, kBarrierStep);
    slideToward(barriers[1], -300, 90, kBarrierStep);
    slideToward(barriers[2], -3000, -1290, kBarrierStep);
    if (slideToward(ghost, kDownX, kDownY, kDownStep))
        PhysicsModule::getInstance()->removeScript(element);
}

void onCH6SCENE(SceneObject*, So_Addition*)
{
    SceneObject* ghost = findNamed("GHOST");
    Player* player = currentCharacter();
    if (!ghost || !currentPlayerObject())
        return;
    Player* ghostCharacter = ghost->asPlayer();
    queueLines(player, kScenePlayerFirst);
    queueLines(ghostCharacter, kSceneGhostFirst);
    queueLines(player, kScenePlayerSecond);
    queueLines(ghostCharacter, kSceneGhostSecond);
    startGlobalScript("LOCK LOCKMOVEMENT SOUND mystery.wav DELAY 2300 UNLOCKMOVEMENT CH6DOWN REMOVESCRIPT");
}

void onCH6WALK2PREP(SceneObject* ghost, So_Addition* element)
{
    if (!slideToward(ghost, kSecondStartX, kSecondStartY, kSecondStartStep))
        return;
    if (ObjectNameAdd* name = nameOf(ghost))
        name->setName("GHOST");
    removeScriptOf(ghost, element);
}

void onCH6CONTI(SceneObject*, So_Addition*)
{
    if (ObjectNameAdd* name = nameOf(findNamed("GHOST100")))
        name->setName("GHOST10");
}

// The devices.

void onCH6UP(SceneObject*, So_Addition*)
{
    btRigidBody* body = bodyOf(findNamed("STR"));
    if (!body)
        return;
    body->setDamping(0.5f, 0.5f);
    body->activate(true);
    body->applyCentralImpulse(btVector3(0, 1000, 0));
}

void onCH6LR(SceneObject* owner, So_Addition*)
{
    btRigidBody* pushed = bodyOf(findNamed("STR"));
    btRigidBody* steering = bodyOf(owner);
    if (!pushed || !steering)
        return;
    pushed->setDamping(0.8f, 0.8f);
    steering->setDamping(0.7f, 0.7f);
    const float spin = std::clamp(steering->getAngularVelocity().z(), -4.0f, 4.0f);
    pushed->activate(true);
    pushed->applyCentralImpulse(btVector3(spin, 0, 0));
}

void onCH6CREEP(SceneObject* owner, So_Addition*)
{
    if (tick() % kGrowlInterval != 0)
        return;
    const std::string growl = drawGrowl();
    playAtBody(owner, growl);
}

void onCH6KULTR(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->isTouching("KULW"))
        return;
    SceneObject* roller = findNamed("TOCZ");
    btRigidBody* body = bodyOf(roller);
    if (!body)
        return;
    if (body->getNumConstraintRefs() > 0)
        PhysicsModule::getInstance()->removeJoint(body->getConstraintRef(0));
    body->setDamping(0.45f, 0.45f);
    constexpr float kRollerMass = 100.0f;
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(kRollerMass, inertia);
    body->setMassProps(kRollerMass, inertia);
    body->updateInertiaTensor();
    body->activate(true);
    owner->clearAdditions();
}

void onCH6UNTOCZ(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->isTouching("TOCZ"))
        return;
    startGlobalScript("LOCK DELAY 100 CH6UNTOCZI REMOVESCRIPT");
    owner->clearAdditions();
}

void onCH6UNTOCZI(SceneObject*, So_Addition*)
{
    SceneObject* roller = findNamed("TOCZ");
    if (So_Addition* damage = roller ? roller->getAddition(DamageAdd::kType) : nullptr)
        roller->removeAddition(damage);
}

void onCH6UNTOCZE(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->isTouching("TOCZ"))
        return;
    btRigidBody* body = bodyOf(findNamed("TOCZ"));
    if (!body)
        return;
    body->setDamping(0, 0);
    owner->clearAdditions();
}

namespace {
// A lamp's rhythm: at these ticks of its period each of its lights goes on or off, crackling.
struct BlinkRow
{
    int tickInPeriod;
    int on;
};

constexpr BlinkRow kSteadyBlink[] = {{0, 1}, {200, 0}};
constexpr BlinkRow kNervousBlink[] = {{0, 0}, {70, 1}, {135, 0}, {170, 1}, {200, 0}, {350, 1}};

template <size_t N> void blink(SceneObject* lamp, int period, const BlinkRow (&rhythm)[N])
{
    if (!lamp)
        return;
    const int at = tick() % period;
    const BlinkRow* row =
        std::find_if(std::begin(rhythm), std::end(rhythm), [at](const BlinkRow& r) { return r.tickInPeriod == at; });
    if (row == std::end(rhythm))
        return;
    for (So_Addition* addition : lamp->additions)
    {
        if (addition->type != LightAdd::kType)
            continue;
        static_cast<LightAdd*>(addition)->on = row->on;
        // A lamp without a body is not heard, but its crackle's draw is taken all the same.
        if (bodyOf(lamp))
            playElectroSound(lamp);
        else
            engineRandom();
    }
}
} // namespace

void onCH6EDLIG(SceneObject* owner, So_Addition*)
{
    blink(owner, 400, kSteadyBlink);
}

void onCH6EDLIG2(SceneObject* owner, So_Addition*)
{
    blink(owner, 700, kNervousBlink);
}

void onCH6DELIG2(SceneObject*, So_Addition*)
{
    startGlobalScript("CH6DELIG2I");
}

void onCH6DELIG2I(SceneObject*, So_Addition*)
{
    decreaseLights(findNamed("ENDLIG"));
}

void onCH12DECREASELIGHT(SceneObject* owner, So_Addition*)
{
    decreaseLights(owner);
}
