// The chapters' shared toolkit: titles and their removal, ghosts, dimming lights, the crackle.
#include "chapters/ChapterHarness.h"

#include "core/EngineRandom.h"
#include "graphicsModule/Camera.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "input/FrameBuilders.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/SpeechLayout.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>

namespace {
// Runs the toolkit's words and helpers in the chapter harness with a TestPlayer as current player,
// since a title word shows nothing without one. The sound listener is held at the origin, so an
// object's distance from (0, 0) decides whether its crackle is heard.
class LevelToolkitTest : public ChapterTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the scene
        // would be filled for a test that is not going to run.
        if (IsSkipped())
            return;
        auto* person = new TestPlayer();
        SceneManager::getInstance()->addObject(person);
        SceneManager::getInstance()->currentPlayer = person;
        SoundManager::listenerPosition = [](float& x, float& y) { x = y = 0; };
    }

    static void fire(const std::string& word, SceneObject* owner = nullptr)
    {
        // Guards the lookup below: operator[] would add an empty entry for an unknown word. A
        // failure here leaves only fire, and the calling test goes on.
        ASSERT_TRUE(callbackRegistry.count(word)) << word;
        callbackRegistry[word](owner, nullptr);
    }

    // The horizontal middle of the title's panel on the screen.
    static float titleMiddle()
    {
        // Needs a title on show, as the frame is read without a null check.
        return chapterTitleFrame->graphics->left() + chapterTitleFrame->graphics->width() / 2;
    }

    // A static, undrawn box at the origin carrying the given number of equal lights; zero gives an
    // unlit one. The box joins the scene, so callers don't delete it.
    static SceneObject* litBox(float r, float g, float b, int lights)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 5, 5, 0, 0.5f, 0);
        auto* object = new SceneObject(body, nullptr, SceneObject::kKindPlain);
        for (int i = 0; i < lights; ++i)
        {
            LightProperties light;
            light.size = 100;
            light.red = r;
            light.green = g;
            light.blue = b;
            light.flicker = 2;
            object->addAddition(new LightAdd(light));
        }
        SceneManager::getInstance()->addObject(object);
        return object;
    }
};

struct TitleCase
{
    int chapter;
    // Counted from 1, as getText takes it.
    unsigned text;
};

const TitleCase kTitles[] = {{2, 76},  {3, 113},  {4, 103},  {5, 147},  {6, 151},  {7, 211},  {8, 239},
                             {9, 248}, {10, 249}, {11, 261}, {12, 262}, {13, 263}, {14, 264}, {15, 265}};
} // namespace

TEST_F(LevelToolkitTest, EveryTitleWordShowsItsChapterTitleCentredAtHalfHeight)
{
    for (const TitleCase& c : kTitles)
    {
        SCOPED_TRACE(c.chapter);
        fire("CHAPTER" + std::to_string(c.chapter) + "TEXT");
        ASSERT_NE(chapterTitleFrame, nullptr);
        EXPECT_TRUE(input->hasFrame(chapterTitleFrame));
        EXPECT_EQ(titleShown(), getText(c.text));
        EXPECT_NEAR(titleMiddle(), 640, 0.01);
        EXPECT_FLOAT_EQ(chapterTitleFrame->graphics->bottom(), 400);
        float r, g, b, a;
        chapterTitleFrame->graphics->getColor(r, g, b, a);
        EXPECT_EQ(a, 0) << "the title's panel is see-through";
        // The script first runs in step 1 and ends the title 299 steps later, in step 300, so this
        // is the smallest count after which the next chapter's title starts from an empty screen.
        steps(300);
        EXPECT_EQ(chapterTitleFrame, nullptr);
        EXPECT_TRUE(physics->globalScripts.empty());
    }
}

TEST_F(LevelToolkitTest, TheTitleGoes299StepsAfterTheStepItsScriptFirstRuns)
{
    fire("CHAPTER5TEXT");
    // Kept separately because chapterTitleFrame is null once the title goes, while the frame
    // itself is still asked about after that.
    InputFrame* title = chapterTitleFrame;
    EXPECT_EQ(titleShown(), "Chapter 5: The water machine");
    // The script first runs in the next step; its DELAY 300 lets ENDCHAPTER act 299 steps later.
    steps(299);
    EXPECT_TRUE(input->hasFrame(title));
    steps(1);
    EXPECT_FALSE(input->hasFrame(title));
    EXPECT_EQ(titleShown(), "");
}

TEST_F(LevelToolkitTest, TakingEveryFrameAwayForgetsTheTitleAndItsEndSparesTheNextFrame)
{
    fire("CHAPTER5TEXT");
    ASSERT_NE(chapterTitleFrame, nullptr);
    input->removeAllFrames();
    EXPECT_EQ(chapterTitleFrame, nullptr) << "no pointer to the freed title";
    // The title's script is still running; when it ends it must leave a frame shown since alone.
    InputFrame* next = makeTextFrame("next", 100, 0, 0, 1, 1, 1);
    input->addFrame(next, 0, 0);
    // Enough steps for the old title's script, fired before the frames were removed, to reach its
    // end.
    steps(300);
    EXPECT_TRUE(input->hasFrame(next));
}

TEST_F(LevelToolkitTest, WithoutAPlayerNoTitleAndNoScript)
{
    SceneManager::getInstance()->currentPlayer = nullptr;
    // Counts are compared rather than expected to be zero, so frames or scripts already present
    // don't matter.
    const size_t framesBefore = input->frames.size();
    const size_t scriptsBefore = physics->globalScripts.size();
    fire("CHAPTER5TEXT");
    EXPECT_EQ(chapterTitleFrame, nullptr);
    EXPECT_EQ(input->frames.size(), framesBefore);
    EXPECT_EQ(physics->globalScripts.size(), scriptsBefore);
}

TEST_F(LevelToolkitTest, ALongTitleWrapsAndIsCentredOnItsPanel)
{
    std::string longTitle;
    for (int i = 0; i < 40; ++i)
        longTitle += "darkness ";
    // Text 147 is chapter 5's title; texts count from 1 and the list from 0, hence index 146.
    languageTexts[146] = longTitle;
    fire("CHAPTER5TEXT");
    ASSERT_NE(chapterTitleFrame, nullptr);
    // The limits start beyond any real position, so the first word sets both. With no words at all
    // highest stays below lowest and the row check fails.
    float lowest = 1e9f, highest = -1e9f;
    for (InputObject* word : chapterTitleFrame->children)
    {
        lowest = std::min(lowest, word->graphics->bottom());
        highest = std::max(highest, word->graphics->bottom());
    }
    EXPECT_GT(highest, lowest) << "more than one row";
    EXPECT_LE(chapterTitleFrame->graphics->width(), 1000.5f);
    EXPECT_NEAR(titleMiddle(), 640, 0.01);
}

TEST_F(LevelToolkitTest, ALineSaidWhileTheTitleShowsClimbsClearOfIt)
{
    fire("CHAPTER5TEXT");
    ASSERT_NE(chapterTitleFrame, nullptr);
    Player* person = SceneManager::getInstance()->currentPlayer->asPlayer();
    ASSERT_NE(person, nullptr);
    ASSERT_NE(graphics->camera, nullptr);
    // The camera on the person puts the title's foot at the head, as at a chapter's start.
    const btVector3 at = person->physics->body->getWorldTransform().getOrigin();
    graphics->camera->setView(at.x(), at.y(), 1);
    person->talk("Where am I?", 100);
    steps(2);
    ASSERT_NE(person->speechText, nullptr);
    const SpeechLayout::Line said = person->speechExtent();
    GraphicsObject* panel = chapterTitleFrame->graphics;
    // The panel is placed in screen units and the speech in world units. At scale 1 the camera's
    // centre is screen height 400, so a panel foot at 400 comes out at exactly at.y().
    const float titleBottom = panel->bottom() - 400 + at.y();
    const float titleTop = panel->top() - 400 + at.y();
    // The extent leaves the lift out. This check and the last one of the test together show that
    // the unlifted line and the title overlap in height, so the lift was really needed.
    ASSERT_LT(said.bottom, titleTop) << "the line would have printed under the title";
    EXPECT_GT(person->speechLift, 0);
    if (!person->speechText->hidden)
        EXPECT_GE(said.bottom + person->speechLift, titleTop);
    EXPECT_LT(titleBottom, said.bottom + SpeechLayout::kLetterHeight);
}

TEST_F(LevelToolkitTest, AGhostIsFoundOnlyOnceNamedAndAddedAndPassesThroughALooseBox)
{
    SceneObject* ghost = createGhost();
    ghost->addAddition(new ObjectNameAdd("GHOST"));
    SceneManager* scene = SceneManager::getInstance();
    EXPECT_EQ(scene->getObject("GHOST"), nullptr);
    ASSERT_NE(ghost->getAddition(ParticleEmiter::kType), nullptr);
    EXPECT_FALSE(ghost->contactSounds);
    float r, g, b, a;
    ghost->graphics->getColor(r, g, b, a);
    EXPECT_EQ(a, 0) << "the body itself is never seen";
    scene->addObject(ghost);
    EXPECT_EQ(scene->getObject("GHOST"), ghost);
    EXPECT_TRUE(ghost->physics->body->isStaticObject());

    PhysicsObject* boxBody = PhysicsObject::makeBoxBody(300, -500, 10, 10, 0, 0.5f, 1);
    auto* box = new SceneObject(boxBody, nullptr, SceneObject::kKindPlain);
    scene->addObject(box);
    // Bullet gives a body the world's gravity when it joins the world, so this has to follow
    // addObject. Without it the loose box would fall out of the ghost's path.
    boxBody->body->setGravity(btVector3(0, 0, 0));
    // The ghost starts 60 to the left of the box and heads for a point 60 beyond it, so its way
    // leads through the box.
    putAt(ghost, 240, -500);
    bool touched = false;
    for (int i = 0; i < 60 && !touched; ++i)
    {
        ghost->physics->moveTowards(360, -500, 2);
        steps(1);
        // Bullet can keep a manifold for a pair that is merely close, with no points in it, so
        // only one holding points counts as a touch.
        for (const btPersistentManifold* manifold : ghost->physics->contacts)
            touched = touched || manifold->getNumContacts() > 0;
    }
    EXPECT_TRUE(touched) << "the contact is listed";
    EXPECT_NEAR(positionOf(box).x(), 300, 0.01) << "and nothing is pushed";
}

TEST_F(LevelToolkitTest, TheSecondGhostCollidesAsKindTwo)
{
    SceneObject* ghost = createGhost2();
    SceneManager::getInstance()->addObject(ghost);
    EXPECT_EQ(ghost->physics->kind, 2);
    EXPECT_FALSE(ghost->physics->body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    SceneObject* first = createGhost();
    EXPECT_EQ(first->physics->kind, 1);
    // This ghost never joined the scene, so the test has to dispose of it.
    SceneObject::discard(first);
}

TEST_F(LevelToolkitTest, DimmingTakesFivePercentOfEveryLightPerCall)
{
    SceneObject* lamp = litBox(1, 1, 1, 2);
    // The loss compounds: 14 calls leave 0.95 to the 14th power, about 0.4877, where taking 0.05
    // off each time would leave 0.30.
    for (int i = 0; i < 14; ++i)
        decreaseLights(lamp);
    int lights = 0;
    // Walks the whole list because both lights must have dimmed, and getAddition hands back a
    // single one.
    for (So_Addition* addition : lamp->additions)
    {
        if (addition->type != LightAdd::kType)
            continue;
        ++lights;
        const LightProperties& light = static_cast<LightAdd*>(addition)->properties;
        EXPECT_NEAR(light.red, std::pow(0.95, 14), 1e-4);
        EXPECT_NEAR(light.blue, 0.4877, 1e-3);
        EXPECT_EQ(light.size, 100) << "only the colour changes";
    }
    EXPECT_EQ(lights, 2);

    // The word does the same for its owner, and nothing in a global script.
    SceneObject* other = litBox(0.5f, 0.2f, 0, 1);
    fire("CH12DECREASELIGHT", other);
    fire("CH12DECREASELIGHT", nullptr);
    const LightProperties& dimmed = static_cast<LightAdd*>(other->getAddition(LightAdd::kType))->properties;
    // 0.5 * 0.95 = 0.475 shows that one call counted; a second dimming by the ownerless call would
    // give 0.45125.
    EXPECT_NEAR(dimmed.red, 0.475, 1e-5);
    EXPECT_NEAR(dimmed.green, 0.19, 1e-5);
}

TEST_F(LevelToolkitTest, TheCrackleIsDrawnAtRandomAndHeardOnlyNearTheCamera)
{
    SceneObject* near = litBox(1, 1, 1, 0);
    PhysicsObject* farBody = PhysicsObject::makeBoxBody(5000, 0, 5, 5, 0, 0.5f, 0);
    auto* far = new SceneObject(farBody, nullptr, SceneObject::kKindPlain);
    SceneManager::getInstance()->addObject(far);

    for (int i = 0; i < 8; ++i)
    {
        played.clear();
        const uint32_t before = engineRandomState;
        // Seeding with the same value before both draws lets the test foretell the helper's
        // choice. A draw of 7, for example, gives 7 % 4 + 1 = 4 and so electro4.wav.
        seedEngineRandom(before);
        const int expected = engineRandom() % 4 + 1;
        seedEngineRandom(before);
        playElectroSound(near);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], "electro" + std::to_string(expected) + ".wav");
    }

    played.clear();
    const uint32_t before = engineRandomState;
    playElectroSound(far);
    EXPECT_TRUE(played.empty());
    // Drawing before the distance is judged keeps the shared random sequence from depending on
    // where the listener is.
    EXPECT_NE(engineRandomState, before) << "the draw is taken all the same";

    // With no object, or one without a body, the helper must return before drawing, so the state
    // stays exactly as it was.
    const uint32_t untouched = engineRandomState;
    playElectroSound(nullptr);
    auto* bodiless = new SceneObject(nullptr, nullptr, SceneObject::kKindBodyless);
    playElectroSound(bodiless);
    // Never added to the scene, so it is freed here.
    delete bodiless;
    EXPECT_EQ(engineRandomState, untouched);
    EXPECT_TRUE(played.empty());
}
