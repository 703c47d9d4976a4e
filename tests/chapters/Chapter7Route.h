#pragma once
#include "chapters/WalkThroughSupport.h"

#include "core/EngineRandom.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/So_Addons/DamageAdd.h"

// Chapter 7 from its set-up to its end word: the lock, the teleporter, the bridge and its save, the
// lift, the corridor and the secret, the enemies' hall, the trap, the ghost's way out and the end.
namespace chapter7route {
inline int enemiesIn(const SceneManager* scene)
{
    int count = 0;
    for (SceneObject* object : scene->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            ++count;
    return count;
}

// Drops the piece just above its socket and lets it settle.
inline void dropIntoSocket(WalkThroughTest& walk, int n)
{
    const btVector3 mark = ChapterTest::positionOf(walk.named("SW" + std::to_string(n)));
    walk.putAt(walk.named("SWEET" + std::to_string(n)), mark.x(), mark.y() + 20);
    walk.steps(60);
}

// Where the named object lies in the save file.
inline bool savedPosition(const std::string& file, const std::string& name, btVector3& at)
{
    SceneData data = loadSceneFile(userPath + "save\\" + file, true);
    bool found = false;
    for (SceneObject* object : data.objects)
        if (const std::string* own = object->name(); own && *own == name && object->physics)
        {
            at = object->physics->body->getWorldTransform().getOrigin();
            found = true;
        }
    data.discard();
    return found;
}
} // namespace chapter7route

inline void playChapter7(WalkThroughTest& walk)
{
    walk.steps(2);
    EXPECT_EQ(walk.tipShown(), getText(210));

    // A piece on the first pad arrives at its end, silently.
    SceneObject* piece = walk.named("SWEET1");
    walk.putAt(piece, ChapterTest::positionOf(walk.holdingWord("CH7TELE")).x(),
               ChapterTest::positionOf(walk.holdingWord("CH7TELE")).y() + 8);
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::distance(piece, 600, 120) < 20.0f; }, 3));
    EXPECT_FALSE(walk.hasPlayed("explosion.wav"));

    // Three pieces in their sockets open nothing; the fourth does.
    SceneObject* lock = walk.holdingWord("CH7LOCKMECH");
    for (int n = 1; n <= 3; ++n)
        chapter7route::dropIntoSocket(walk, n);
    EXPECT_EQ(walk.timesPlayed("switch.wav"), 3);
    EXPECT_FALSE(lock->additions.empty());
    EXPECT_NE(walk.named("H1")->getAddition(DamageAdd::kType), nullptr);
    chapter7route::dropIntoSocket(walk, 4);
    EXPECT_EQ(walk.timesPlayed("switch.wav"), 4);
    EXPECT_TRUE(lock->additions.empty());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(walk.named("H" + std::to_string(i))->getAddition(DamageAdd::kType), nullptr) << i;
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::distance(walk.named("ZSOWA"), 1004, 200) < 0.01f; }, 200));

    // Over the disarmed strip unharmed, up to the second switch: the bridge comes down and the
    // save written 155 steps later holds it in place.
    walk.putPlayerOn(walk.named("H3"));
    walk.steps(20);
    EXPECT_EQ(walk.character()->statistics.health, 100);
    const int savesBefore = walk.timesFired("ISAVEGAME");
    walk.putPlayerOn(walk.holdingWord("CH7WYTEL"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH7WYTEL") == 1; }, 2));
    for (int i = 6; i <= 9; ++i)
        EXPECT_EQ(walk.named("H" + std::to_string(i))->getAddition(DamageAdd::kType), nullptr) << i;
    EXPECT_EQ(walk.volumeOf("switchoff.wav"), 60);
    int stepsToSave = 0;
    while (walk.timesFired("ISAVEGAME") == savesBefore && stepsToSave < 300)
    {
        walk.steps(1);
        ++stepsToSave;
    }
    EXPECT_EQ(stepsToSave, 155);
    btVector3 savedBridge(0, 0, 0);
    ASSERT_TRUE(chapter7route::savedPosition(WalkThroughTest::configValue("ACTUAL_SAVE"), "ZAMK", savedBridge));
    EXPECT_NEAR(savedBridge.distance(btVector3(1700, 837, 0)), 0, 0.01f);
    EXPECT_NEAR(WalkThroughTest::distance(walk.named("OOOO"), ChapterTest::positionOf(walk.named("OOO")).x(),
                                          ChapterTest::positionOf(walk.named("OOO")).y()),
                0, 0.01f);

    // The lift's switch sends it up.
    SceneObject* lift = walk.holdingWord("CH7JAZDA");
    walk.touch(walk.holdingWord("CH7TOGLE"));
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::distance(lift, 2474, 1000) < 0.01f; }, 100));

    // The corridor: the strong enemy, the damped and capped boxes, the sounds and the secret.
    auto* strong = dynamic_cast<EvilPlayer*>(walk.holdingWord("CH7STRONG"));
    ASSERT_NE(strong, nullptr);
    EXPECT_FLOAT_EQ(strong->statistics.speed, 400);
    EXPECT_FLOAT_EQ(walk.holdingWord("CH7DAMP")->physics->body->getLinearDamping(), 0.9f);
    SceneObject* capped = walk.holdingWord("CH7CAPVEL");
    capped->physics->body->setLinearVelocity(btVector3(900, 0, 0));
    walk.steps(1);
    EXPECT_LE(capped->physics->body->getLinearVelocity().length(), 300.5f);
    // Heard or not (the camera stays where it was without drawing), the pass sound takes its draw.
    const uint32_t drawsBefore = engineRandomState;
    walk.touch(walk.holdingWord("CH7PASSS"));
    EXPECT_NE(engineRandomState, drawsBefore);
    walk.touch(walk.holdingWord("SECRET7"));
    EXPECT_EQ(walk.timesFired("SECRET7"), 1);

    // The enemies' hall.
    const int before = chapter7route::enemiesIn(SceneManager::getInstance());
    walk.touch(walk.holdingWord("CH7ENE"));
    EXPECT_EQ(chapter7route::enemiesIn(SceneManager::getInstance()), before + 6);

    // The trapdoor gives way; caught in the cell; released by its own delay.
    SceneObject* trapdoor = walk.holdingWord("CH7ZAPAD");
    walk.putPlayerOn(trapdoor);
    walk.steps(1);
    EXPECT_EQ(trapdoor->physics->body->getNumConstraintRefs(), 0);
    EXPECT_NE(ChapterTest::speechOf(walk.character()).size(), 0u);
    walk.touch(walk.holdingWord("CH7TRAPED"));
    EXPECT_EQ(walk.graphics->ambientTarget[0], 0.0f);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH7UNTRAP") == 1; }, 700));
    // As the plugs start to sink, a tip tells the way out: down through the holes.
    EXPECT_EQ(walk.tipShown(), getText(426));
    EXPECT_EQ(walk.named("SPADAJ")->physics->body->getNumConstraintRefs(), 0);
    // In the tunnel beside the first plug. The released enemies hunt whoever stands still; the
    // player is shielded so that the ghost's walk can be followed step by step.
    // How soon the enemies bite through the shield hangs on the draws and the tick the chapters
    // before left (the whole game's run plays them first), so it is kept up at every step while the
    // route watches the ghost: a death here reloads the last save, and the ghost watched is gone.
    walk.putPlayerAt(7906, -1224);
    const auto shielded = [&walk](auto done) {
        return [&walk, done] {
            walk.character()->statistics.armour = 100;
            return done();
        };
    };
    int stepsToGhost = 0;
    while (walk.timesFired("CH7CRGHOST") == 0 && stepsToGhost < 600)
    {
        walk.character()->statistics.armour = 100;
        walk.steps(1);
        ++stepsToGhost;
    }
    EXPECT_EQ(stepsToGhost, 499);
    SceneObject* ghost = walk.named("GHOST2");
    ASSERT_NE(ghost, nullptr);
    EXPECT_LT(WalkThroughTest::distance(ghost, 7906, -1200), 3.0f);
    ASSERT_TRUE(walk.stepUntil(
        shielded([&] { return WalkThroughTest::distance(walk.named("SLID1"), 7906, -1250) < 0.01f; }), 700));
    EXPECT_NEAR(WalkThroughTest::distance(walk.named("SLID2"), 8506, -1250), 0, 0.01f);

    // The ghost leads the way out; at the eighth waypoint the player is near enough to answer.
    ASSERT_TRUE(walk.stepUntil(shielded([&] { return WalkThroughTest::nameOf(ghost) == "GHOST8"; }), 2000));
    walk.putPlayerAt(10650 - 300, -1224);
    ASSERT_TRUE(walk.stepUntil(shielded([&] { return WalkThroughTest::nameOf(ghost) == "GHOST9"; }), 400));
    const std::vector<std::string> says = ChapterTest::speechOf(walk.character());
    EXPECT_NE(std::find(says.begin(), says.end(), getText(203)), says.end());
    ASSERT_TRUE(walk.stepUntil(shielded([&] { return WalkThroughTest::nameOf(ghost) == "GHOST13"; }), 3000));

    walk.putPlayerOn(walk.holdingWord("CH7END"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH7END") == 1; }, 3));
}
