/*
 * Runs the set pieces of chapter 4: a platform that changes mass, a lock opened by placing blocks
 * in the right rhythm, two waves of walkers, and a grenade that is brewed and used to blast a
 * blocked passage. Short words start global scripts, whose own words then spawn, slide or test
 * over the following steps. levelState[0] counts the beats of the lock, and cells 1 to 3 remember
 * which ingredients have been seen. The grenade is found by its name, which links its brewing, its
 * explosion and the passage, and it is put back after a blast instead of being destroyed.
 */
#include "chapters1to7/Chapter4Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/TextureManager.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CustomCallbackAdd.h"
#include "sceneManager/So_Addons/DialogAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>


void onCHAPTER4TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(4);
}

namespace {
constexpr float kHeavyPlatform = 100.0f;
constexpr float kLightPlatform = 2.0f;
constexpr float kSlideStep = 0.2f;

const btVector3 kWestEnd(-495, -950, 0);
const btVector3 kEastEnd(1114, -970, 0);

// The rhythm lock: the block expected at each count and the lamps' colours once it is there.
struct Beat
{
    bool green;
    float grey;
    float red;
};
// The expected order is green, blue, green, green, blue. The row is picked by the count before the
// hit, so the first correct block sets both lamps to 0.2 and the fifth sets grey 0.8 and red 1.0.
const Beat kBeats[] = {{true, 0.2f, 0.2f}, {false, 0.4f, 0.4f}, {true, 0.6f, 0.6f}, {true, 0.7f, 0.8f},
                       {false, 0.8f, 1.0f}};
constexpr int kBeatCount = 5;

const SpokenLine kOpened[] = {{0, 60}, {97, 200}, {98, 200}};
const SpokenLine kFailedLast[] = {{0, 60}, {99, 180}, {100, 280}};
const SpokenLine kAfterFirstTip[] = {{108, 180}, {0, 30}, {109, 180}};
const SpokenLine kIngredient[] = {{0, 120}, {95, 180}, {96, 280}};
const SpokenLine kBrewed[] = {{0, 180}, {101, 180}, {102, 280}};
const SpokenLine kStonesGone[] = {{0, 180}, {94, 280}};

// The tip number is put between head and tail, and the tail ends in a space so that further words
// can follow directly. With 107 the text reads "TIP 107 FADEALLTONORMAL".
const char* const kTipScriptHead = "LOCK LOCKSIM FADEALLTOWHITE FADESCENETOWHITE SOUND whisp.wav DELAY 100 TIP ";
const char* const kTipScriptTail = " FADEALLTONORMAL DELAY 100 DELAYORKEY 10000 TIP -1 FADENORMAL DELAY 100 UNLOCKSIM DELAY 50 ";

// The grenade: where it is brewed and put back, how hard a hit sets it off, what the blast reaches.
const btVector3 kCradle(-2622, -480, 0);
constexpr float kGrenadeRadius = 8.0f;
constexpr float kFuseImpulse = 100.0f;
constexpr float kBlastHalfSize = 50.0f;
constexpr int kBlastDamage = 1000;

// A stone of the blocked passage and the velocity it is thrown with.
struct Throw
{
    const char* name;
    float vx;
    float vy;
};
// The order matters beyond the throw: jointedGroup tests the first stone's joint, and onCH4WYB
// picks stones for its bursts by index.
const Throw kFirstStones[] = {{"G1", -600, 320}, {"G2", -200, 120}, {"G3", -200, 220}, {"G4", -300, 20}};
const Throw kSecondStones[] = {{"G6", -300, 120}, {"G7", -400, 20}, {"G10", -500, 320}, {"G11", -100, 120}};

// The object must have a body; callers check that before they ask.
btVector3 originOf(const SceneObject* object)
{
    return object->physics->body->getWorldTransform().getOrigin();
}

bool hasJoint(const SceneObject* object)
{
    return object && object->physics && object->physics->body->getNumConstraintRefs() > 0;
}

bool touchesAny(const SceneObject& object, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return object.isTouching(name); });
}

void burst(const SceneObject* at, unsigned count)
{
    if (at && at->physics && GraphicsModule::exists())
        GraphicsModule::getInstance()->emitParticles(originOf(at), count);
}

void dust(const SceneObject* at, unsigned count)
{
    if (at && at->physics && GraphicsModule::exists())
        GraphicsModule::getInstance()->emitDust(originOf(at), count);
}

void setLightColour(SceneObject* lamp, float r, float g, float b)
{
    // An object without a light is left as it is, but the lamp pointer itself must not be null.
    auto* light = dynamic_cast<LightAdd*>(lamp->getAddition(LightAdd::kType));
    if (!light)
        return;
    light->properties.red = r;
    light->properties.green = g;
    light->properties.blue = b;
}

void setLamps(SceneObject* grey, SceneObject* red, float level, float redLevel)
{
    setLightColour(grey, level, level, level);
    setLightColour(red, redLevel, 0, 0);
}

// An enemy standing at `from`, walking to `to`, drawn from where it stands.
void spawnWalker(const btVector3& from, const btVector3& to)
{
    auto* enemy = new EvilPlayer();
    btRigidBody* body = enemy->physics->body;
    body->getWorldTransform().setOrigin(from);
    // Both stored transforms get the new place as well, or the first frames would be drawn between
    // the creation point and `from`.
    enemy->physics->previousTransform = body->getWorldTransform();
    enemy->physics->renderTransform = body->getWorldTransform();
    enemy->walkTo(to);
    SceneManager::getInstance()->addObject(enemy);
}

int textureId(const char* name)
{
    return TextureManager::getInstance()->getTextureId(name);
}

// The grenade's two emitters; both share depth 1.4, no pull, spin 8 and the full spread.
struct EmitterLook
{
    float startSize;
    const char* texture;
    float lifetime;
    float startColor[4];
    float fadeTime;
    float endSize;
    float endColor[4];
    float speed;
    float rate;
    int additive;
};
// Smoke grows from size 1 to 30 while its fourth colour value falls to 0. The sparks shrink from
// 10 to 0, turn from red to yellow and leave 40 times as fast.
const EmitterLook kSmoke = {1, "particle.tga", 120, {0.3f, 0.3f, 0.3f, 1.0f}, 120, 30, {0.2f, 0.2f, 0.2f, 0.0f},
                            2, 0.36f, 0};
const EmitterLook kSparks = {10, "particle14.tga", 20, {1.0f, 0.1f, 0.1f, 1.0f}, 20, 0, {1.0f, 1.0f, 0.0f, 1.0f},
                             80, 0.56f, 1};

ParticleEmiter* grenadeEmitter(const EmitterLook& look)
{
    ParticleProperties p;
    p.startSize = look.startSize;
    p.depth = 1.4f;
    p.texture = textureId(look.texture);
    p.lifetime = look.lifetime;
    std::copy(look.startColor, look.startColor + 4, p.startColor);
    p.fadeTime = look.fadeTime;
    p.endSize = look.endSize;
    std::copy(look.endColor, look.endColor + 4, p.endColor);
    p.speed = look.speed;
    p.spinRange = 8;
    p.spread = 3.14f;
    p.rate = look.rate;
    p.additive = look.additive;
    // The caller gets a new emitter and has to hand it on; makeGrenade attaches it to the grenade.
    return new ParticleEmiter(p);
}

// Builds the grenade at the cradle but does not put it into the scene, which is left to the
// caller. The CH4EXPL word is attached here, so the fuse test comes with the object.
SceneObject* makeGrenade()
{
    ObjectDesc desc(true, 0.4f, 0.0f, 0.4f, 0, 1.0f, textureId("particle4.tga"), 0, 1, 0, 0, 1);
    ObjectParts parts = makeCircleObject(desc, kCradle.x(), kCradle.y(), kGrenadeRadius);
    auto* grenade = new SceneObject(parts.physics, parts.graphics, SceneObject::kKindPlain);
    grenade->addAddition(new ObjectNameAdd("GRANADE"));
    grenade->addAddition(new CustomCallbackAdd("CH4EXPL"));
    grenade->addAddition(grenadeEmitter(kSmoke));
    grenade->addAddition(grenadeEmitter(kSparks));
    grenade->contactSounds = false;
    if (grenade->graphics)
        grenade->graphics->setCastsShadow(false);
    return grenade;
}

// Whether something struck the body hard enough to set its fuse off. While the hands hold it, their
// grip presses it against the floor or the wall it is lifted from, and that push says nothing of a
// fall or a knock: only what moves (stones, enemies) counts then.
bool hitHard(const PhysicsObject& body, bool held)
{
    for (const btPersistentManifold* manifold : body.contacts)
    {
        // Bullet may list the body as either side of the pair, so the other one has to be picked
        // out.
        const btCollisionObject* other = manifold->getBody0() == body.body ? manifold->getBody1() : manifold->getBody0();
        if (held && other->isStaticObject())
            continue;
        // Each contact point is judged alone: two points of 60 do not set the fuse off, one of 101
        // does.
        for (int i = 0; i < manifold->getNumContacts(); ++i)
            if (manifold->getContactPoint(i).getAppliedImpulse() > kFuseImpulse)
                return true;
    }
    return false;
}

// Tears the object's first joint away and throws it.
void releaseAndLaunch(SceneObject* object, float vx, float vy)
{
    btRigidBody* body = object->physics->body;
    if (body->getNumConstraintRefs() > 0)
        physicsModule->removeJoint(body->getConstraintRef(0));
    // Bullet does not move a sleeping body, and a stone that hung still may be asleep, so it is
    // woken for the velocity to take effect.
    body->activate(true);
    body->setLinearVelocity(btVector3(vx, vy, 0));
}

// Every stone of the group, or an empty list when one is missing or the first is no longer held.
template <size_t N> std::vector<SceneObject*> jointedGroup(const Throw (&stones)[N])
{
    std::vector<SceneObject*> group;
    for (const Throw& stone : stones)
    {
        SceneObject* object = findNamed(stone.name);
        if (!object || !object->physics)
            return {};
        group.push_back(object);
    }
    // Only the first stone's joint is tested. Once the group is thrown that joint is gone and the
    // list comes back empty, which keeps onCH4WYB from throwing it twice.
    return hasJoint(group.front()) ? group : std::vector<SceneObject*>{};
}

template <size_t N> void throwGroup(const std::vector<SceneObject*>& group, const Throw (&stones)[N])
{
    // Pairs object and velocity by index, so the group must be a full list from jointedGroup for
    // the same stones.
    for (size_t i = 0; i < N; ++i)
        releaseAndLaunch(group[i], stones[i].vx, stones[i].vy);
}

// The tester of the rhythm lock that is running and not on its way out, if any.
bool beatTesterRunning()
{
    // Only the first word of a script is compared. That is enough because the tester is started as
    // the lone word CH4BEATI; scripts that merely contain CH4BEAT begin with LOCK.
    for (So_Addition* head : physicsModule->globalScripts)
    {
        auto* word = dynamic_cast<CustomCallbackAdd*>(head);
        if (!word || word->getName() != "CH4BEATI")
            continue;
        const auto& queued = physicsModule->scriptRemovals;
        // A tester already queued for removal does not count, or it could keep its own successor
        // from starting.
        if (std::none_of(queued.begin(), queued.end(), [head](So_Addition* e) { return head->contains(e); }))
            return true;
    }
    return false;
}
} // namespace

void onCH4PLAT(SceneObject*, So_Addition*)
{
    SceneObject* plat = findNamed("PLAT");
    if (!plat || !plat->physics)
        return;
    // Chosen anew on each call, so the platform becomes light again as soon as it touches none of
    // the three.
    float mass = touchesAny(*plat, {"H1", "H2", "H3"}) ? kHeavyPlatform : kLightPlatform;
    btRigidBody* body = plat->physics->body;
    btVector3 inertia(0, 0, 0);
    // The inertia has to follow the mass: Bullet keeps the two apart, and with the old inertia the
    // platform would turn as if its mass had not changed.
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
}

// A second tester would count a block and then, at the next step, see it as the wrong one.
void onCH4BEAT(SceneObject*, So_Addition*)
{
    if (physicsModule && !beatTesterRunning())
        startGlobalScript("CH4BEATI");
}

void onCH4MOVE1(SceneObject*, So_Addition* element)
{
    // Started by the fifth correct beat.
    slideNamed(element, "MOVE1", 3080, 60, kSlideStep);
}

void onCH4BEATI(SceneObject*, So_Addition* element)
{
    SceneObject* greenBlock = findNamed("GREENC");
    SceneObject* blueBlock = findNamed("BLUEC");
    SceneObject* greyLamp = findNamed("LIGHTB");
    SceneObject* redLamp = findNamed("LIGHTR");
    if (!greenBlock || !blueBlock || !greyLamp || !redLamp)
        return;
    const int count = levelState[0];
    // After the fifth beat the count stays at 5, so a tester started later finds no row to read
    // and does nothing.
    if (count < 0 || count >= kBeatCount)
        return;
    const Beat& beat = kBeats[count];
    const bool greenOn = greenBlock->isTouching("GREENB");
    const bool blueOn = blueBlock->isTouching("BLUEB");
    const bool expectedOn = beat.green ? greenOn : blueOn;
    const bool otherOn = beat.green ? blueOn : greenOn;
    // With neither block in place the tester stays and looks again at the next step.
    if (!expectedOn && !otherOn)
        return;
    // The expected block is asked first, so if both are in place the beat counts as right.
    if (expectedOn)
    {
        levelState[0] = count + 1;
        setLamps(greyLamp, redLamp, beat.grey, beat.red);
        if (count + 1 < kBeatCount)
        {
            // The next tester comes only after the delay, and the held block is dropped. A block
            // still in place by then is judged again: a green one left from the first beat would
            // be wrong for the second and reset the count.
            startGlobalScript("LOCK SOUND kick.wav DELAY 30 CH4BEAT REMOVESCRIPT");
            dropHeld();
        }
        else
        {
            startGlobalScript("LOCK SOUND kick.wav SOUND anxiety4.wav DELAY 200 SAVEGAME REMOVESCRIPT");
            startGlobalScript("CH4MOVE1");
            dropHeld();
            sayLines(kOpened);
        }
    }
    else
    {
        levelState[0] = 0;
        startGlobalScript("LOCK SOUND kick1.wav DELAY 30 CH4BEAT REMOVESCRIPT");
        setLamps(greyLamp, redLamp, 0.1f, 0);
        dropHeld();
        // Only a miss on the fifth beat is commented on; earlier ones just reset the count and dim
        // the lamps.
        if (count == kBeatCount - 1)
            sayLines(kFailedLast);
    }
    // This tester ends with its verdict, right or wrong. While beats remain, or after a miss, the
    // script started above brings a new one through CH4BEAT.
    physicsModule->removeScript(element);
}

void onCH4SPAWNI(SceneObject*, So_Addition*)
{
    spawnWalker(kWestEnd, kEastEnd);
    spawnWalker(kEastEnd, kWestEnd);
}

void onCH4SPAWN(SceneObject*, So_Addition*)
{
    // Ten CH4SPAWNI words of two walkers each make twenty, half from either end.
    startGlobalScript("LOCK SOUND stomp1.wav SOUND anxiety5.wav DELAY 60 CH4SPAWNI  DELAY 160 CH4SPAWNI DELAY 200 "
                "CH4SPAWNI CH4SPAWNI DELAY 100 CH4SPAWNI CH4SPAWNI DELAY 60 CH4SPAWNI DELAY 200 CH4SPAWNI "
                "CH4SPAWNI DELAY 260 CH4SPAWNI REMOVESCRIPT");
}

void onCH4MOVE2INI(SceneObject*, So_Addition*)
{
    startGlobalScript("CH4MOVE2");
}

void onCH4MOVE2(SceneObject*, So_Addition* element)
{
    slideNamed(element, "GATEND", 1192, -850, kSlideStep);
}

// Drawn from where it stands, like the first wave, so it does not streak in from the origin.
void onCH4SPAWNII(SceneObject*, So_Addition*)
{
    spawnWalker(kWestEnd, kEastEnd);
}

void onCH4CG(SceneObject*, So_Addition*)
{
    SceneObject* gates = findNamed("GATES");
    // Only the touch of LIGHTB starts the wave; until then GATES keeps its additions and can be
    // tested again.
    if (!gates || !gates->isTouching("LIGHTB"))
        return;
    // Five walkers by the delays: one at 440, three at 500 and one at 860. The separate script
    // below starts GATEND at 500 too, together with the group of three.
    startGlobalScript("LOCK SOUND anxiety6.wav DELAY 40 SOUND zom2.wav -V 60 DELAY 10 SOUND zom1.wav -V 60 DELAY 20 SOUND "
                "zom3.wav -V 60 DELAY 10 SOUND zom0.wav -V 60 DELAY 360 CH4SPAWNII DELAY 60 CH4SPAWNII CH4SPAWNII "
                "CH4SPAWNII DELAY 360 CH4SPAWNII REMOVESCRIPT");
    startGlobalScript("LOCK DELAY 500 CH4MOVE2INI REMOVESCRIPT");
    gates->clearAdditions();
}

// The grenade is put back still: with its spin kept it would roll off the cradle and go off again.
void onCH4EXPL(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->physics)
        return;
    owner->contactSounds = false;
    btRigidBody* body = owner->physics->body;
    Player* player = currentCharacter();
    Hands* hands = player ? player->hands() : nullptr;
    // Worked out before the impact test, because a held grenade ignores static bodies there. The
    // joint is asked for as well, so a remembered object that no longer hangs on anything does not
    // count as held.
    const bool held = hands && hands->heldObject == owner && body->getNumConstraintRefs() > 0;
    if (!hitHard(*owner->physics, held))
        return;
    startGlobalScript("LOCK SOUND explosion.wav REMOVESCRIPT");
    // The hands let go before the body is moved, or their hold would still tie them to a grenade
    // that is back at its cradle.
    if (held)
        hands->release(false);
    physicsModule->reinsertBody(owner->physics);
    // The place of the blast is read before the body goes back to the cradle; burst below needs
    // the old place too.
    const btVector3 at = originOf(owner);
    for (btRigidBody* hit : physicsModule->queryBox(at.x(), at.y(), kBlastHalfSize, kBlastHalfSize))
        if (auto* object = static_cast<SceneObject*>(hit->getUserPointer()))
            object->damage(kBlastDamage);
    burst(owner, 100);
    body->getWorldTransform().setOrigin(kCradle);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    // Keeps the jump to the cradle from being taken for movement during the last step; the bounds
    // are refreshed next, so that they match the new place.
    owner->physics->previousTransform = body->getWorldTransform();
    physicsModule->refreshBounds(owner->physics);
}

void onCH4KOC(SceneObject* owner, So_Addition*)
{
    if (!owner || !owner->physics)
        return;
    const char* const ingredients[3] = {"GRI", "PUI", "YEI"};
    int arrived = 0;
    for (int i = 0; i < 3; ++i)
    {
        // The cell makes each ingredient count as new only at its first touch, even if it is taken
        // out and put in again.
        if (levelState[1 + i] == 0 && owner->isTouching(ingredients[i]))
        {
            levelState[1 + i] = 1;
            ++arrived;
        }
    }
    // Two ingredients arriving in the same call are both remembered but set off neither the burst
    // nor the lines.
    if (arrived == 1)
    {
        burst(owner, 100);
        startGlobalScript("LOCK SOUND explosion.wav REMOVESCRIPT");
        const bool allSeen = levelState[1] == 1 && levelState[2] == 1 && levelState[3] == 1;
        Player* player = currentCharacter();
        // When this was the last one missing, the general remark is left out, and the lines for
        // the finished brew can follow below.
        if (!allSeen && player)
        {
            player->stopTalk();
            sayLines(kIngredient);
        }
    }
    // One grenade at a time: it keeps its name after a blast, so no second one is brewed while it
    // exists.
    if (findNamed("GRANADE"))
        return;
    // Having been seen is not enough; all three must touch the owner during this call.
    if (!owner->isTouching("GRI") || !owner->isTouching("PUI") || !owner->isTouching("YEI"))
        return;
    startGlobalScript("LOCK SOUND explosion.wav DELAY 60 SOUND kick2.wav DELAY 60 SAVEGAME REMOVESCRIPT");
    SceneObject* grenade = makeGrenade();
    if (Player* player = currentCharacter())
    {
        player->stopTalk();
        sayLines(kBrewed);
    }
    SceneManager::getInstance()->addObject(grenade);
}

void onCH4WYB(SceneObject*, So_Addition*)
{
    SceneObject* grenade = findNamed("GRANADE");
    // The grenade's touch with one of the first four stones opens both groups, so they can fly in
    // the same call. Each group is then guarded by its own joint test.
    if (!grenade || !touchesAny(*grenade, {"G1", "G2", "G3", "G4"}))
        return;
    std::vector<SceneObject*> first = jointedGroup(kFirstStones);
    if (!first.empty())
    {
        if (SceneObject* teller = findNamed("GATETEL"))
            if (So_Addition* dialog = teller->getAddition(DialogAdd::kType))
                dialog->lock();
        throwGroup(first, kFirstStones);
        startGlobalScript("LOCK SOUND quake.wav SOUND pisk.wav -V 30 SOUND anxiety4.wav DELAY 30 SOUND exlposion.wav DELAY 20 "
                    "SOUND pebbl1.wav SOUND exlposion.wav DELAY 40 SOUND pebbl1.wav DELAY 20 SOUND pebbl4.wav DELAY 40 "
                    "SOUND pebbl3.wav REMOVESCRIPT");
        // Indexes follow kFirstStones: the bursts come from G2 and G3, the dust from G4.
        burst(first[1], 100);
        burst(first[2], 150);
        dust(first[3], 10);
    }
    std::vector<SceneObject*> second = jointedGroup(kSecondStones);
    if (!second.empty())
    {
        throwGroup(second, kSecondStones);
        burst(second[0], 100);
        burst(second[2], 150);
        dust(second[1], 10);
        sayLines(kStonesGone);
    }
}

void onCH4TH1SUPRE(SceneObject*, So_Addition*)
{
    if (Player* player = currentCharacter())
    {
        player->stopTalk();
        sayLines(kAfterFirstTip);
    }
}

void onCH4TH1SUP(SceneObject*, So_Addition*)
{
    // CH4TH1SUPRE stands behind the tip and UNLOCKSIM, so its lines are spoken only when the
    // simulation runs again.
    startGlobalScript(std::string(kTipScriptHead) + "107" + kTipScriptTail + "CH4TH1SUPRE REMOVESCRIPT");
}

void onCH4TH1(SceneObject* owner, So_Addition*)
{
    if (!owner)
        return;
    // The tip runs in a global script because the owner is deleted at the same time, and a script
    // of its own would go with it.
    startGlobalScript("LOCK CH4TH1SUP REMOVESCRIPT");
    SceneManager::getInstance()->deleteLater(owner);
}

void onCH4TH2SUP(SceneObject*, So_Addition*)
{
    SceneObject* marker = findNamed("TH2");
    // The marker is looked up before the tip starts. Clearing its additions stops it from firing
    // again, while the object itself stays, unlike the owner in CH4TH1.
    if (!marker)
        return;
    startGlobalScript(std::string(kTipScriptHead) + "112" + kTipScriptTail + "REMOVESCRIPT");
    marker->clearAdditions();
}

void onCH4TH2(SceneObject*, So_Addition*)
{
    startGlobalScript("LOCK CH4TH2SUP REMOVESCRIPT");
}
