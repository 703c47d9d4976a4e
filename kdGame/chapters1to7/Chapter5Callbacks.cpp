#include "chapters1to7/Chapter5Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DamageCallAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <functional>

namespace {
// Per call: gone in about a minute of steps.
constexpr float kInvisibleStep = 0.0166f;

constexpr float kMotorSpeed = 5.0f;
constexpr float kMotorForce = 10000.0f;
constexpr float kWaterX = 4192.0f;
constexpr float kWaterLow = -226.0f;
constexpr float kWaterHigh = 173.0f;
constexpr float kWaterStep = 0.5f;
// Beyond this x the player is past the machine, and it runs as if set right.
constexpr float kPastMachineX = 4000.0f;
constexpr float kSecondSpoutTilt = -0.5f;
constexpr float kThirdSpoutTilt = -1.0f;
constexpr float kSlideStep = 0.2f;
// More than hands carry.
constexpr float kWeldedPieceMass = Hands::kMaxLoad + 1.0f;

const SpokenLine kWeldHolds[] = {{0, 30}, {146, 180}};
const SpokenLine kGasGone[] = {{136, 180}, {0, 30}, {137, 180}, {0, 30}, {138, 180}};

// The five streams in the order of the machine's table; a stage says which of them run.
const char* const kStreams[5] = {"TRYSK1", "TRYSK2", "SIK1", "SIK2", "SIK3"};
enum StreamBit : unsigned
{
    kTrysk1 = 1,
    kTrysk2 = 2,
    kSik1 = 4,
    kSik2 = 8,
    kSik3 = 16,
};

// A scare: where its enemy comes out and what the player says then.
struct Scare
{
    const char* marker;
    std::vector<SpokenLine> lines;
};
const Scare kScares[] = {
    {"SCARY", {{139, 170}, {0, 30}, {140, 180}}},
    {"SCARY1", {{0, 100}, {141, 170}, {0, 30}, {144, 180}}},
    {"SCARY2", {{0, 100}, {142, 180}, {0, 30}, {148, 180}, {0, 30}, {150, 180}}},
    {"SCARY3", {{0, 90}, {143, 180}, {0, 30}, {145, 180}}},
};

// The first joint of the object's body when it is a 6-DOF one; another type is no joint here.
btGeneric6DofConstraint* first6Dof(const SceneObject* object)
{
    if (!object || !object->physics || object->physics->body->getNumConstraintRefs() == 0)
        return nullptr;
    btTypedConstraint* joint = object->physics->body->getConstraintRef(0);
    const int type = joint->getConstraintType();
    if (type != D6_CONSTRAINT_TYPE && type != D6_SPRING_CONSTRAINT_TYPE)
        return nullptr;
    return static_cast<btGeneric6DofConstraint*>(joint);
}

void setEmission(ParticleEmiter& emitter, float rate)
{
    ParticleProperties properties = emitter.properties;
    properties.rate = rate;
    emitter.setProperties(properties);
}

void waterOn(SceneObject* object)
{
    auto* emitter = dynamic_cast<ParticleEmiter*>(object->getAddition(ParticleEmiter::kType));
    if (!emitter)
        return;
    setEmission(*emitter, 1);
    if (!object->getAddition(SoundSourceAdd::kType))
        object->addAddition(parseScript("SOUNDSOURCE waterfall.wav"));
}

void waterOff(SceneObject* object)
{
    auto* emitter = dynamic_cast<ParticleEmiter*>(object->getAddition(ParticleEmiter::kType));
    if (!emitter)
        return;
    setEmission(*emitter, 0);
    if (So_Addition* sound = object->getAddition(SoundSourceAdd::kType))
        object->removeAddition(sound);
}

void switchLamps(int on)
{
    SceneObject* first = findNamed("LIGM1");
    SceneObject* second = findNamed("LIGM2");
    if (!first || !second)
        return;
    for (SceneObject* lamp : {first, second})
        for (So_Addition* addition : lamp->additions)
            if (addition->type == LightAdd::kType)
                if (auto* light = dynamic_cast<LightAdd*>(addition))
                    light->on = on;
}

void machineMotorOn(SceneObject* wheel)
{
    if (btGeneric6DofConstraint* joint = first6Dof(wheel))
    {
        btRotationalLimitMotor* motor = joint->getRotationalLimitMotor(2);
        motor->m_targetVelocity = kMotorSpeed;
        motor->m_enableMotor = true;
        motor->m_maxMotorForce = kMotorForce;
        wheel->physics->body->activate(true);
    }
    switchLamps(1);
}

void machineMotorOff(SceneObject* wheel)
{
    if (btGeneric6DofConstraint* joint = first6Dof(wheel))
        joint->getRotationalLimitMotor(2)->m_enableMotor = false;
    switchLamps(0);
}

float yawOf(const SceneObject* object)
{
    const btMatrix3x3& basis = object->physics->body->getWorldTransform().getBasis();
    return std::atan2(basis[1][0], basis[0][0]);
}

bool touchesAny(const SceneObject& object, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (object.isTouching(name))
            return true;
    return false;
}

void setNoContactResponse(SceneObject* object, bool set)
{
    btRigidBody* body = object->physics->body;
    int flags = body->getCollisionFlags();
    body->setCollisionFlags(set ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Holds the pipe piece in the pipe, origin on origin, turning with it. The pipe stays solid all
// the while (the joint alone keeps the two from colliding): one who walks on as the piece goes in
// must not end up inside the pipe's box, to be held there once it is solid again. The piece is
// made too heavy to carry: a hand still reaching for it would take it again through the pipe's
// skin, and, it being fixed to the pipe, hold the player fast.
void weld(SceneObject* pipe, SceneObject* piece)
{
    auto* joint = new myGeneric6DofSpringConstraint(*pipe->physics->body, *piece->physics->body,
                                                    btTransform::getIdentity(), btTransform::getIdentity());
    joint->setAngularLowerLimit(btVector3(0, 0, 0));
    joint->setAngularUpperLimit(btVector3(0, 0, 0));
    dropHeld();
    setBodyMass(piece, kWeldedPieceMass);
    physicsModule->addJoint(joint);
    startGlobalScript("LOCK DELAY 60 CH5RUR SAVEGAME REMOVESCRIPT");
}

void scare(const Scare& scare)
{
    SceneObject* marker = findNamed(scare.marker);
    if (!marker || !marker->physics)
        return;
    auto* enemy = new EvilPlayer();
    btRigidBody* body = enemy->physics->body;
    body->getWorldTransform().setOrigin(marker->physics->body->getWorldTransform().getOrigin());
    enemy->physics->previousTransform = body->getWorldTransform();
    enemy->physics->renderTransform = body->getWorldTransform();
    enemy->addAddition(parseScript("MAKEINVISIBLE"));
    SceneManager::getInstance()->addObject(enemy);
    startGlobalScript("LOCK SOUND stomp1.wav DELAY 60 CH5DELENEMIES REMOVESCRIPT");
    sayLines(scare.lines.data(), scare.lines.size());
}
} // namespace


void onCHAPTER5TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(5);
}

void onCH5RUR(SceneObject*, So_Addition*)
{
    SceneObject* pipe = findNamed("RURA");
    if (!pipe || !pipe->physics)
        return;
    setNoContactResponse(pipe, false);
    sayLines(kWeldHolds);
}

void onCH5WODA(SceneObject*, So_Addition*)
{
    const char* const names[12] = {"SIK1", "SIK3", "SIK2", "LEJ1", "TRYSK1", "TRYSK2",
                                   "WODA", "SOCK", "KOLO", "SSAK", "PRZER1", "RURA2"};
    SceneObject* found[12];
    for (int i = 0; i < 12; ++i)
    {
        found[i] = findNamed(names[i]);
        if (!found[i])
            return;
    }
    SceneObject *sik1 = found[0], *sik3 = found[1], *sik2 = found[2], *funnel = found[3], *water = found[6],
                *plug = found[7], *wheel = found[8], *pump = found[9], *piece = found[10], *turner = found[11];
    // The sprays may be drawings only; what is turned, moved or jointed needs its body.
    if (!sik2->physics || !sik3->physics || !water->physics || !piece->physics)
        return;
    SceneObject* streams[5] = {found[4], found[5], sik1, sik2, sik3};

    // Read before the weld, so the weld shows in the streams from the next step on.
    const bool welded = piece->physics->body->getNumConstraintRefs() > 0;
    if (!welded && piece->isTouching("RURA"))
        if (SceneObject* pipe = findNamed("RURA"); pipe && pipe->physics)
            weld(pipe, piece);

    bool valveOpen = true;
    if (btGeneric6DofConstraint* joint = first6Dof(turner))
    {
        btRotationalLimitMotor* motor = joint->getRotationalLimitMotor(2);
        if (motor->m_targetVelocity >= 0)
        {
            valveOpen = false;
            if (turner->isTouching("PRZER2"))
            {
                motor->m_targetVelocity = -motor->m_targetVelocity;
                startGlobalScript("LOCK SOUND switchoff.wav REMOVESCRIPT");
            }
        }
    }
    const bool pumpFree = !touchesAny(*pump, {"PRZ1", "PRZ2", "PRZ3"});
    const bool plugged = plug->isTouching("PCRYS");
    Player* player = currentCharacter();
    const bool past = player && player->physics && player->physics->body->getWorldTransform().getOrigin().x() >
                                                       kPastMachineX;
    if (plugged)
        machineMotorOn(wheel);
    else
        machineMotorOff(wheel);

    // The first stage still wrong decides which streams show where the water escapes.
    struct Stage
    {
        std::function<bool()> wrong;
        unsigned streams;
    };
    const Stage stages[] = {
        {[&] { return !(plugged && pumpFree); }, 0},
        {[&] { return !welded; }, kTrysk1},
        {[&] { return !valveOpen; }, kTrysk2},
        {[&] { return !(funnel->isTouching("LEJ1DEST") && funnel->isTouching("LEJ1DEST2")); }, kSik1},
        {[&] { return !(yawOf(sik2) < kSecondSpoutTilt); }, kSik1 | kSik2},
        {[&] { return !(yawOf(sik3) < kThirdSpoutTilt); }, kSik1 | kSik2 | kSik3},
    };
    unsigned running = kSik1 | kSik2 | kSik3;
    float level = kWaterHigh;
    if (!past)
    {
        for (const Stage& stage : stages)
        {
            if (stage.wrong())
            {
                running = stage.streams;
                level = kWaterLow;
                break;
            }
        }
    }
    for (int i = 0; i < 5; ++i)
    {
        if (running & (1u << i))
            waterOn(streams[i]);
        else
            waterOff(streams[i]);
    }
    water->physics->moveTowards(kWaterX, level, kWaterStep);
}

void onCH5SPADI(SceneObject*, So_Addition* element)
{
    slideNamed(element, "SPAD", 4173, 30, kSlideStep);
}

void onCH5SPAD(SceneObject*, So_Addition*)
{
    startGlobalScript("CH5SPADI");
}

void onCH5ANGAS(SceneObject*, So_Addition*)
{
    SceneObject* hiss = findNamed("GAS1");
    SceneObject* gas = findNamed("GAS2");
    if (hiss && gas)
    {
        if (So_Addition* script = hiss->getAddition(LockAdd::kType))
            hiss->removeAddition(script);
        if (So_Addition* script = gas->getAddition(DamageCallAdd::kType))
            gas->removeAddition(script);
    }
    sayLines(kGasGone);
}

// Every hunting enemy goes, the scares' and any other; those on patrol stay.
void onCH5DELENEMIES(SceneObject*, So_Addition*)
{
    SceneManager* scene = SceneManager::getInstance();
    const std::vector<SceneObject*> moving = scene->movingObjects;
    for (SceneObject* object : moving)
    {
        if (object->kind != SceneObject::kKindEvilPlayer)
            continue;
        auto* enemy = static_cast<EvilPlayer*>(object);
        if (enemy->state != EvilPlayer::kPatrolling)
            scene->removeObject(object);
    }
}

// Stops at 0: below it the drawing would wrap back into sight.
void onMAKEINVISIBLE(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->graphics)
        return;
    float r, g, b, a;
    owner->graphics->getColor(r, g, b, a);
    owner->graphics->setColor(r, g, b, a > 0 ? a - kInvisibleStep : 0);
}

void onCH5SC(SceneObject*, So_Addition*)
{
    scare(kScares[0]);
}

void onCH5SC1(SceneObject*, So_Addition*)
{
    scare(kScares[1]);
}

void onCH5SC2(SceneObject*, So_Addition*)
{
    scare(kScares[2]);
}

void onCH5SC3(SceneObject*, So_Addition*)
{
    scare(kScares[3]);
}

void onCH5THSUP(SceneObject*, So_Addition*)
{
    startGlobalScript("LOCK LOCKSIM FADEALLTOWHITE FADESCENETOWHITE SOUND whisp.wav DELAY 100 TIP 149 FADEALLTONORMAL "
                "DELAY 100 DELAYORKEY 10000 TIP -1 FADENORMAL DELAY 100 UNLOCKSIM REMOVESCRIPT");
}

void onCH5TH(SceneObject*, So_Addition*)
{
    startGlobalScript("LOCK CH5THSUP REMOVESCRIPT");
}
