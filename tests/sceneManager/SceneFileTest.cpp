/*
 * Checks that a scene survives being written as text and read back, and that damaged text is
 * refused. Round trips are judged by writing the scene that was read once more and comparing the
 * two texts, because reading makes new objects. Bad input has to end in an EngineError, and a
 * count of live additions shows whether a half-read scene was left behind. Further tests take the
 * same text through compression, the disk and the manager's cache. A SceneData that a test builds
 * or reads stays with that test, which discards it unless the manager has taken over its objects.
 */
#include "sceneManager/RichScene.h"
#include "sceneManager/SceneTestSupport.h"

#include "core/EngineError.h"
#include "sceneManager/SceneGraphics.h"

#include <filesystem>

namespace {
class SceneFileTest : public SceneTest
{
protected:
    // The base teardown goes first, so the count is taken after whatever it frees. What is still
    // alive then belongs to a scene that nobody discarded.
    void TearDown() override
    {
        SceneTest::TearDown();
        EXPECT_EQ(LiveAdditions::count(), 0);
    }

    // Reads a text with its tail, as chapters and saves are read.
    static SceneData readText(const std::string& text, SceneTail& tail)
    {
        // Errors of the reader pass straight through: expectCorrupt catches them, while in the
        // other callers they fail the test.
        std::istringstream in(text);
        return readSceneWithTail(in, tail);
    }

    // Comparing the result with the input covers whatever the writer puts out, without a check per
    // field. A value that is lost or changed in reading shows up as a different text; one that is
    // never written goes unnoticed.
    static std::string reread(const std::string& text)
    {
        SceneTail tail;
        SceneData data = readText(text, tail);
        std::string again = sceneText(data, tail);
        // The text has to be finished before this, as sceneText still needs the objects that are
        // let go here.
        data.discard();
        return again;
    }

    // Every way a text can fail must fail cleanly: "file corrupted", nothing left behind.
    static void expectCorrupt(const std::string& text, const std::string& what)
    {
        // The count below is absolute, so callers must hold no live additions of their own when
        // they come here.
        SceneTail tail;
        try
        {
            // If the bad text is read after all, the scene is discarded first, so that the count
            // at the end does not report a second, misleading failure.
            SceneData data = readText(text, tail);
            data.discard();
            ADD_FAILURE() << what << " was read";
        }
        catch (const EngineError& error)
        {
            // Another type of exception is not caught here and fails the test by itself.
            EXPECT_STREQ(error.what(), "file corrupted") << what;
        }
        EXPECT_EQ(LiveAdditions::count(), 0) << what;
    }

    // As a member it exists before the test body starts and goes only after TearDown has run.
    TestAdditionReaders readers;
};

// Works on its own copy, so one valid text can serve for many cases. Callers put the neighbouring
// values and blanks into the pattern to hit one place in the file and not a similar number
// elsewhere.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    // A pattern that is not found would leave the text valid, and the case would test nothing;
    // that is reported here. EXPECT is needed, as the ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

TEST_F(SceneFileTest, EveryRecordReadsBackToTheSameText)
{
    SceneData scene = makeRichScene();
    std::string text = sceneText(scene, richTail());
    EXPECT_EQ(reread(text), text);
    EXPECT_EQ(uncompressScene(compressScene(text)), text);

    // A body-less object is one token; the tail keeps its counted music name.
    EXPECT_NE(text.find(" 00000000 1 3 18 a word with blanks "), std::string::npos) << text;
    // The 30 characters are 12 for three colours with their blanks, 3 for the count and its blank,
    // 14 for the name and 1 for the blank after it.
    EXPECT_EQ(text.substr(text.size() - 30), "0.1 0.2 0.3 14 dark theme.ogg ");
    SceneTail silent;
    std::string quiet = sceneText(scene, silent);
    // An empty name still gets its count and its closing blank, hence the two blanks after the 0:
    // 12 + 2 + 0 + 1 = 15 characters.
    EXPECT_EQ(quiet.substr(quiet.size() - 15), "0.2 0.2 0.2 0  ");
    EXPECT_EQ(reread(quiet), quiet);
    scene.discard();
}

TEST_F(SceneFileTest, JointsReadBackWithTheirVariants)
{
    SceneData written = makeRichScene();
    SceneTail tail;
    SceneData data = readText(sceneText(written, richTail()), tail);
    // The source scene goes before the checks, so the joints that were read must rest on the
    // bodies in data and not on those they were written from.
    written.discard();
    ASSERT_EQ(data.joints.size(), 4u);

    // The casts in this test are unchecked. They rely on the joints coming back in the order they
    // were written: two hinges, then two springs.
    auto* swing = static_cast<btHingeConstraint*>(data.joints[0]);
    EXPECT_EQ(&swing->getRigidBodyA(), data.objects[0]->physics->body);
    EXPECT_EQ(swing->getRigidBodyB().getUserPointer(), nullptr) << "a one-body hinge holds on to the world";
    EXPECT_TRUE(swing->getEnableAngularMotor());
    EXPECT_FLOAT_EQ(swing->getLowerLimit(), -0.5f);
    EXPECT_FLOAT_EQ(swing->getUpperLimit(), 0.75f);
    auto* axle = static_cast<btHingeConstraint*>(data.joints[1]);
    EXPECT_EQ(&axle->getRigidBodyB(), data.objects[2]->physics->body);
    EXPECT_FALSE(axle->getEnableAngularMotor());

    auto* spring = static_cast<btGeneric6DofSpringConstraint*>(data.joints[2]);
    // Bullet counts 0 to 2 as the shifts along x, y and z and 3 to 5 as the turns about them. So 5
    // is the turn in the plane of the scene and 1 is the shift along y.
    EXPECT_TRUE(spring->isSpringEnabled(5));
    EXPECT_FLOAT_EQ(spring->getEquilibriumPoint(5), 2.75f);
    EXPECT_FLOAT_EQ(spring->getDamping(1), 0.5f);
    auto* anchor = static_cast<btGeneric6DofSpringConstraint*>(data.joints[3]);
    // Here the world is the first body, not the second as in the one-body hinge.
    EXPECT_EQ(&anchor->getRigidBodyA(), fixedBody());
    EXPECT_FALSE(anchor->isSpringEnabled(0));
    EXPECT_FALSE(anchor->isSpringEnabled(5));
    data.discard();
}

TEST_F(SceneFileTest, AJointToAnObjectOutsideTheSceneIsLeftOut)
{
    SceneData scene = makeRichScene();
    // Object 2 is the second body of the axle, joint 1. Erasing it only takes the pointer out of
    // the list; the object stays alive, so the joint still points to a real body while the scene
    // is written.
    SceneObject* outsider = scene.objects[2];
    scene.objects.erase(scene.objects.begin() + 2);
    // One message for the one-body hinge's world side, which is stored, and one for the outsider.
    const std::string message = "getNumberOfSceneObject: niema takiego obiektu SceneObject\n";
    testing::internal::CaptureStdout();
    std::string text = sceneText(scene, richTail());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), message + message);
    SceneTail tail;
    SceneData data = readText(text, tail);
    // Four joints less the axle. The one-body hinge stays, although it causes the same message.
    EXPECT_EQ(data.joints.size(), 3u);
    data.discard();
    // Put back so that discard frees it with the rest. It lands at the end instead of at index 2,
    // which no longer matters as nothing is written after this.
    scene.objects.push_back(outsider);
    scene.discard();
}

TEST_F(SceneFileTest, ASecondBodyOfNoObjectIsNamedAndStoredAsTheWorld)
{
    const std::string message = "getNumberOfSceneObject: niema takiego obiektu SceneObject\n";
    struct Case
    {
        const char* what;
        std::function<btTypedConstraint*(btRigidBody&)> make;
        // Used as yes or no: 0 expects no output, anything else expects the message exactly once.
        int messages;
    };
    const btTransform identity = btTransform::getIdentity();
    // Only the second body leads to the message. The same spring is silent with the world as its
    // first body and prints once with the world as its second. The lambdas hold identity by
    // reference, so it has to outlive this table.
    const Case cases[] = {
        {"one-body hinge", [](btRigidBody& b) { return new btHingeConstraint(b, btVector3(0, 1, 0), btVector3(0, 0, 1)); },
         1},
        {"spring from the world",
         [&](btRigidBody& b) { return new myGeneric6DofSpringConstraint(*fixedBody(), b, identity, identity); }, 0},
        {"spring to the world",
         [&](btRigidBody& b) { return new myGeneric6DofSpringConstraint(b, *fixedBody(), identity, identity); }, 1},
    };
    for (const Case& c : cases)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0.5f, 1);
        SceneData scene;
        scene.objects.push_back(new SceneObject(body, boxDrawing(1, 1, body), 0));
        scene.joints.push_back(c.make(*body->body));
        testing::internal::CaptureStdout();
        std::string text = sceneText(scene, SceneTail());
        // The capture ends before the first check, so an ASSERT that leaves the test cannot leave
        // it open.
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, c.messages ? message : "") << c.what;
        SceneTail tail;
        SceneData data = readText(text, tail);
        ASSERT_EQ(data.joints.size(), 1u) << c.what;
        // Equal texts show that the world end was stored as such and came back on the same side of
        // the joint.
        EXPECT_EQ(sceneText(data, tail), text) << c.what;
        data.discard();
        scene.discard();
    }
}

TEST_F(SceneFileTest, AnObjectThatBrokeApartIsLeftOutAndTheSaveReadsBack)
{
    SceneManager* manager = SceneManager::getInstance();
    SceneObject* vase = addBox(0, 50, 4, 4, 1);
    SceneObject* shelf = addBox(30, 50, 4, 4, 1);
    SceneObject* doomed = addBox(60, 50, 4, 4, 1);
    // The pivots are given in each body's own frame. With half-widths of 4, x = 4 is the right
    // edge of the vase and x = -4 the left edge of the shelf.
    auto* hook = new btHingeConstraint(*vase->physics->body, *shelf->physics->body, btVector3(4, 0, 0),
                                       btVector3(-4, 0, 0), btVector3(0, 0, 1), btVector3(0, 0, 1), true);
    physicsModule->addJoint(hook);
    // Queued for deletion but still registered: written like any other.
    manager->deleteLater(doomed);
    // Breaking hands the drawing to a debris piece, but the vase stays registered until a step
    // ends. No step runs here, so the save meets an object that is listed and has no drawing. Of
    // three objects two remain, and the hook loses its first body.
    vase->breakApart();
    ASSERT_EQ(vase->graphics, nullptr);
    ASSERT_TRUE(manager->hasObject(vase));

    std::string path = userPath + "save\\broken.kdm";
    // Captured to keep the test log quiet; what is printed is not checked.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager->saveSceneFile(path));
    testing::internal::GetCapturedStdout();
    std::string text = uncompressScene(readWholeFile(path));
    SceneTail tail;
    SceneData data = readText(text, tail);
    ASSERT_EQ(data.objects.size(), 2u) << "the shelf and the queued object";
    EXPECT_EQ(data.joints.size(), 0u) << "the hook to the broken vase is left out";
    EXPECT_EQ(sceneText(data, tail), text);
    data.discard();
}

TEST_F(SceneFileTest, SavesGoThroughTheDiskCompressedAndEvictTheirCache)
{
    SceneData scene = makeRichScene();
    // Written while the scene still holds its objects. After addObjects they belong to the
    // manager, which is why this scene is not discarded later.
    std::string expected = sceneText(scene, SceneTail{0.1f, 0.2f, 0.3f, ""});
    SceneManager* manager = SceneManager::getInstance();
    manager->addObjects(scene);
    // The ambient light is no part of addObjects. It has to match the tail above, or the saved
    // text would differ in its last values.
    sceneGraphics::setAmbient(0.1f, 0.2f, 0.3f);

    std::string path = userPath + "save\\save2026-12-18_09;30;00.kdm";
    // The folder must be absent at first, so that the save has to make it.
    ASSERT_FALSE(std::filesystem::exists(TestEnvironment::folder() + "save"));
    ASSERT_TRUE(manager->saveSceneFile(path));
    EXPECT_EQ(readWholeFile(path), compressScene(expected));
    ASSERT_TRUE(manager->cacheSceneFile(path));
    ASSERT_NE(manager->cachedScene(path), nullptr);
    // Saving over a cached file has to drop the cached copy, or a later load from the cache would
    // bring back the old state.
    ASSERT_TRUE(manager->saveSceneFile(path));
    EXPECT_EQ(manager->cachedScene(path), nullptr);

    SceneData loaded = loadSceneFile(path, true);
    EXPECT_EQ(sceneText(loaded, SceneTail{0.1f, 0.2f, 0.3f, ""}), expected);
    loaded.discard();

    ASSERT_TRUE(manager->cacheSceneFile(path));
    // Reading must not use up the cache entry: two reads give two separate scenes, and each is
    // discarded on its own.
    SceneData cached = readCachedScene(*manager->cachedScene(path));
    SceneData again = readCachedScene(*manager->cachedScene(path));
    EXPECT_EQ(cached.objects.size(), 9u);
    EXPECT_EQ(again.objects.size(), 9u);
    cached.discard();
    again.discard();
}

TEST_F(SceneFileTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    addBox(0, 0, 1, 1, 0);
    std::string blocked = TestEnvironment::folder() + "blocked";
    // A plain file cannot hold another file, so the save below fails without any play with access
    // rights.
    TestEnvironment::writeFile("blocked", "a file where a folder should be");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SceneManager::getInstance()->saveSceneFile(blocked + "\\save.kdm"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no such file or directory"), std::string::npos);
    EXPECT_EQ(TestEnvironment::readFile("blocked"), "a file where a folder should be");
}

TEST_F(SceneFileTest, AMissingMapNamesItsPath)
{
    try
    {
        loadSceneFile("maps\\CHAPTER99.kdm", false);
        FAIL();
    }
    catch (const EngineError& error)
    {
        EXPECT_STREQ(error.what(), "maps\\CHAPTER99.kdm - no such file or directory");
    }
}

TEST_F(SceneFileTest, EveryTruncationOfAValidSceneIsCorrupt)
{
    SceneData scene = makeRichScene();
    std::string text = sceneText(scene, richTail());
    // Discarded before the loop, because expectCorrupt wants no additions alive. The longest cut
    // drops the last two characters and ends in "theme.og", which leaves 13 of the 14 characters
    // the count promises.
    scene.discard();
    // The last blank is the only one a reader need not see.
    for (size_t length = 0; length + 1 < text.size(); ++length)
        expectCorrupt(text.substr(0, length), "cut at " + std::to_string(length));
}

TEST_F(SceneFileTest, BadValuesAreCorrupt)
{
    SceneData scene = makeRichScene();
    const std::string text = sceneText(scene, richTail());
    scene.discard();
    // The game reads every code; one loses its reader for these cases.
    const int unregistered = AdditionFactory::kFirstCode;
    // The reader table is shared by the whole test program, so this has to be undone at the end of
    // the test.
    AdditionFactory::unregisterReader(unregistered);
    struct Case
    {
        const char* what;
        // Each text is bad in one respect, so the named fault is what stops the reader. The valid
        // text starts with a one-digit object count; substr(2) cuts off that count and its blank
        // to make room for another beginning. Names are stored with their length, 9 for "crate
        // one" with its blank, so a false length misleads the reader about where the name ends. In
        // a hinge or spring, -1 stands for the world and other numbers are places in the object
        // list.
        std::string text;
    } cases[] = {
        {"an addition code nobody registered",
         replaceFirst(text, " 3 7 TRIGGER ", " " + std::to_string(unregistered) + " 7 TRIGGER ")},
        {"an addition code beyond the table", replaceFirst(text, " 3 7 TRIGGER ", " 33 7 TRIGGER ")},
        {"a negative addition code", replaceFirst(text, " 3 7 TRIGGER ", " -1 7 TRIGGER ")},
        {"an object kind beyond the table", "1 6 " + text.substr(2)},
        {"a character kind nobody registered", "1 1 " + text.substr(2)},
        {"a huge object count", "4294967295 " + text.substr(2)},
        {"a negative object count", "-1 " + text.substr(2)},
        {"a huge addition count", replaceFirst(text, " 3 6 9 crate one ", " 99999999 6 9 crate one ")},
        {"a counted text longer than the file", replaceFirst(text, "9 crate one", "999999 crate one")},
        {"a counted text of negative length", replaceFirst(text, "9 crate one", "-9 crate one")},
        {"a huge music name", replaceFirst(text, "14 dark theme.ogg", "4000000000 dark theme.ogg")},
        {"a huge vertex count", replaceFirst(text, "2 8 ", "2 99999998 ")},
        {"a huge joint count", replaceFirst(text, " 4 4 0 0 8 ", " 999999999 4 0 0 8 ")},
        {"a hinge on an object that is not there", replaceFirst(text, " 4 4 0 0 8 ", " 4 4 8 0 8 ")},
        {"a hinge on the world alone", replaceFirst(text, " 4 4 0 0 8 ", " 4 4 -1 0 8 ")},
        {"a hinge on a body-less object", replaceFirst(text, " 4 4 0 0 8 ", " 4 4 1 0 8 ")},
        {"a hinge index below the world", replaceFirst(text, " 4 4 0 0 8 ", " 4 4 -7 0 8 ")},
        {"a spring on the world at both ends", replaceFirst(text, " 9 -1 0 0 1 -1 0 4 ", " 9 -1 0 0 1 -1 0 -1 ")},
        {"a spring on one body at both ends", replaceFirst(text, " 9 -1 0 0 1 -1 0 4 ", " 9 4 0 0 1 -1 0 4 ")},
        {"a bool that is no bool", replaceFirst(text, " 0.75 1 1.5 ", " 0.75 7 1.5 ")},
        {"an enemy walking to a waypoint it does not have",
         replaceFirst(text, " 2 -80 30 -40.5 31 1 ", " 2 -80 30 -40.5 31 2 ")},
        {"an enemy with more waypoints than the file holds",
         replaceFirst(text, " 2 -80 30 -40.5 31 1 ", " 999999 -80 30 -40.5 31 1 ")},
        {"a dialog line longer than any", replaceFirst(text, " 19 a line, with blanks ", " 99999 a line, with blanks ")},
        {"a dialog that is once and not", replaceFirst(text, " 0 2 1 1 4 qq12 ", " 0 2 7 1 4 qq12 ")},
        {"a water parameter that is no number", replaceFirst(text, " 17 0.25 ", " 17 nan ")},
        {"a damage that is no whole number", replaceFirst(text, " 1 7 0.5 ", " 1 x 0.5 ")},
        {"garbage", "\x01\xff\xfe garbage \x7f"},
        {"nothing", ""},
    };
    for (const Case& c : cases)
        expectCorrupt(c.text, c.what);
    // Puts back the reader taken out above; the tests that follow in this process need it.
    registerGameplayRecords();
    EXPECT_TRUE(AdditionFactory::hasReader(unregistered));
}

TEST_F(SceneFileTest, BadBlocksAreCorruptBeforeAnythingIsAllocated)
{
    // A length header of 2^40 in front of a few bytes.
    std::string liar = "\x80\x80\x80\x80\x80\x20" + std::string("abc");
    // Snappy starts a block with the unpacked length, 7 bits to a byte and the lowest first. Five
    // bytes of 0x80 add nothing but 35 places, and 0x20 is 2^5, which makes 2^40. The second block
    // gives 28 + 4 set bits, or 2^32 - 1, the most the format allows, with ten bytes behind it.
    std::string cases[] = {liar, "\xff\xff\xff\xff\x0f" + std::string(10, 'x'), "not snappy at all", ""};
    for (const std::string& block : cases)
    {
        // Written with a slash and loaded with a backslash: both spellings must lead to the same
        // file, which is overwritten for each case.
        TestEnvironment::writeFile("maps/BAD.kdm", block);
        try
        {
            loadSceneFile(TestEnvironment::folder() + "maps\\BAD.kdm", true).discard();
            ADD_FAILURE() << "read";
        }
        catch (const EngineError& error)
        {
            EXPECT_STREQ(error.what(), "file corrupted");
        }
    }
}
