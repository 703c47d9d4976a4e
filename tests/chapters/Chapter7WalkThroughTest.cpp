#include "chapters/ChapterObjects.h"

#include "core/Config.h"
#include "platform/Paths.h"
#include "sceneManager/SceneData.h"

// Chapter 7 played through on its real map, started by its real set-up word: the lock, the
// teleporter, the bridge and its save, the lift, the corridor, the enemies' hall, the trap, the
// ghost's way out and the end. The player is put where each stage begins.

namespace {
std::string modifier(const std::string& key)
{
    try
    {
        return getModifier(key);
    }
    catch (...)
    {
        return std::string();
    }
}

int enemiesIn(const SceneManager* scene)
{
    int count = 0;
    for (SceneObject* object : scene->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            ++count;
    return count;
}
} // namespace

class Chapter7WalkThroughTest : public ChapterObjectsTest
{
protected:
    void touch(SceneObject* trigger)
    {
        ASSERT_NE(trigger, nullptr);
        putPlayerOn(trigger);
        steps(2);
    }

    // Drops the piece just above its socket and lets it settle.
    void dropIntoSocket(int n)
    {
        const btVector3 mark = positionOf(named("SW" + std::to_string(n)));
        putAt(named("SWEET" + std::to_string(n)), mark.x(), mark.y() + 20);
        steps(60);
    }

    // Where the named object lies in the save file.
    static bool savedPosition(const std::string& file, const std::string& name, btVector3& at)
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
};

TEST_F(Chapter7WalkThroughTest, FromTheLockToTheEnd)
{
    for (const char* word : {"CH7WYTEL", "ISAVEGAME", "SECRET7", "CH7UNTRAP", "CH7CRGHOST", "CH7END", "CHAPTER8INTRO"})
        watch(word);
    ASSERT_TRUE(startChapter(7));
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 1.0f);
    for (const char* name : {"TELEND", "TELEND1", "ZSOWA", "ZAMK", "OOOO", "OOO", "SPADAJ", "SLID1", "SLID2"})
        EXPECT_NE(named(name), nullptr) << name;
    for (int i = 1; i <= 13; ++i)
        EXPECT_NE(named("W" + std::to_string(i)), nullptr);
    for (int i = 1; i <= 9; ++i)
        EXPECT_NE(named("H" + std::to_string(i))->getAddition(DamageAdd::kType), nullptr);
    EXPECT_LE(distance(named("ZAMK"), 1700, 837), 200.0f) << "the bridge must be down before the save";
    steps(2);
    EXPECT_EQ(tipShown(), getText(210));

    // A piece on the first pad arrives at its end, silently.
    SceneObject* piece = named("SWEET1");
    putAt(piece, positionOf(holdingWord("CH7TELE")).x(), positionOf(holdingWord("CH7TELE")).y() + 8);
    ASSERT_TRUE(stepUntil([&] { return distance(piece, 600, 120) < 20.0f; }, 3));
    EXPECT_FALSE(hasPlayed("explosion.wav"));

    // Three pieces in their sockets open nothing; the fourth does.
    SceneObject* lock = holdingWord("CH7LOCKMECH");
    for (int n = 1; n <= 3; ++n)
        dropIntoSocket(n);
    EXPECT_EQ(timesPlayed("switch.wav"), 3);
    EXPECT_FALSE(lock->additions.empty());
    EXPECT_NE(named("H1")->getAddition(DamageAdd::kType), nullptr);
    dropIntoSocket(4);
    EXPECT_EQ(timesPlayed("switch.wav"), 4);
    EXPECT_TRUE(lock->additions.empty());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(named("H" + std::to_string(i))->getAddition(DamageAdd::kType), nullptr) << i;
    ASSERT_TRUE(stepUntil([&] { return distance(named("ZSOWA"), 1004, 200) < 0.01f; }, 200));

    // Over the disarmed strip unharmed, up to the second switch: the bridge comes down and the
    // save written 155 steps later holds it in place.
    putPlayerOn(named("H3"));
    steps(20);
    EXPECT_EQ(character()->statistics.health, 100);
    const int savesBefore = timesFired("ISAVEGAME");
    putPlayerOn(holdingWord("CH7WYTEL"));
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH7WYTEL") == 1; }, 2));
    for (int i = 6; i <= 9; ++i)
        EXPECT_EQ(named("H" + std::to_string(i))->getAddition(DamageAdd::kType), nullptr) << i;
    EXPECT_EQ(volumeOf("switchoff.wav"), 60);
    int stepsToSave = 0;
    while (timesFired("ISAVEGAME") == savesBefore && stepsToSave < 300)
    {
        steps(1);
        ++stepsToSave;
    }
    EXPECT_EQ(stepsToSave, 155);
    btVector3 savedBridge(0, 0, 0);
    ASSERT_TRUE(savedPosition(modifier("ACTUAL_SAVE"), "ZAMK", savedBridge));
    EXPECT_NEAR(savedBridge.distance(btVector3(1700, 837, 0)), 0, 0.01f);
    EXPECT_NEAR(distance(named("OOOO"), positionOf(named("OOO")).x(), positionOf(named("OOO")).y()), 0, 0.01f);

    // The lift's switch sends it up.
    SceneObject* lift = holdingWord("CH7JAZDA");
    touch(holdingWord("CH7TOGLE"));
    ASSERT_TRUE(stepUntil([&] { return distance(lift, 2474, 1000) < 0.01f; }, 100));

    // The corridor: the strong enemy, the damped and capped boxes, the sounds and the secret.
    auto* strong = dynamic_cast<EvilPlayer*>(holdingWord("CH7STRONG"));
    ASSERT_NE(strong, nullptr);
    EXPECT_FLOAT_EQ(strong->statistics.speed, 400);
    EXPECT_FLOAT_EQ(holdingWord("CH7DAMP")->physics->body->getLinearDamping(), 0.9f);
    SceneObject* capped = holdingWord("CH7CAPVEL");
    capped->physics->body->setLinearVelocity(btVector3(900, 0, 0));
    steps(1);
    EXPECT_LE(capped->physics->body->getLinearVelocity().length(), 300.5f);
    // Heard or not (the camera stays where it was without drawing), the pass sound takes its draw.
    const uint32_t drawsBefore = engineRandomState;
    touch(holdingWord("CH7PASSS"));
    EXPECT_NE(engineRandomState, drawsBefore);
    touch(holdingWord("SECRET7"));
    EXPECT_EQ(timesFired("SECRET7"), 1);

    // The enemies' hall.
    const int before = enemiesIn(SceneManager::getInstance());
    touch(holdingWord("CH7ENE"));
    EXPECT_EQ(enemiesIn(SceneManager::getInstance()), before + 6);

    // The trapdoor gives way; caught in the cell; released by its own delay.
    SceneObject* trapdoor = holdingWord("CH7ZAPAD");
    putPlayerOn(trapdoor);
    steps(1);
    EXPECT_EQ(trapdoor->physics->body->getNumConstraintRefs(), 0);
    EXPECT_NE(speechOf(character()).size(), 0u);
    touch(holdingWord("CH7TRAPED"));
    EXPECT_EQ(graphics->ambientTarget[0], 0.0f);
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH7UNTRAP") == 1; }, 700));
    EXPECT_EQ(named("SPADAJ")->physics->body->getNumConstraintRefs(), 0);
    // In the tunnel beside the first plug. The released enemies hunt whoever stands still; the
    // player is shielded so that the ghost's walk can be followed step by step.
    putPlayerAt(7906, -1224);
    character()->statistics.armour = 100;
    int stepsToGhost = 0;
    while (timesFired("CH7CRGHOST") == 0 && stepsToGhost < 600)
    {
        steps(1);
        ++stepsToGhost;
    }
    EXPECT_EQ(stepsToGhost, 499);
    SceneObject* ghost = named("GHOST2");
    ASSERT_NE(ghost, nullptr);
    EXPECT_LT(distance(ghost, 7906, -1200), 3.0f);
    ASSERT_TRUE(stepUntil([&] { return distance(named("SLID1"), 7906, -1250) < 0.01f; }, 700));
    EXPECT_NEAR(distance(named("SLID2"), 8506, -1250), 0, 0.01f);

    // The ghost leads the way out; at the eighth waypoint the player is near enough to answer.
    ASSERT_TRUE(stepUntil([&] { return nameOf(ghost) == "GHOST8"; }, 2000));
    putPlayerAt(10650 - 300, -1224);
    ASSERT_TRUE(stepUntil([&] { return nameOf(ghost) == "GHOST9"; }, 400));
    const std::vector<std::string> says = speechOf(character());
    EXPECT_NE(std::find(says.begin(), says.end(), getText(203)), says.end());
    ASSERT_TRUE(stepUntil([&] { return nameOf(ghost) == "GHOST13"; }, 3000));

    putPlayerOn(holdingWord("CH7END"));
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH7END") == 1; }, 3));
    EXPECT_EQ(modifier("MAGIC_NUMBER"), "000000001000000");
    int stepsToIntro = 0;
    while (timesFired("CHAPTER8INTRO") == 0 && stepsToIntro < 200)
    {
        steps(1);
        ++stepsToIntro;
    }
    EXPECT_EQ(stepsToIntro, 99);
}
