#pragma once
#include "chapters/WalkThroughSupport.h"

#include "levels/LevelActions.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <btBulletDynamicsCommon.h>

// Chapter 12 from its set-up to CH12END: the ghost's first talk, the piece carried onto its
// holder so that the lid gives way, the save point, the ghost's second talk, the arena and its
// four waves (each enemy killed by a light shone on it), the field's lift, the secret ledge and the
// altar's ending. The walk must watch CH12GHOST, CH12GHOST2, CH12PRE, SAVEGAME, CH12SPAWN1,
// CH12SPAWN2, CH12SPAWN3, CH12GRAVITY, SECRET12, CH12PORI and CH12END.
namespace chapter12 {
// Every enemy in a light bright enough to kill it; true once none is left.
inline bool killEnemies(WalkThroughTest& walk)
{
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            if (auto* reader = dynamic_cast<LightReaderAdd*>(object->getAddition(LightReaderAdd::kType)))
                reader->red = reader->green = reader->blue = 255;
    return walk.stepUntil([] { return WalkThroughTest::enemyCount() == 0; }, 300);
}

inline int spawnedFrom(const WalkThroughTest& walk, int spawn)
{
    return walk.timesFired("CH12SPAWN" + std::to_string(spawn));
}

inline float heightOf(const SceneObject* object)
{
    return WalkThroughTest::positionOf(object).y();
}

// What the end of the waves gives the field: glitter, a lift a little stronger than gravity, a hum.
inline void expectFieldAwake(const SceneObject* field)
{
    auto* emitter = dynamic_cast<ParticleEmiter*>(field->getAddition(ParticleEmiter::kType));
    ASSERT_NE(emitter, nullptr);
    EXPECT_FLOAT_EQ(emitter->properties.rate, 1.5f);
    auto* lift = dynamic_cast<ForcefieldAdd*>(field->getAddition(ForcefieldAdd::kType));
    ASSERT_NE(lift, nullptr);
    EXPECT_FLOAT_EQ(lift->strength, 1.05f);
    auto* hum = dynamic_cast<SoundSourceAdd*>(field->getAddition(SoundSourceAdd::kType));
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->file, "mysteryloop2.wav");
    EXPECT_EQ(hum->volume, 128);
}
} // namespace chapter12

inline void playChapter12(WalkThroughTest& walk)
{
    using chapter12::heightOf;
    for (const char* name : {"PRET", "SAVE", "SAVEDEST", "ZAMK", "ZAMKDEST", "SPAWN1", "SPAWN2", "SPAWN3", "DEST1",
                             "DEST2", "FLASH", "GRAVITY", "ALIG", "ZAR1", "ZAR2", "ZAR3", "ZAR4", "ZAR5"})
        ASSERT_NE(walk.named(name), nullptr) << name;
    for (int i = 1; i <= 6; ++i)
        ASSERT_NE(walk.named("E" + std::to_string(i)), nullptr);
    SceneObject* spawn1 = walk.named("SPAWN1");
    SceneObject* field = walk.named("GRAVITY");
    auto* fieldEmitter = dynamic_cast<ParticleEmiter*>(field->getAddition(ParticleEmiter::kType));
    ASSERT_NE(fieldEmitter, nullptr);
    EXPECT_FLOAT_EQ(fieldEmitter->properties.rate, 0) << "the field is idle";
    const float zamkTravel =
        WalkThroughTest::positionOf(walk.named("ZAMK")).distance(WalkThroughTest::positionOf(walk.named("ZAMKDEST")));
    EXPECT_LE(zamkTravel, 480.0f);

    // The ghost's first talk, the player held while it lasts.
    walk.putPlayerOn(walk.holdingWord("CH12GHOST"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH12GHOST") == 1; }, 3));
    SceneObject* ghost = walk.named("GHOST");
    ASSERT_NE(ghost, nullptr);
    walk.steps(2);
    EXPECT_TRUE(movementLocked);
    ASSERT_TRUE(walk.stepUntil([] { return !movementLocked; }, 1000));
    EXPECT_LT(heightOf(ghost), -9000.0f) << "the ghost went out of sight";

    // The piece, picked up and carried onto its holder on the lid; SAVE comes down to SAVEDEST.
    SceneObject* piece = walk.named("PRET");
    SceneObject* holder = walk.holdingWord("CH12PRET");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(jointCount(holder), 0);
    const btVector3 lying = WalkThroughTest::positionOf(piece);
    walk.putPlayerAt(lying.x() - 22, 15.5f);
    walk.steps(2);
    Hands* hands = walk.character()->hands();
    ASSERT_NE(hands, nullptr);
    ASSERT_TRUE(hands->tryPick(true)) << "the piece can be carried";
    // Set down on the holder from the hall's edge (a carried body moved away from the hands would be
    // yanked back).
    hands->release(true);
    const btVector3 stand = WalkThroughTest::positionOf(holder);
    walk.putPlayerAt(stand.x() - 400, 15.5f);
    walk.putAt(piece, stand.x(), stand.y() + 16);
    ASSERT_TRUE(walk.stepUntil([&] { return !carriesWord(holder, "CH12PRET"); }, 5)) << "the piece locked on";
    EXPECT_LT(
        WalkThroughTest::positionOf(walk.named("SAVE")).distance(WalkThroughTest::positionOf(walk.named("SAVEDEST"))),
        0.01f);
    // The lid's motor bears the holder and the light piece; the piece turns heavy and the lid
    // swings down.
    walk.steps(30);
    EXPECT_GT(heightOf(holder), 0.0f);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH12PRE") == 1; }, 60));
    ASSERT_TRUE(walk.stepUntil([&] { return heightOf(holder) < -150; }, 240)) << "the lid gave way";

    // Down the shaft past the tipped lid, which stays open, to the save point and the ghost's
    // second place.
    walk.steps(120);
    walk.putPlayerAt(1015, 0);
    ASSERT_TRUE(walk.stepUntil([&] { return heightOf(walk.player()) < -370; }, 240));
    const int saves = walk.timesFired("SAVEGAME");
    walk.putPlayerOn(walk.named("SAVE"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("SAVEGAME") == saves + 1; }, 3));
    walk.steps(120);
    walk.putPlayerOn(walk.holdingWord("CH12GHOST2"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH12GHOST2") == 1; }, 3));
    EXPECT_GT(heightOf(ghost), -450.0f) << "the ghost came back";
    ASSERT_TRUE(walk.stepUntil([] { return !movementLocked; }, 1002));

    // Into the arena: the guards come out and the lock shuts before the first wave's save.
    walk.putPlayerOn(walk.holdingWord("CH12WAVESTART"));
    const int savesBeforeFight = walk.timesFired("SAVEGAME");
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::enemyCount() == 6; }, 3)) << "the guards";
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("SAVEGAME") == savesBeforeFight + 1; }, 200));
    EXPECT_TRUE(walk.near(walk.named("ZAMK"), WalkThroughTest::positionOf(walk.named("ZAMKDEST")).x(),
                          WalkThroughTest::positionOf(walk.named("ZAMKDEST")).y()))
        << "the lock is shut when the save is made";

    // The flash over its plate: stepped on, it sparks and its dim lights turn white, a pool to lure
    // the enemies into.
    SceneObject* flash = walk.named("FLASH");
    auto* flashLight = dynamic_cast<LightAdd*>(flash->getAddition(LightAdd::kType));
    ASSERT_NE(flashLight, nullptr);
    EXPECT_LT(flashLight->properties.red, 0.5f);
    ASSERT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 300)) << "the save's pause ends";
    walk.standOn(walk.holdingWord("CH12FLASH"));
    ASSERT_TRUE(walk.stepUntil([&] { return flashLight->properties.red == 1.0f; }, 40)) << "the flash sparked";
    walk.putPlayerAt(1600, -384.5f);

    struct Wave
    {
        const char* waitingWord;
        int fromSpawn[3];
    } const waves[] = {
        {"CH12WAVE2", {5, 1, 2}}, {"CH12WAVE3", {1, 1, 6}}, {"CH12WAVE4", {5, 7, 5}}, {"CH12KONIECWAVE", {5, 7, 5}}};
    int spawned[3] = {0, 0, 0};
    for (const Wave& wave : waves)
    {
        SCOPED_TRACE(wave.waitingWord);
        ASSERT_TRUE(walk.stepUntil([&] { return carriesWord(spawn1, wave.waitingWord); }, 2000));
        for (int n = 0; n < 3; ++n)
        {
            const int now = chapter12::spawnedFrom(walk, n + 1);
            EXPECT_EQ(now - spawned[n], wave.fromSpawn[n]) << "from SPAWN" << n + 1;
            spawned[n] = now;
        }
        ASSERT_TRUE(chapter12::killEnemies(walk));
        walk.steps(2);
    }
    EXPECT_TRUE(spawn1->additions.empty());
    chapter12::expectFieldAwake(field);

    // The field lifts the player up to the altar room's floor, no higher.
    const btVector3 column = WalkThroughTest::positionOf(field);
    walk.putPlayerAt(column.x(), -384.5f);
    ASSERT_TRUE(walk.stepUntil([&] { return heightOf(walk.player()) > -70; }, 900)) << "lifted to the altar room";
    float highest = heightOf(walk.player());
    for (int i = 0; i < 200; ++i)
    {
        walk.steps(1);
        highest = std::max(highest, heightOf(walk.player()));
    }
    EXPECT_LT(highest, 40.0f) << "the ledge is out of reach without the secret";

    // The secret: the corner trigger doubles the lift, which throws the player up past the ledge.
    walk.putPlayerOn(walk.holdingWord("CH12GRAVITY"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH12GRAVITY") == 1; }, 3));
    walk.putPlayerAt(column.x(), -384.5f);
    SceneObject* secret = walk.holdingWord("SECRET12");
    ASSERT_NE(secret, nullptr);
    ASSERT_TRUE(walk.stepUntil([&] { return heightOf(walk.player()) > heightOf(secret) - 10; }, 600))
        << "thrown up to the secret ledge";
    walk.putPlayerOn(secret);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET12") == 1; }, 3));

    // The altar with no enemy left: the stones fall, ALIG swells, and the chapter ends once although
    // the player stays on the altar.
    SceneObject* altar = walk.holdingWord("CH12ALTAR");
    ASSERT_NE(altar, nullptr);
    walk.putPlayerOn(altar);
    walk.steps(2);
    EXPECT_GT(walk.named("ZAR1")->physics->body->getLinearVelocity().x(), 0);
    EXPECT_TRUE(movementLocked);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH12PORI") == 1; }, 400));
    auto* glow = dynamic_cast<LightAdd*>(walk.named("ALIG")->getAddition(LightAdd::kType));
    ASSERT_NE(glow, nullptr);
    const float before = glow->properties.size;
    walk.steps(10);
    EXPECT_NEAR(glow->properties.size - before, 2.0f, 0.01f);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH12END") == 1; }, 1000));
}
