#include "chapters8to15/SecretCallbacks.h"

#include "levels/LevelActions.h"
#include "core/Config.h"
#include "core/EngineRandom.h"
#include "core/Language.h"
#include "flow/ProgressBits.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/AchievementService.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addition.h"
#include "sound/SoundManager.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <string>

// The fifteen secrets: each find is kept in config.txt for good, rings the bell, unlocks its
// achievement and names itself in a tip with the count so far. Beside them, the small words some
// secret places need: muttering characters, chapter 6's ambush, chapter 9's deadly object and the
// condition that reveals chapter 10's secret.

namespace {
constexpr const char* kSecretsKey = "SECRETS";
constexpr int kSecretCount = 15;

struct SecretRow
{
    const char* achievement; // null: none
    unsigned tipText;
    bool hidesTip;
};

// Secret n is row n - 1 and bit n - 1.
constexpr SecretRow kSecrets[kSecretCount] = {
    {"A1", 334, true},  {"A2", 335, true},  {"A3", 336, true},   {"A4", 337, true},   {"A5", 338, true},
    {"A6", 339, true},  {"A7", 340, true},  {"A8", 341, true},   {"A9", 342, true},   {"A10", 343, true},
    {"A11", 344, true}, {"A12", 345, true}, {"A13", 346, true},  {"A14", 347, true},  {nullptr, 377, false},
};

// What secret 6 adds: a pause, a line, a pause, a line; then the frozen controls and the ambush.
constexpr SpokenLine kSecret6Lines[] = {{0, 200}, {381, 100}, {0, 200}, {382, 200}};

// Records the find and returns the tip to show; the caller shows it, last.
std::string recordSecret(int secret)
{
    const SecretRow& row = kSecrets[secret - 1];
    if (row.hidesTip)
        startGlobalScript("LOCK DELAY 350 TIP -1 REMOVESCRIPT");
    if (SoundManager::exists())
        SoundManager::getInstance()->play("minibell.wav", 128);
    if (row.achievement)
        setAchievement(row.achievement);
    ProgressBits found = ProgressBits::fromConfig(kSecretsKey);
    found.set(secret - 1);
    found.storeInConfig(kSecretsKey);
    saveConfig();
    return getText(row.tipText) + " (" + std::to_string(found.count()) + "/15)";
}

// A character that mutters now and then while it is silent.
struct TalkRow
{
    int chanceDivisor;
    bool groans;
    unsigned firstLine;
    unsigned lineCount;
};

// SECRET4TALK, SECRET4TALK1, SECRET4TALK2, SECRET5TALK, SECRET9TALK, SECRET11TALK.
constexpr TalkRow kTalkRows[] = {
    {300, true, 348, 5}, {200, true, 354, 3}, {200, true, 353, 1},
    {200, true, 357, 3}, {200, true, 360, 3}, {200, false, 363, 1},
};

// The enemy's groan, for any character: a plain one has no enemy logic but groans the same.
void groan(Player* who)
{
    const int variant = engineRandom() % 4;
    if (!SoundManager::exists())
        return;
    const btVector3 at = bodyOrigin(who);
    SoundManager::getInstance()->playFor("zom" + std::to_string(variant) + ".wav", at.x(), at.y(), at.z(),
                                         soundOwnerOf(who), 64, true);
}

// The draws come in a fixed order: the chance, the groan's own, the line.
void randomTalk(SceneObject* owner, const TalkRow& row)
{
    Player* who = owner ? owner->asPlayer() : nullptr;
    if (!who || who->textTimer >= 0)
        return;
    if (engineRandom() % row.chanceDivisor != 0)
        return;
    if (row.groans)
        groan(who);
    unsigned line = row.firstLine;
    if (row.lineCount > 1)
        line += static_cast<unsigned>(engineRandom()) % row.lineCount;
    const SpokenLine said[] = {{line, 200}, {0, 100}};
    queueLines(who, said);
}

// Enemies left in the scene, the player itself left out (in chapter 10 it is one of them).
int enemiesBesidesPlayer()
{
    if (!SceneManager::exists())
        return 0;
    const SceneObject* player = currentPlayerObject();
    int count = 0;
    for (const SceneObject* object : SceneManager::getInstance()->movingObjects)
        count += object->kind == SceneObject::kKindEvilPlayer && object != player;
    return count;
}

// Whether the element still stands in one of the owner's scripts; a cleared script may still be
// finishing its step, and its words must not act again.
bool stillHeld(const SceneObject* owner, const So_Addition* element)
{
    return !element || std::any_of(owner->additions.begin(), owner->additions.end(),
                                   [element](const So_Addition* addition) { return addition->contains(element); });
}

constexpr int kSecret10MostEnemies = 10;
constexpr int kDeadlyDamage = 101;
} // namespace

void onSECRET15TALK(SceneObject*, So_Addition*)
{
    SceneObject* old = findNamed("OLDCHAR");
    const SpokenLine oldLine[] = {{379, 200}};
    queueLines(old ? old->asPlayer() : nullptr, oldLine);
    sayLines({{0, 150}, {380, 200}});
}

void onSECRET15(SceneObject*, So_Addition*) { showTopTip(recordSecret(15)); }
void onSECRET1(SceneObject*, So_Addition*) { showTopTip(recordSecret(1)); }
void onSECRET2(SceneObject*, So_Addition*) { showTopTip(recordSecret(2)); }
void onSECRET3(SceneObject*, So_Addition*) { showTopTip(recordSecret(3)); }
void onSECRET4(SceneObject*, So_Addition*) { showTopTip(recordSecret(4)); }
void onSECRET5(SceneObject*, So_Addition*) { showTopTip(recordSecret(5)); }
void onSECRET7(SceneObject*, So_Addition*) { showTopTip(recordSecret(7)); }
void onSECRET8(SceneObject*, So_Addition*) { showTopTip(recordSecret(8)); }
void onSECRET9(SceneObject*, So_Addition*) { showTopTip(recordSecret(9)); }
void onSECRET10(SceneObject*, So_Addition*) { showTopTip(recordSecret(10)); }
void onSECRET11(SceneObject*, So_Addition*) { showTopTip(recordSecret(11)); }
void onSECRET12(SceneObject*, So_Addition*) { showTopTip(recordSecret(12)); }
void onSECRET13(SceneObject*, So_Addition*) { showTopTip(recordSecret(13)); }
void onSECRET14(SceneObject*, So_Addition*) { showTopTip(recordSecret(14)); }

void onSECRET4TALK(SceneObject* owner, So_Addition*) { randomTalk(owner, kTalkRows[0]); }
void onSECRET4TALK1(SceneObject* owner, So_Addition*) { randomTalk(owner, kTalkRows[1]); }
void onSECRET4TALK2(SceneObject* owner, So_Addition*) { randomTalk(owner, kTalkRows[2]); }
void onSECRET5TALK(SceneObject* owner, So_Addition*) { randomTalk(owner, kTalkRows[3]); }
void onSECRET9TALK(SceneObject* owner, So_Addition*) { randomTalk(owner, kTalkRows[4]); }
void onSECRET11TALK(SceneObject* owner, So_Addition*) { randomTalk(owner, kTalkRows[5]); }

void onSECRET6(SceneObject*, So_Addition*)
{
    const std::string tip = recordSecret(6);
    sayLines(kSecret6Lines);
    startGlobalScript("LOCK LOCKMOVEMENT DELAY 300 UNLOCKMOVEMENT DELAY 300 SECRET6SPAWN REMOVESCRIPT");
    showTopTip(tip);
}

void onSECRET6SPAWN(SceneObject*, So_Addition*)
{
    SceneObject* spawn = findNamed("SECRETSPAWN");
    if (bodyOf(spawn))
        spawnSettledEnemy(bodyOrigin(spawn), 160);
    startGlobalScript("LOCK SOUND kick2.wav SOUND anxiety1.wav REMOVESCRIPT");
}

void onSECRET9KILLPLAYER(SceneObject* owner, So_Addition*)
{
    btRigidBody* body = bodyOf(owner);
    SceneObject* player = currentPlayerObject();
    btRigidBody* playerBody = bodyOf(player);
    if (!body || !playerBody)
        return;
    // Every point the manifold holds counts: two points of touch are two hits in one step.
    for (const btPersistentManifold* manifold : owner->physics->contacts)
    {
        const btCollisionObject* other = manifold->getBody0() == body ? manifold->getBody1() : manifold->getBody0();
        if (other != playerBody)
            continue;
        for (int point = 0; point < manifold->getNumContacts(); ++point)
            player->damage(kDeadlyDamage);
    }
}

void onSECRET10CHECK(SceneObject* owner, So_Addition* element)
{
    if (!owner || !stillHeld(owner, element) || enemiesBesidesPlayer() > kSecret10MostEnemies)
        return;
    startGlobalScript("LOCK SECRET10 REMOVESCRIPT");
    // The owner is updating its additions now: they are detached at once and freed after its
    // update, so the check never runs again and nothing still running is freed under it.
    owner->clearAdditions();
}
