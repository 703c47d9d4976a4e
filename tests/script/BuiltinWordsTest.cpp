/*
 * Runs built-in script words and checks what they do to the save file, the player, the carried
 * box, joints and global flags. The fixture's run() parses a word and updates its element once,
 * without a simulation step; tests that depend on the order of things within a step add a script
 * and call steps() instead. The words act through shared globals such as currentPlayer,
 * movementLocked and cutSceneFlag, so the fixture sets these before a test. With the clock fixed,
 * the tests know the save's name in advance and can load it back.
 */
#include "script/SaveTestSupport.h"
#include "script/ScriptTestSupport.h"

#include "callbacks/BuiltinCallbacks.h"
#include "core/Config.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneFile.h"

#include <btBulletDynamicsCommon.h>

#include <filesystem>

namespace {

// A floor, and a character on it that is the current player, in a scene whose saves are named
// after a fixed time.
class BuiltinWordsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        languageTexts.clear();
        // Text n lies at index n - 1, so an expected "text 10" means the word used
        // languageTexts[9].
        for (int i = 1; i <= 50; ++i)
            languageTexts.push_back("text " + std::to_string(i));
        floor = addBox(0, 0, 1000, 10, 0);
        player = addPlayer(0);
        SceneManager::getInstance()->currentPlayer = player;
        saveClock = [] { return savedAt(2014, 3, 5, 9, 7, 3); };
        // A known earlier name lets a test tell a save that replaced the modifier from one that
        // left it alone.
        setModifier("ACTUAL_SAVE", "old.kdm");
        movementLocked = 0;
        cutSceneFlag = 1;
    }

    // These globals outlive the fixture, so they go back to the values SetUp gives them before
    // another test in the same process sees them.
    void TearDown() override
    {
        ScriptTest::TearDown();
        languageTexts.clear();
        movementLocked = 0;
        cutSceneFlag = 1;
    }

    // The circle has radius 15 around y = 25.5, so its lowest point is at 10.5. The kind goes to
    // the constructor and is also set on the finished character, and the scene manager is given
    // the object before the pointer is returned.
    static Player* addPlayer(float x, int kind = SceneObject::kKindPlayer)
    {
        PhysicsObject* body = PhysicsObject::makeCircleBody(x, 25.5f, 15, 0, 1, 1);
        auto* drawing = new PhysicsGraphicsObject(makeCirclePolygon(15, -1, -0.4f, 1, 0, 1, 1, 1, 1), body);
        auto* character = new Player(body, drawing, kind);
        character->kind = kind;
        SceneManager::getInstance()->addObject(character);
        return character;
    }

    // The element lives for this one update and is freed on return. A null owner runs the word as
    // a global script would, with no object to act on.
    static void run(const char* word, SceneObject* owner = nullptr)
    {
        std::unique_ptr<So_Addition> element(parseScript(word));
        element->update(owner);
    }

    static std::string savePath(const std::string& name) { return userPath + "save\\" + name; }

    SceneObject* floor = nullptr;
    Player* player = nullptr;
};
} // namespace

TEST(SaveFileName, NumbersGoWithoutLeadingZeros)
{
    struct Case
    {
        std::tm when;
        const char* name;
    };
    // The midnight row shows that a zero is still printed as one digit, giving 0;0;0 rather than
    // empty parts.
    const Case cases[] = {
        {savedAt(2014, 3, 5, 9, 7, 3), "save2014-3-5_9;7;3.kdm"},
        {savedAt(2026, 12, 31, 23, 59, 59), "save2026-12-31_23;59;59.kdm"},
        {savedAt(2001, 1, 1, 0, 0, 0), "save2001-1-1_0;0;0.kdm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveFileName(c.when), c.name);
}

TEST_F(BuiltinWordsTest, AnImmediateSaveWritesTheFolderTheFileAndTheConfig)
{
    // The folder has to be absent at the start, or finding it later would not show that the word
    // creates it.
    ASSERT_FALSE(std::filesystem::exists(TestEnvironment::folder() + "save"));
    // The player must be moving here, so that the zero velocity checked below can only come from
    // the save.
    player->physics->body->setLinearVelocity(btVector3(40, 10, 0));
    run("ISAVEGAME");
    const std::string name = "save2014-3-5_9;7;3.kdm";
    ASSERT_TRUE(std::filesystem::exists(TestEnvironment::folder() + "save/" + name));
    EXPECT_EQ(getModifier("ACTUAL_SAVE"), name);
    EXPECT_NE(TestEnvironment::readFile("config.txt").find("ACTUAL_SAVE " + name), std::string::npos)
        << "written to disk at once";
    EXPECT_EQ(player->physics->body->getLinearVelocity(), btVector3(0, 0, 0));
    EXPECT_TRUE(reloadsByteForByte(savePath(name)));
}

TEST_F(BuiltinWordsTest, ASaveThatCannotBeWrittenIsReportedAndChangesNothing)
{
    // A plain file already holding the name "save" keeps a folder of that name from being created,
    // which makes the write fail.
    TestEnvironment::writeFile("save", "a file where the save folder should be");
    testing::internal::CaptureStdout();
    run("ISAVEGAME");
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("could not be saved"), std::string::npos) << printed;
    EXPECT_EQ(getModifier("ACTUAL_SAVE"), "old.kdm");
    EXPECT_EQ(TestEnvironment::readFile("save"), "a file where the save folder should be");
}

TEST_F(BuiltinWordsTest, WithoutAPlayerNothingIsSaved)
{
    SceneManager::getInstance()->currentPlayer = nullptr;
    run("ISAVEGAME");
    EXPECT_FALSE(std::filesystem::exists(TestEnvironment::folder() + "save"));
    EXPECT_EQ(getModifier("ACTUAL_SAVE"), "old.kdm");
}

TEST_F(BuiltinWordsTest, ASaveInTheStepAnObjectBreaksApartReadsBack)
{
    SceneObject* vase = addBox(200, 30, 6, 6, 1);
    SceneObject* shelf = addBox(230, 30, 6, 6, 1);
    physicsModule->addJoint(new btHingeConstraint(*vase->physics->body, *shelf->physics->body, btVector3(6, 0, 0),
                                                  btVector3(-6, 0, 0), btVector3(0, 0, 1), btVector3(0, 0, 1), true));
    // Static storage lets the lambda reach the vase without a capture. The registered word
    // outlives this test, so the pointer is set afresh on each run.
    static SceneObject* toBreak = nullptr;
    toBreak = vase;
    // A second registration would keep the first callable and print a message, so the word is
    // registered only if it is absent.
    if (!callbackRegistry.count("BREAKVASE"))
        registerCallback("BREAKVASE", [](SceneObject*, So_Addition*) {
            if (SceneManager::getInstance()->hasObject(toBreak) && toBreak->graphics)
                toBreak->breakApart();
        });
    // The chain runs left to right within one step: the vase breaks first and the save follows at
    // once, with the hinge to the shelf having been added beforehand.
    physicsModule->addScript(parseScript("LOCK BREAKVASE ISAVEGAME"));
    testing::internal::CaptureStdout();
    steps(1);
    testing::internal::GetCapturedStdout();
    const std::string name = "save2014-3-5_9;7;3.kdm";
    ASSERT_EQ(getModifier("ACTUAL_SAVE"), name);
    EXPECT_TRUE(reloadsByteForByte(savePath(name)));
    EXPECT_FALSE(SceneManager::getInstance()->hasObject(vase)) << "gone at the end of the step";
}

TEST_F(BuiltinWordsTest, TheCarriedBoxIsSavedLooseAndStillAndCarriedOn)
{
    Hands* hands = new Hands();
    player->inventory->add(hands);
    hands->select();
    SceneObject* box = addBox(20, 25.5f, 5, 5, 1);
    steps(5);
    ASSERT_TRUE(hands->tryPick(true));
    steps(3);
    // The scene has no other joint, so a count of one means the holding joint exists.
    ASSERT_EQ(physicsModule->joints.size(), 1u);
    box->physics->body->setLinearVelocity(btVector3(0, 30, 0));
    run("ISAVEGAME");

    // The loaded data is only counted and then discarded; it is not put into the running scene,
    // where the original box and player go on.
    SceneData saved = loadSceneFile(savePath("save2014-3-5_9;7;3.kdm"), false);
    EXPECT_EQ(saved.joints.size(), 0u) << "no holding joint in the save";
    saved.discard();
    EXPECT_EQ(box->physics->body->getLinearVelocity(), btVector3(0, 0, 0));
    // The hands take it again at once, silently, by the same grip, though the hold had kept the two
    // bodies from touching.
    EXPECT_EQ(hands->heldObject, box);
    ASSERT_NE(hands->joint, nullptr);
    EXPECT_EQ(physicsModule->joints.size(), 1u);
    steps(30);
    EXPECT_EQ(hands->heldObject, box) << "still carried after the save";
    for (const SoundEvent& event : sounds)
        EXPECT_NE(event.name, "put.wav");
}

TEST_F(BuiltinWordsTest, TheShortTalkWordsReplaceWhatIsStillToBeSaid)
{
    run("TALK1");
    // A line leaves the queue when it starts. After 200 steps the first line's 180 are over and
    // the pause of 50 is 20 steps in, so both are gone and 13 - 2 = 11 remain.
    ASSERT_EQ(player->lines.size(), 13u);
    EXPECT_EQ(player->lines.front(), std::make_pair(std::string("text 10"), 180));
    EXPECT_EQ(player->lines[1], std::make_pair(std::string(" "), 50));
    steps(200); // the first line has been said, the pause runs
    ASSERT_EQ(player->lines.size(), 11u);

    struct Case
    {
        const char* word;
        std::vector<std::pair<std::string, int>> lines;
    };
    const Case cases[] = {
        {"TALK21", {{"text 35", 90}, {" ", 40}}},  {"TALK22", {{"text 36", 190}, {" ", 80}}},
        {"TALK23", {{"text 37", 190}, {" ", 80}}}, {"TALK24", {{"text 38", 150}, {" ", 70}}},
        {"TALK25", {{"text 39", 140}, {" ", 199}}}, {"TALK26", {{"text 40", 190}, {" ", 20}}},
        {"TALK27", {{"text 41", 150}}},
    };
    // No step passes between the words, so each queue is seen whole. An exact match also proves
    // that the lines of the word before were dropped rather than added to.
    for (const Case& c : cases)
    {
        run(c.word);
        std::vector<std::pair<std::string, int>> queued(player->lines.begin(), player->lines.end());
        EXPECT_EQ(queued, c.lines) << c.word;
    }
    run("STOPTALK");
    EXPECT_TRUE(player->lines.empty());
    run("TALK2");
    EXPECT_EQ(player->lines.size(), 13u);
    EXPECT_EQ(player->lines.back(), std::make_pair(std::string("text 41"), 150));
}

TEST_F(BuiltinWordsTest, LockMovementStopsTheRunAndUnlockDoesNotRestartIt)
{
    // Right, up and down are direction flags the lock must clear, while shift and the primary
    // button must survive it.
    player->flags = Player::kRight | Player::kUp | Player::kDown | Player::kShift | Player::kPrimaryButton;
    run("LOCKMOVEMENT");
    EXPECT_EQ(movementLocked, 1);
    EXPECT_EQ(player->flags, Player::kShift | Player::kPrimaryButton);
    run("UNLOCKMOVEMENT");
    EXPECT_EQ(movementLocked, 0);
    EXPECT_EQ(player->flags, Player::kShift | Player::kPrimaryButton);
    // The flag is back at 0 here, so reading 1 below shows that the lock works without a player to
    // stop.
    SceneManager::getInstance()->currentPlayer = nullptr;
    run("LOCKMOVEMENT");
    EXPECT_EQ(movementLocked, 1);
}

TEST_F(BuiltinWordsTest, BothCutWordsClearTheCutSceneFlag)
{
    for (const char* word : {"CUTOFF", "CUTON"})
    {
        // The flag is raised again for each word, since the first one leaves it at 0 and would
        // make the second check pass by itself.
        cutSceneFlag = 1;
        run(word);
        EXPECT_EQ(cutSceneFlag, 0) << word;
    }
}

TEST_F(BuiltinWordsTest, TheCharacterWordsSetTheStatisticsOfTheirKind)
{
    struct Case
    {
        const char* word;
        int kind;
        float speed;
        float jump;
    };
    const float speed = PlayerStatistics().speed;
    const float jump = 100;
    // Speed changes only in the rows for the evil kind, while XNXX2 and XNXX3 set the jump to 160
    // for each kind tried. XNXX2, for example, gives the evil player 220 and 160, but leaves the
    // test player its default speed.
    const Case cases[] = {
        {"XNXX", SceneObject::kKindEvilPlayer, 200, jump},  {"XNXX", SceneObject::kKindTestPlayer, speed, jump},
        {"XNXX2", SceneObject::kKindEvilPlayer, 220, 160}, {"XNXX2", SceneObject::kKindTestPlayer, speed, 160},
        {"XNXX3", SceneObject::kKindEvilPlayer, 420, 160}, {"XNXX3", SceneObject::kKindPlayer, speed, 160},
    };
    for (const Case& c : cases)
    {
        // Each row gets a new character, because values set by an earlier word would otherwise
        // carry over.
        Player* character = addPlayer(300, c.kind);
        character->statistics.jumpStrength = jump;
        run(c.word, character);
        EXPECT_EQ(character->statistics.speed, c.speed) << c.word << " on kind " << c.kind;
        EXPECT_EQ(character->statistics.jumpStrength, c.jump) << c.word << " on kind " << c.kind;
        SceneManager::getInstance()->removeObject(character);
    }
}

TEST_F(BuiltinWordsTest, XnxxOneMakesABodyLightButSlowToTurn)
{
    SceneObject* crate = addBox(300, 50, 5, 5, 2);
    run("XNXX1", crate);
    btRigidBody* body = crate->physics->body;
    btVector3 heavy;
    // Mass and inertia are set from different figures: the body weighs 18, but its inertia is that
    // of the same shape at 100.7. It therefore resists turning about 5.6 times as much as its
    // weight suggests.
    body->getCollisionShape()->calculateLocalInertia(100.7f, heavy);
    EXPECT_FLOAT_EQ(1.0f / body->getInvMass(), 18.0f);
    EXPECT_FLOAT_EQ(body->getInvInertiaDiagLocal().z(), 1.0f / heavy.z());
    run("XNXX1"); // no owner: nothing
}

TEST_F(BuiltinWordsTest, OwnerWordsInAGlobalScriptDoNothing)
{
    SceneObject* gate = addBox(300, 50, 5, 5, 1);
    physicsModule->addJoint(new myGeneric6DofSpringConstraint(*fixedBody(), *gate->physics->body,
                                                              gate->physics->body->getWorldTransform(),
                                                              btTransform::getIdentity()));
    physicsModule->addScript(parseScript("LOCK REMOVEOBJECT XNXX XNXX1 REMOVEJOINT A"));
    steps(2);
    EXPECT_EQ(physicsModule->joints.size(), 1u);
    EXPECT_TRUE(SceneManager::getInstance()->hasObject(gate));
    // A stands last, so its firing shows that the ownerless words before it still pass control on.
    // LOCK lets the chain through once, hence A@1 but no A@2 after two steps.
    EXPECT_EQ(firedText(), "A@1");

    // From the gate's own script they act on the gate.
    gate->addAddition(parseScript("LOCK REMOVEJOINT REMOVEOBJECT"));
    // One step is enough for both words, which run in chain order: the joint goes first, then the
    // gate it held.
    steps(1);
    EXPECT_EQ(physicsModule->joints.size(), 0u);
    EXPECT_FALSE(SceneManager::getInstance()->hasObject(gate));
}

TEST_F(BuiltinWordsTest, TheSimulationLocksStopTheWorld)
{
    SceneObject* crate = addBox(300, 200, 5, 5, 1);
    run("LOCKSIM");
    // The height is read after the lock, so the comparison can be exact: a stopped world must not
    // move the crate at all.
    float y = crate->physics->body->getWorldTransform().getOrigin().y();
    steps(5);
    EXPECT_EQ(crate->physics->body->getWorldTransform().getOrigin().y(), y);
    run("UNLOCKSIM");
    steps(5);
    EXPECT_LT(crate->physics->body->getWorldTransform().getOrigin().y(), y);
}
