/*
 * Runs the set pieces of chapter 3: a gate that drops and is pounded, a puzzle of five tones, a
 * lift fed by two circuits, six boxes with enemies, and timed waves. The functions mostly reach
 * each other through script strings, in which one function starts a global script whose words call
 * the next. Progress sits in levelState: cell 0 is the melody, 1 and 2 the charges, 3 the box
 * latch, 4 the running ride. Work that spans many steps, such as a slide or the block test, runs
 * as its own global script and uses `element` to end it, while several one-shot words on objects
 * end by clearing their owner's additions.
 */
#include "chapters1to7/Chapter3Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <iterator>
#include <string>

namespace {
// --- the gate scene ---------------------------------------------------------------------------

constexpr float kGateX = -350;
constexpr float kGateDownY = 33;
constexpr float kGateUpY = 159;
constexpr float kGateStep = 5.6f;
constexpr int kDustCount = 50;
constexpr float kDustOffsetX = 40;
constexpr int kBlowInterval = 70;

// CH3MOVE1 lowers the gate, CH3SPAWN brings the enemies, and a run of CH3GATEP blows follows at
// uneven delays. CH3BLOCKCHECKI comes last, so the block is tested only once these blows are over;
// from then on CH3BLOCKCHECK strikes by itself every kBlowInterval steps.
const char* const kGateScript =
    "LOCK SOUND close.wav CH3MOVE1 DELAY 60 SOUND anxiety6.wav CH3SPAWN DELAY 60 CH3GATEP DELAY 80 CH3GATEP "
    "DELAY 100 CH3GATEP DELAY 60 CH3GATEP DELAY 20 CH3GATEP DELAY 120 CH3GATEP DELAY 100 CH3GATEP DELAY 60 "
    "CH3GATEP DELAY 20 CH3GATEP DELAY 120 CH3GATEP DELAY 100 CH3GATEP DELAY 60 CH3GATEP DELAY 100 CH3GATEP "
    "CH3GATEP CH3BLOCKCHECKI REMOVESCRIPT";

constexpr int kGateEnemies = 6;
// Enemy i starts at x = -595 + 20 * i, so the six stand in a row from -595 to -495.
constexpr float kGateEnemyX = -595;
constexpr float kGateEnemyDX = 20;
const btVector3 kGateEnemyRoute[] = {{1124, 140, 0}, {1600, 600, 0}, {-185, 1045, 0}};

// Dust at the gate's side and a sound at its origin; nothing without the gate.
void poundGate(const char* sound)
{
    SceneObject* gate = findNamed("WGATE");
    if (!gate || !gate->physics)
        return;
    btVector3 at = bodyOrigin(gate);
    // Only the dust depends on the graphics module; the sound below plays without it too.
    if (GraphicsModule::exists())
        GraphicsModule::getInstance()->emitDust(btVector3(at.x() + kDustOffsetX, at.y(), at.z()), kDustCount);
    playSoundAt(sound, at.x(), at.y(), at.z());
}

// --- the tone puzzle --------------------------------------------------------------------------

struct Tone
{
    const char* sound;
    float start[4];
    float end[4];
};

// Row n - 1 belongs to tone n. The range check in playTone has to follow the number of rows.
const Tone kTones[] = {
    {"tone1.wav", {1, 0.1f, 0.1f, 0}, {1, 0.5f, 0.5f, 0}}, {"tone2.wav", {0.1f, 1, 0.1f, 0}, {0.5f, 1, 0.5f, 0}},
    {"tone3.wav", {0.1f, 0.1f, 1, 0}, {0.5f, 0.5f, 1, 0}}, {"tone4.wav", {1, 1, 0.1f, 0}, {1, 1, 0.5f, 0}},
    {"tone5.wav", {0.1f, 1, 1, 0}, {0.5f, 1, 1, 0}},
};
constexpr int kToneBurst = 20;

// Takes any n and ignores those outside 1 to 5. The hint loops rely on this: hintTone gives 0 on a
// step that has no tone.
void playTone(SceneObject* object, int n)
{
    if (!object || n < 1 || n > 5)
        return;
    const Tone& tone = kTones[n - 1];
    // Without a body there is no place to sound at (the origin would be heard at full volume):
    // only the burst.
    if (object->physics)
    {
        btVector3 at = bodyOrigin(object);
        playSoundAt(tone.sound, at.x(), at.y(), at.z());
    }
    auto* emitter = static_cast<ParticleEmiter*>(object->getAddition(ParticleEmiter::kType));
    if (!emitter)
        return;
    emitter->randomSpeed = true;
    for (int i = 0; i < 4; ++i)
    {
        emitter->properties.startColor[i] = tone.start[i];
        emitter->properties.endColor[i] = tone.end[i];
    }
    ParticleProperties same = emitter->properties;
    emitter->setProperties(same);
    // Added rather than assigned, so an amount the emitter still has pending is kept.
    emitter->accumulator += kToneBurst;
}

// Tone words move levelState[0] through the two melodies: each tone has a few moves from a given
// state and a state it falls back to otherwise.
struct ToneMove
{
    int from;
    int to;
};
// `count` says how many of the three moves are real. The others are zero-filled and would read as
// a move from 0 to 0: without the count, tone 1 of the first melody would leave state 0 at 0
// instead of taking it to 1.
struct ToneRule
{
    ToneMove moves[3];
    int count;
    int otherwise;
};

// Indexed by tone 1 to 5. The first melody (1, 3, 5, 2, 4) while DROP hangs...
const ToneRule kFirstMelody[] = {
    {{}, 0, 1}, {{{3, 4}}, 1, 0}, {{{1, 2}}, 1, 0}, {{{4, 5}}, 1, 0}, {{{2, 3}}, 1, 0},
};
// ...and the second (3, 1, 4, 5, 1, 4, 5, 5) once it hangs free.
const ToneRule kSecondMelody[] = {
    {{{6, 7}, {9, 10}}, 2, 5}, {{}, 0, 5}, {{}, 0, 6}, {{{7, 8}, {10, 11}}, 2, 5}, {{{8, 9}, {11, 12}, {12, 13}}, 3, 5},
};
// Tone 4 in state 4 ends the first melody. Tone 1 leads to state 1 from anywhere, then 3 gives 2,
// 5 gives 3 and 2 gives 4; the closing 4 goes to releaseDrop, which sets state 5 itself.
constexpr int kReleaseTone = 4;
constexpr int kReleaseState = 5;
// Tone 5 in state 12 ends the second melody. From state 5 the tones 3, 1, 4, 5, 1, 4, 5 lead
// through 6, 7, 8, 9, 10, 11 to 12, and one more 5 solves it. A wrong tone falls back to 5, but a
// 3 gives 6, since it is also the first note of a new try.
constexpr int kCompletionTone = 5;
constexpr int kSolvedState = 13;

int nextToneState(const ToneRule& rule, int state)
{
    for (int i = 0; i < rule.count; ++i)
        if (rule.moves[i].from == state)
            return rule.moves[i].to;
    return rule.otherwise;
}

// DROP falls, and OBSCUR starts to fade out as a touch of the player would make it.
void releaseDrop()
{
    levelState[0] = kReleaseState;
    SceneObject* drop = findNamed("DROP");
    if (!drop)
        return;
    // Counted once before the loop at the end, which takes one joint away per round and so changes
    // the count as it goes.
    int joints = jointCount(drop);
    startGlobalScript("LOCK SOUND anxiety1.wav SOUND pebbl1.wav DELAY 30 SOUND pebbl2.wav DELAY 10 SOUND pebbl4.wav "
                      "REMOVESCRIPT");
    if (SceneObject* veil = findNamed("OBSCUR"))
        if (auto* obscured = static_cast<ObscuredAdd*>(veil->getAddition(ObscuredAdd::kType)))
        {
            obscured->touched = true;
            obscured->settled = false;
        }
    for (int i = 0; i < joints; ++i)
        removeFirstJoint(drop);
}

void completeMelody()
{
    levelState[0] = kSolvedState;
    startGlobalScript("LOCK SOUND quake.wav -V 70 SOUND pebbl1.wav REMOVESCRIPT");
    // The slide gets a script of its own, without LOCK or REMOVESCRIPT, so that CH3MOVE3 is run
    // again until GATEND has arrived.
    startGlobalScript("CH3MOVE3");
}

// n must be 1 to 5, as the melody tables are indexed without a check. The joints left on DROP
// choose the melody, so the phase of the puzzle is read from the scene and not from levelState; a
// missing DROP counts as still hanging.
void toneWord(int n)
{
    playTone(findNamed("FORPAR"), n);
    SceneObject* drop = findNamed("DROP");
    bool hangsFree = drop && jointCount(drop) == 0;
    int state = levelState[0];
    if (!hangsFree)
    {
        if (n == kReleaseTone && state == 4)
            releaseDrop();
        else
            levelState[0] = nextToneState(kFirstMelody[n - 1], state);
        return;
    }
    if (n == kCompletionTone && state == 12)
        completeMelody();
    else
        levelState[0] = nextToneState(kSecondMelody[n - 1], state);
}

// The hint loops: within each period, the first divisor that divides t picks the tone.
struct HintTone
{
    int divisor;
    int tone;
};
// Larger divisors stand first because a multiple of 80 also divides by 80: t = 160 has to give
// tone 3, not 1. The steps 80, 160, 240, 320 and 400 give 1, 3, 5, 2, 4, which is the first
// melody.
const HintTone kFirstHint[] = {{400, 4}, {320, 2}, {240, 5}, {160, 3}, {80, 1}};
// Steps 50 to 200 give 3, 1, 4, 5, steps 300 to 400 give 1, 4, 5, and step 500 gives the last 5.
// At 250 and 450 only the divisor 50 fits and would sound a 3, so onCH3PLAY2 leaves those two out
// as rests.
const HintTone kSecondHint[] = {{500, 5}, {400, 5}, {350, 4}, {300, 1}, {200, 5}, {150, 4}, {100, 1}, {50, 3}};

template <size_t N> int hintTone(const HintTone (&tones)[N], int t)
{
    for (const HintTone& hint : tones)
        if (t % hint.divisor == 0)
            return hint.tone;
    return 0;
}

int stepCounter()
{
    return physicsModule ? physicsModule->stepCount : 0;
}

// --- mass ---------------------------------------------------------------------------------------

constexpr float kHeavyTurl = 100;
constexpr float kLightTurl = 4;

// --- power and the lift -------------------------------------------------------------------------

constexpr int kFullCharge = 3;
constexpr int kSparkBurst = 20;
struct LightStep
{
    float redPerLevel;
    float greenPerLevel;
    float blue;
    int flicker;
};
// The two lights of a circuit at charge L: red and green grow with L / 3, blue stays.
const LightStep kPowerLights[] = {{0.7f, 0.7f, 0, 48}, {0.9f, 0.3f, 0.1f, 49}};

// The object's first two additions, when both are lights.
bool firstTwoLights(SceneObject* object, LightAdd*& first, LightAdd*& second)
{
    // The order of the additions matters: a light that stands behind some other addition is not
    // found. The two references are set only when the result is true.
    if (!object || object->additions.size() < 2 || object->additions[0]->type != LightAdd::kType ||
        object->additions[1]->type != LightAdd::kType)
        return false;
    first = static_cast<LightAdd*>(object->additions[0]);
    second = static_cast<LightAdd*>(object->additions[1]);
    return true;
}

void setLight(LightAdd* light, const LightStep& step, float k)
{
    light->properties.red = step.redPerLevel * k;
    light->properties.green = step.greenPerLevel * k;
    light->properties.blue = step.blue;
    light->properties.flicker = step.flicker;
}

void showCharge(SceneObject* object, int charge)
{
    LightAdd* lights[2];
    if (!firstTwoLights(object, lights[0], lights[1]))
        return;
    // Charge 2 gives k = 0.667: the second light then gets red 0.9 * 0.667 = 0.6 and green 0.3 *
    // 0.667 = 0.2, with blue fixed at 0.1.
    float k = static_cast<float>(charge) / 3.0f;
    for (int i = 0; i < 2; ++i)
        setLight(lights[i], kPowerLights[i], k);
}

// `cell` is an index into levelState and has to agree with the Button of the same circuit:
// charge() raises the cell, pressButton() and ride() read it.
struct Circuit
{
    int cell;
    const char* light;
};
const Circuit kCircuit1 = {1, "POWERL"};
const Circuit kCircuit2 = {2, "POWERL2"};

// One charge; true when this one filled the circuit.
bool charge(SceneObject* owner, const Circuit& circuit)
{
    if (!owner)
        return false;
    int& level = levelState[circuit.cell];
    // A full circuit only sounds and returns false. The result is therefore true for the third
    // charge alone, and onCH3POWER2 does not start its script again on later calls.
    if (level >= kFullCharge)
    {
        if (owner->physics)
        {
            btVector3 at = bodyOrigin(owner);
            playSoundAt("electroend.wav", at.x(), at.y(), at.z());
        }
        return false;
    }
    ++level;
    playElectroSound(owner);
    if (auto* sparks = static_cast<ParticleEmiter*>(owner->getAddition(ParticleEmiter::kType)))
    {
        sparks->randomSpeed = true;
        sparks->accumulator += kSparkBurst;
    }
    SceneObject* liftLight = findNamed("WINL");
    SceneObject* circuitLight = findNamed(circuit.light);
    // WINL serves both circuits and shows whichever was charged last. If one of the two objects is
    // missing, neither changes, though the charge still counts.
    if (liftLight && circuitLight)
    {
        showCharge(liftLight, level);
        showCharge(circuitLight, level);
    }
    return level == kFullCharge;
}

// levelState[4] holds the step a ride started at, plus one; 0 while no ride runs. It is zeroed
// with the other cells at a chapter start or load, as the ride's global script is gone then too.
constexpr int kRideCell = 4;
// Has to equal the DELAY in the two button scripts, since ride() uses it to judge whether their
// UNLOCKMOVEMENT has already run.
constexpr int kRideLock = 60;
constexpr float kLiftX = 6029;
constexpr float kLiftStep = 1.2f;

struct Button
{
    int cell;
    unsigned text;
    int steps;
    const char* script;
};
// The ride word stands in front of LOCK so that it is run again on the following steps; the part
// behind LOCK is passed once and holds the player for 60 steps.
const Button kButton1 = {1, 117, 217, "CH3WINB1 LOCK LOCKMOVEMENT DELAY 60 UNLOCKMOVEMENT"};
const Button kButton2 = {2, 118, 200, "CH3WINB2 LOCK LOCKMOVEMENT DELAY 60 UNLOCKMOVEMENT"};

void pressButton(SceneObject* owner, const Button& button)
{
    if (!owner)
        return;
    if (levelState[button.cell] < kFullCharge)
    {
        Player* player = currentCharacter();
        // With a line still showing, a further press adds nothing, so repeated presses do not pile
        // up the same text.
        if (player && player->textTimer < 0)
            sayLines({{button.text, button.steps}});
        return;
    }
    // One ride at a time: two rides toward both stops would hold the lift still for ever.
    if (levelState[kRideCell] != 0)
        return;
    // The added one keeps a ride that starts at step 0 apart from the 0 that means no ride.
    levelState[kRideCell] = stepCounter() + 1;
    startGlobalScript(button.script);
    // Reached only when a ride has really started; a refused press leaves the button's lock as it
    // was.
    if (So_Addition* lock = owner->getAddition(LockAdd::kType))
        lock->lock();
}

void ride(So_Addition* element, int cell, float y)
{
    if (levelState[cell] < kFullCharge)
        return;
    SceneObject* lift = findNamed("WINDA");
    // A missing lift, or one without a body, counts as arrived. Otherwise the script would never
    // end and kRideCell would bar both buttons.
    bool over = !lift || !lift->physics || lift->physics->moveTowards(kLiftX, y, kLiftStep);
    if (!over)
        return;
    endGlobalScript(element);
    // The script goes only at the end of the step, and the rest of its chain would still run now:
    // latched, a ride that arrives before its movement lock was taken never takes it.
    if (element)
        element->lock();
    // A ride shorter than its movement lock would leave the player frozen: the unlock behind the
    // delay goes with the script.
    if (levelState[kRideCell] != 0 && stepCounter() + 1 - levelState[kRideCell] < kRideLock - 1)
        movementLocked = 0;
    // Cleared last, because the time taken is worked out from it. A ride started at step 500
    // stores 501; arriving at step 540 gives 541 - 501 = 40, which is below 59, so the player is
    // freed above. After 59 steps or more the script's own unlock is left to do it.
    levelState[kRideCell] = 0;
}

// --- lids -----------------------------------------------------------------------------------------

void openLid(SceneObject* enemy, SceneObject* lid)
{
    if (!enemy)
        return;
    // The cast is valid only for this kind, so an object of another kind under the enemy's name is
    // left alone.
    if (enemy->kind == SceneObject::kKindEvilPlayer)
        static_cast<EvilPlayer*>(enemy)->state = EvilPlayer::kHunting;
    if (jointCount(lid) > 0)
    {
        // Only a lid that is still jointed gets here, so a repeated call adds no second script.
        // The script belongs to the lid itself: after its delay CH3POKRYWKA clears the lid's
        // additions, this script among them.
        removeFirstJoint(lid);
        lid->addAddition(parseScript("LOCK DELAY 60 CH3POKRYWKA"));
    }
}

// openBox(3) works on ZLD3, ZLD3A and ZL3. Without both lid pieces nothing happens; if only the
// enemy is missing, the pieces lose their contact response but the joint stays.
void openBox(int n)
{
    std::string digit = std::to_string(n);
    SceneObject* lid = findNamed("ZLD" + digit);
    SceneObject* part = findNamed("ZLD" + digit + "A");
    if (!lid || !part)
        return;
    stopContactResponse(lid);
    stopContactResponse(part);
    openLid(findNamed("ZL" + digit), lid);
}

// By its delays the eyes light at 70, the first box opens at 140 and the others follow 70 apart,
// the sixth at 490.
const char* const kBoxScript =
    "LOCK DELAY 70 SOUND clunk2.wav CH3EYES DELAY 70 CH3ZL1 SOUND clunk.wav -V 60 DELAY 70 CH3ZL2 SOUND clunk.wav "
    "-V 60 DELAY 70 CH3ZL3 SOUND clunk.wav -V 60 DELAY 70 CH3ZL4 SOUND clunk.wav -V 60 DELAY 70 CH3ZL5 SOUND "
    "clunk.wav -V 60 DELAY 70 CH3ZL6 SOUND clunk.wav -V 60 REMOVESCRIPT";

// --- waves ------------------------------------------------------------------------------------------

const btVector3 kWaveStart(931, 868, 0);
// The same point at which the route of the gate enemies ends.
const btVector3 kWaveGoal(-185, 1045, 0);
// Seven enemies in six groups 70 apart; the second group has two.
const char* const kWaveScript =
    "LOCK SOUND anxiety5.wav DELAY 70 CH3LSPAWNI DELAY 70 CH3LSPAWNI CH3LSPAWNI DELAY 70 CH3LSPAWNI DELAY 70 "
    "CH3LSPAWNI DELAY 70 CH3LSPAWNI DELAY 70 CH3LSPAWNI REMOVESCRIPT";
} // namespace

// Words whose bodies come with the level logic are registered now and do nothing until then.

void onCHAPTER3TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(3);
}

void onCH3SPAWN(SceneObject*, So_Addition*)
{
    for (int i = 0; i < kGateEnemies; ++i)
    {
        spawnEnemy(kGateEnemyX + kGateEnemyDX * i, 0)
            ->setWaypoints({std::begin(kGateEnemyRoute), std::end(kGateEnemyRoute)});
    }
    sayLines({{114, 180}, {0, 30}, {115, 180}});
}

void onCH3GATEP(SceneObject*, So_Addition*)
{
    poundGate("stomp.wav");
}

void onCH3BLOCKCHECKI(SceneObject*, So_Addition*)
{
    // The test needs a script of its own, as the gate script that runs this word removes itself
    // right afterwards.
    startGlobalScript("CH3BLOCKCHECK");
}

void onCH3BLOCKCHECK(SceneObject*, So_Addition* element)
{
    // Taken from the shared step count, so the first blow falls somewhere within 70 steps of the
    // start.
    if (stepCounter() % kBlowInterval == 0)
        startGlobalScript("LOCK CH3GATEP REMOVESCRIPT");
    SceneObject* block = findNamed("BLOCK");
    // The block holds only while it touches both H1 and H2; losing one is enough to go on. Without
    // BLOCK the test never finishes and the blows continue.
    if (!block || (block->isTouching("H1") && block->isTouching("H2")))
        return;
    startGlobalScript("LOCK SOUND stomp.wav CH3MOVE2 REMOVESCRIPT");
    poundGate("thud.wav");
    sayLines({{116, 100}});
    endGlobalScript(element);
}

void onCH3MOVE1(SceneObject*, So_Addition*)
{
    startGlobalScript("CH3MOVE1INT");
}

void onCH3MOVE1INT(SceneObject*, So_Addition* element)
{
    // x stays at kGateX, so the gate travels only in y, here down to 33; CH3MOVE2INT takes it back
    // up to 159.
    slideNamed(element, "WGATE", kGateX, kGateDownY, kGateStep);
}

void onCH3MOVE2(SceneObject*, So_Addition*)
{
    startGlobalScript("CH3MOVE2INT");
}

void onCH3MOVE2INT(SceneObject*, So_Addition* element)
{
    slideNamed(element, "WGATE", kGateX, kGateUpY, kGateStep);
}

void onCH3CL1(SceneObject*, So_Addition*)
{
    startGlobalScript(kGateScript);
}

void onCH3SWITCH(SceneObject* owner, So_Addition*)
{
    // Both switches need a contact during the same call. Until then nothing is changed and the
    // owner keeps its script for the next try.
    if (!owner || !owner->hasContact())
        return;
    SceneObject* other = findNamed("SW2");
    if (!other || !other->hasContact())
        return;
    SceneObject* held = findNamed("SCHG");
    if (jointCount(held) == 0)
        return;
    btTypedConstraint* joint = held->physics->body->getConstraintRef(0);
    // Body B is fetched while the joint still exists, as removeJoint comes next. With
    // CF_NO_CONTACT_RESPONSE Bullet goes on reporting its contacts but no longer pushes anything
    // with them.
    btRigidBody& second = joint->getRigidBodyB();
    second.setCollisionFlags(second.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    physicsModule->removeJoint(joint);
    startGlobalScript("LOCK SOUND wocreak.wav -V 60 REMOVESCRIPT");
    // Freed after the owner's update, so the running script is not pulled from under itself.
    owner->clearAdditions();
}

void onCH3DEL(SceneObject*, So_Addition*)
{
    if (SceneObject* gate = findNamed("WGATE"))
        SceneManager::getInstance()->deleteLater(gate);
}

void onCH3STAY(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->physics)
        return;
    btRigidBody* body = owner->physics->body;
    // Undoes the movement of the last step, so the word has to run on every step for which the
    // body is to stay put.
    body->setWorldTransform(owner->physics->previousTransform);
    // Held in place, a body must not gather the speed of its fall meanwhile.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
}

void onCH3TURL(SceneObject* owner, So_Addition*)
{
    // Until the owner touches TURL its additions stay and the test can repeat; after the touch
    // they are cleared, so the mass is raised once. CH3TURLL makes TURL light again when GATEND
    // arrives.
    if (!owner || !owner->isTouching("TURL"))
        return;
    SceneObject* turl = findNamed("TURL");
    if (!turl)
        return;
    startGlobalScript("LOCK SOUND stomp.wav REMOVESCRIPT");
    setBodyMass(turl, kHeavyTurl);
    owner->clearAdditions();
}

void onCH3TON1(SceneObject*, So_Addition*)
{
    toneWord(1);
}

void onCH3TON2(SceneObject*, So_Addition*)
{
    toneWord(2);
}

void onCH3TON3(SceneObject*, So_Addition*)
{
    toneWord(3);
}

void onCH3TON4(SceneObject*, So_Addition*)
{
    toneWord(4);
}

void onCH3TURLL(SceneObject*, So_Addition*)
{
    setBodyMass(findNamed("TURL"), kLightTurl);
}

void onCH3TON5(SceneObject*, So_Addition*)
{
    toneWord(5);
}

void onCH3MOVE3(SceneObject*, So_Addition* element)
{
    // The result is taken as arrival, so CH3TURLL follows the end of the slide and not its start.
    if (slideNamed(element, "GATEND", 1000, 920, 0.2f))
        startGlobalScript("LOCK CH3TURLL REMOVESCRIPT");
}

void onCH3PLAY(SceneObject* owner, So_Addition*)
{
    // Runs from 1 to 600, never 0, which any divisor would fit. The last 200 steps of a round are
    // silent. The word must run on each step, or a step that carries a tone is missed.
    int t = stepCounter() % 600 + 1;
    if (owner && t <= 400)
        playTone(owner, hintTone(kFirstHint, t));
}

void onCH3PLAY2(SceneObject* owner, So_Addition*)
{
    int t = stepCounter() % 700 + 1;
    if (owner && t <= 500 && t != 250 && t != 450)
        playTone(owner, hintTone(kSecondHint, t));
}

void onCH3WINB1(SceneObject*, So_Addition* element)
{
    ride(element, kButton1.cell, 1300);
}

void onCH3WINBUT1(SceneObject* owner, So_Addition*)
{
    pressButton(owner, kButton1);
}

void onCH3POWER1(SceneObject* owner, So_Addition*)
{
    // The result is not needed here: filling the first circuit starts nothing, while filling the
    // second leads to CH3EYES.
    charge(owner, kCircuit1);
}

void onCH3WINB2(SceneObject*, So_Addition* element)
{
    ride(element, kButton2.cell, 2000);
}

void onCH3WINBUT2(SceneObject* owner, So_Addition*)
{
    pressButton(owner, kButton2);
}

void onCH3POWER2(SceneObject* owner, So_Addition*)
{
    if (charge(owner, kCircuit2))
        startGlobalScript("LOCK DELAY 225 SOUND clunk2.wav CH3EYES REMOVESCRIPT");
}

void onCH3WINSTOP(SceneObject*, So_Addition*)
{
    SceneObject* liftLight = findNamed("WINL");
    if (!liftLight)
        return;
    if (liftLight->physics)
    {
        btVector3 at = bodyOrigin(liftLight);
        playSoundAt("electroend.wav", at.x(), at.y(), at.z());
    }
    LightAdd* lights[2];
    if (!firstTwoLights(liftLight, lights[0], lights[1]))
        return;
    // Only the look goes dark. The charges in levelState stay, so a full circuit still lets its
    // button start a ride.
    for (int i = 0; i < 2; ++i)
    {
        lights[i]->properties.red = lights[i]->properties.green = lights[i]->properties.blue = 0;
        lights[i]->properties.flicker = kPowerLights[i].flicker;
    }
}

void onCH3EYES(SceneObject*, So_Addition*)
{
    SceneObject* enemies[6];
    bool allThere = true;
    // All six enemies must exist before one of them lights its eyes. The spoken lines below do not
    // depend on that and come with each call.
    for (int n = 1; n <= 6; ++n)
        allThere = (enemies[n - 1] = findNamed("ZL" + std::to_string(n))) && allThere;
    if (allThere)
        for (SceneObject* enemy : enemies)
            if (enemy->kind == SceneObject::kKindEvilPlayer)
                static_cast<EvilPlayer*>(enemy)->eyesOn();
    sayLines({{119, 100}, {0, 30}, {120, 180}});
}

void onCH3BLEND(SceneObject*, So_Addition* element)
{
    slideNamed(element, "BLEND", -1480, 500, 0.5f);
}

void onCH3WCISK(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->hasContact())
        return;
    SceneObject* first = findNamed("WCI1");
    SceneObject* second = findNamed("WCI2");
    // Three objects have to be in contact at once, and BLEND must exist before the script is used
    // up by clearAdditions.
    if (!first || !second || !first->hasContact() || !second->hasContact() || !findNamed("BLEND"))
        return;
    startGlobalScript("CH3BLEND");
    startGlobalScript("LOCK SOUND anxiety0.wav REMOVESCRIPT");
    owner->clearAdditions();
}

void onCH3POKRYWKA(SceneObject* owner, So_Addition*)
{
    if (owner)
        owner->clearAdditions();
}

void onCH3ZL1(SceneObject*, So_Addition*)
{
    openBox(1);
}

void onCH3ZL2(SceneObject*, So_Addition*)
{
    openBox(2);
}

void onCH3ZL3(SceneObject*, So_Addition*)
{
    openBox(3);
}

void onCH3ZL4(SceneObject*, So_Addition*)
{
    openBox(4);
}

void onCH3ZL5(SceneObject*, So_Addition*)
{
    openBox(5);
}

void onCH3ZL6(SceneObject*, So_Addition*)
{
    openBox(6);
}

void onCH3OP(SceneObject*, So_Addition*)
{
    SceneObject* hanging = findNamed("WIODD");
    // The first stage takes a joint off WIODD and wakes WIOD, then returns, so the boxes need a
    // later call that finds WIODD with no joints.
    if (jointCount(hanging) > 0)
    {
        removeFirstJoint(hanging);
        SceneObject* enemy = findNamed("WIOD");
        if (enemy && enemy->kind == SceneObject::kKindEvilPlayer)
            static_cast<EvilPlayer*>(enemy)->state = EvilPlayer::kHunting;
        return;
    }
    // The cell latches the box script, which would otherwise start anew with each further call.
    if (levelState[3] != 0)
        return;
    startGlobalScript(kBoxScript);
    levelState[3] = 1;
}

void onCH3LSPAWNI(SceneObject*, So_Addition*)
{
    spawnEnemy(kWaveStart.x(), kWaveStart.y())->setWaypoints({kWaveGoal});
}

void onCH3LSPAWN(SceneObject*, So_Addition*)
{
    startGlobalScript(kWaveScript);
}

void onCH3TALKWOW(SceneObject*, So_Addition*)
{
    sayLines({{0, 80}, {121, 200}, {0, 80}, {122, 180}, {0, 30}, {123, 250}, {0, 30}, {124, 200}});
}

void onCH3LSPAWNS(SceneObject*, So_Addition*)
{
    // The eight entries of CH3TALKWOW add up to 1050 against a hold of 1000, so the player can
    // move again while the last line is still up.
    startGlobalScript("LOCK LOCKMOVEMENT CH3TALKWOW DELAY 1000 UNLOCKMOVEMENT REMOVESCRIPT");
}
