// The human player: drowning and surfacing, fear of the dark, hurt and landing sounds, and its
// record in maps and saves.
#include "characters/CharacterTestSupport.h"

#include "core/EngineError.h"
#include "core/Language.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/MultiGraphics.h"
#include "sceneManager/RichScene.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/TestPlayer.h"

#include <cmath>
#include <sstream>

namespace {
// One sound as the tests compare it. The name holds the prefix that was listened for, not the
// whole file name, so numbered variants of one sound compare equal.
struct Heard
{
    int step;
    std::string name;
    int volume;
};

bool operator==(const Heard& a, const Heard& b)
{
    return a.step == b.step && a.name == b.name && a.volume == b.volume;
}

// Lets a failed comparison of whole lists print readable entries, such as "gulp@420 volume 128".
std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << heard.name << "@" << heard.step << " volume " << heard.volume;
}
} // namespace

class TestPlayerTest : public CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        sounds.clear();
        startSounds();
        // The listener stays at the column where the player starts. A test in which the player
        // walks away has to put in a listener of its own, or distance could enter into the
        // volumes.
        SoundManager::listenerPosition = [](float& x, float& y) { x = TestPlayer::kStartX, y = kFloorTop + 15; };
        addFloor(TestPlayer::kStartX);
        player = new TestPlayer();
        // The move is an offset, so kStartY is subtracted: the centre ends one radius and half a
        // unit above the floor.
        player->move(0, kFloorTop + kRadius + 0.5f - TestPlayer::kStartY);
        SceneManager::getInstance()->addObject(player);
        // Thirty steps let the body settle. Whatever sounded meanwhile is cleared, so each test
        // starts with an empty log.
        steps(30);
        sounds.clear();
    }

    // Steps one at a time, noting the sounds of the given names with the step they came in.
    std::vector<Heard> listen(int count, const std::vector<std::string>& prefixes)
    {
        // Step numbers count from 1 within this call. The log is emptied before each step, which
        // ties every event left in it to that step; after the call, sounds holds the last step's
        // events only. An event that fits two of the prefixes would be noted twice.
        std::vector<Heard> heard;
        for (int step = 1; step <= count; ++step)
        {
            sounds.clear();
            steps(1);
            for (const SoundEvent& event : sounds)
                for (const std::string& prefix : prefixes)
                    // A sound of the same owner still playing is not restarted but set to the new volume.
                    if ((event.kind == SoundEvent::Play || event.kind == SoundEvent::Volume) &&
                        event.name.rfind(prefix, 0) == 0)
                        heard.push_back({step, event.name.substr(0, prefix.size()), event.volume});
        }
        return heard;
    }

    // Asks the scene by pointer without reading the player, so it can be called after the player
    // was removed.
    bool alive() const { return SceneManager::getInstance()->hasObject(player); }

    TestPlayer* player = nullptr;
};

// Gulps come every 60 steps from step 420. The first four cost nothing, the next ones take 30 each
// (100, 70, 40, 10), and the eighth, at 840, kills. "uh", "dying" and "breath" are listened for
// only to show that they stay away.
TEST_F(TestPlayerTest, UnderWaterItGulpsThenDrownsAtStep840)
{
    // Stands in for a body of water. While the counter is 1 each step adds one to underWaterSteps;
    // the first step with it back at 0 clears them.
    player->waterCounter = 1;
    std::vector<Heard> heard;
    std::vector<int> healthAfterGulps;
    for (int step = 1; step <= 900 && alive(); ++step)
    {
        // Listening one step at a time lets the loop stop at the death. Each call numbers its only
        // step 1, so the running step is written over it below.
        std::vector<Heard> now = listen(1, {"gulp", "diewater.wav", "uh", "dying", "breath"});
        for (Heard& h : now)
        {
            h.step = step;
            heard.push_back(h);
            // The last gulp falls in the step that removes the player, so health is read only
            // while the scene still has it. That is why eight gulps give seven health values.
            if (h.name == "gulp" && alive())
                healthAfterGulps.push_back(player->statistics.health);
        }
    }
    const std::vector<Heard> expected = {
        {420, "gulp", 128}, {480, "gulp", 128}, {540, "gulp", 128}, {600, "gulp", 128},         {660, "gulp", 64},
        {720, "gulp", 64},  {780, "gulp", 64},  {840, "gulp", 64},  {840, "diewater.wav", 128},
    };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(healthAfterGulps, (std::vector<int>{100, 100, 100, 100, 70, 40, 10}));
    EXPECT_FALSE(alive());
}

TEST_F(TestPlayerTest, SurfacingBreathIsLouderTheLongerTheBreathWasHeld)
{
    struct Case
    {
        int stepsUnder;
        int volume; // -1: no breath
    };
    // Up to 100 steps under there is no breath at all. From 300 to 400 steps the volume grows by
    // 32, but from 400 to 600 by just 4, which pins the upper limit of 100.
    for (Case c : {Case{10, -1}, Case{11, -1}, Case{100, -1}, Case{300, 64}, Case{400, 96}, Case{600, 100}})
    {
        // The framework sets up the fixture once per test, so each case renews it by hand. The
        // pairs stay balanced, because the framework's own TearDown closes the last SetUp. The
        // player pointer is a new one after this.
        TearDown();
        SetUp();
        player->waterCounter = 1;
        steps(c.stepsUnder);
        ASSERT_EQ(player->underWaterSteps, c.stepsUnder);
        player->waterCounter = 0;
        // The breath must come in the very first step out of the water, the same one that clears
        // the count.
        std::vector<Heard> heard = listen(1, {"breath.wav"});
        if (c.volume < 0)
            EXPECT_TRUE(heard.empty()) << c.stepsUnder;
        else
            EXPECT_EQ(heard, (std::vector<Heard>{{1, "breath.wav", c.volume}})) << c.stepsUnder;
        EXPECT_EQ(player->underWaterSteps, 0);
    }
}

// What the player says over its head while under water: the shown line after the steps, and
// whether it is the air's warning.
class AirTest : public TestPlayerTest
{
protected:
    void SetUp() override
    {
        // The global texts are put aside and replaced before the base SetUp builds the player.
        // Text numbers start at 1 and the vector at 0, hence the "- 1".
        kept = languageTexts;
        languageTexts.assign(450, "");
        languageTexts[446 - 1] = "short of air";
        languageTexts[447 - 1] = "no air left";
        TestPlayerTest::SetUp();
    }
    void TearDown() override
    {
        // The texts go back only after the scene is torn down. A test that calls TearDown and
        // SetUp in a loop needs this, or the second SetUp would keep the test's texts as the real
        // ones.
        TestPlayerTest::TearDown();
        languageTexts = kept;
    }
    // No speech object counts as an empty line, so silence can be compared like any other text.
    std::string shown() const { return player->speechText ? player->speechText->text : std::string(); }

    std::vector<std::string> kept;
};

TEST_F(AirTest, TheAirRunningOutIsSaidOverTheHeadBeforeTheWaterHurts)
{
    struct Case
    {
        int stepsUnder;
        std::string shown;
    };
    // The cases sit on both sides of each change: 299 and 300 for the first warning, 599 and 600
    // for the second. 659 is the last step before the first gulp that costs health, at 660.
    const Case cases[] = {{299, ""}, {300, "short of air"}, {599, "short of air"}, {600, "no air left"},
                          {659, "no air left"}};
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        player->waterCounter = 1;
        steps(c.stepsUnder);
        EXPECT_EQ(shown(), c.shown) << c.stepsUnder << " steps under";
        EXPECT_EQ(player->statistics.health, 100) << "the warning comes before any harm";
    }
}

TEST_F(AirTest, SurfacingEndsTheWarningAndTheLineItCutIsSaidAgain)
{
    player->talk("a line of the chapter", 1000);
    steps(10);
    ASSERT_EQ(shown(), "a line of the chapter");
    player->waterCounter = 1;
    // The warning starts at step 300 under water, so it has cut the line for some 50 steps when
    // the player surfaces.
    steps(350);
    EXPECT_EQ(shown(), "short of air");
    player->waterCounter = 0;
    steps(1);
    EXPECT_EQ(shown(), "a line of the chapter") << "the cut line comes back once there is air";
    // A short dip says nothing, and the line runs on.
    player->waterCounter = 1;
    steps(100);
    player->waterCounter = 0;
    steps(1);
    EXPECT_EQ(shown(), "a line of the chapter");
    // This covers the full 1000 steps given to talk, so the line must be over however the time
    // under water was counted.
    steps(1000);
    EXPECT_EQ(shown(), "");
}

TEST_F(TestPlayerTest, DarknessFrightensAndLightCalms)
{
    SoundManager* sound = SoundManager::getInstance();
    // The sound manager's levels are set by hand so that the sums below start from known values.
    sound->calm = 300;
    sound->breathVolume = 0;
    sound->heartVolume = 0;
    steps(40);
    EXPECT_EQ(sound->breathVolume, 40);
    // The heart gains 0.2 a step, so it reaches 128 just at step 640. Calm loses 0.1 a step: 300 -
    // 64 = 236.
    steps(600);
    EXPECT_NEAR(sound->heartVolume, 128.0f, 0.01f);
    EXPECT_NEAR(sound->calm, 300 - 0.1f * 640, 0.05f);
    // Calm would need 2400 steps to fall from 300 to 60. It has had 2640 by now, so this checks
    // that it stops at 60, and that the breath stays at 40.
    steps(2000);
    EXPECT_FLOAT_EQ(sound->calm, 60.0f);
    EXPECT_EQ(sound->breathVolume, 40);

    auto* reader = static_cast<LightReaderAdd*>(player->getAddition(LightReaderAdd::kType));
    ASSERT_NE(reader, nullptr);
    // The light is written straight into the player's reader instead of lighting the scene. Calm
    // then returns at 0.5 a step, five times faster than it went.
    reader->red = reader->green = reader->blue = 250;
    steps(100);
    EXPECT_NEAR(sound->calm, 60 + 100 * 0.5f, 0.05f);
    EXPECT_NEAR(sound->heartVolume, 128 - 100 * 0.2f, 0.01f);
    // Light does not take the breaths away; leaving the scene does.
    EXPECT_EQ(sound->breathVolume, 40);
    SceneManager::getInstance()->removeObject(player);
    EXPECT_FLOAT_EQ(sound->calm, 300.0f);
    EXPECT_EQ(sound->breathVolume, 0);
}

TEST_F(TestPlayerTest, AHurtGroansButDrowningDoesNot)
{
    player->takeDamage(25);
    std::vector<Heard> heard = listen(1, {"uh"});
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "uh", 128}}));
    EXPECT_FLOAT_EQ(player->displayedHealth, 75.0f);
    // One loss gives one groan: the steps after it must be silent.
    EXPECT_TRUE(listen(5, {"uh"}).empty());
    // A loss that kills screams instead.
    player->takeDamage(100);
    heard = listen(1, {"uh", "dying", "diewater.wav"});
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front().name, "dying");
    EXPECT_FALSE(alive());
}

TEST_F(TestPlayerTest, JumpingAndWalkingMakeFootsteps)
{
    player->flags = Player::kUp;
    // The jump gives two foot sounds in the same step, both at 60.
    std::vector<Heard> heard = listen(1, {"foot"});
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "foot", 60}, {1, "foot", 60}}));
    player->flags = 0;
    // Time to come down again before the walk is measured.
    steps(80);
    // Walking at full speed over still ground steps every 20 ticks at volume 34.
    SoundManager::listenerPosition = [this](float& x, float& y) {
        x = player->origin().x();
        y = player->origin().y();
    };
    player->flags = Player::kLeft;
    steps(60);
    heard = listen(80, {"foot"});
    ASSERT_EQ(heard.size(), 4u);
    // The volume is the share of full speed (friction keeps the walk a little below it) times 34.
    const int expected = static_cast<int>(std::fabs(velocityOf(player).x()) / 250 * 34);
    for (const Heard& h : heard)
        EXPECT_NEAR(h.volume, expected, 1);
    // Makes sure that the walk got up to speed; otherwise a nearly still player could match a tiny
    // expected volume.
    EXPECT_GT(expected, 20);
    EXPECT_EQ(heard[1].step - heard[0].step, 20);
}

TEST_F(TestPlayerTest, TheFacingFollowsTheWalkAndTurnsTheTextures)
{
    auto* group = static_cast<MultiGraphics*>(player->graphics);
    ASSERT_EQ(group->children.size(), 4u);
    // Looks the part up anew on each call, so it sees the coordinates as the last step left them.
    auto u0 = [&](int part) { return static_cast<GraphicsObjecte*>(group->children[part])->polygon.texcoords[0]; };
    player->flags = Player::kRight;
    steps(1);
    EXPECT_FALSE(player->facingLeft);
    // Facing right the first coordinate is 0.975, facing left its mirror image, 1 - 0.975 = 0.025.
    EXPECT_FLOAT_EQ(u0(TestPlayer::kLegPart), 0.975f);
    EXPECT_FLOAT_EQ(u0(TestPlayer::kBodyPart), 0.975f);
    player->flags = Player::kLeft;
    steps(1);
    EXPECT_TRUE(player->facingLeft);
    EXPECT_FLOAT_EQ(u0(TestPlayer::kSecondLegPart), 0.025f);
    // The hand keeps its own mapping.
    EXPECT_FLOAT_EQ(u0(TestPlayer::kHandPart), 0.0f);
}

TEST_F(TestPlayerTest, ASaveWithCharactersReadsBackToTheSameText)
{
    PhysicsObject* ghostBody = PhysicsObject::makeCircleBody(300, 40, 10, 0, 1, 1);
    auto* ghost =
        new Player(ghostBody, new PhysicsGraphicsObject(makeCirclePolygon(10, -1, 0, 1, 0, 1, 1, 1, 1), ghostBody),
                   SceneObject::kKindPlayer);
    ghost->statistics.armour = 12.5f;
    ghost->statistics.health = 42;
    SceneManager::getInstance()->addObject(ghost);
    player->flags = Player::kRight;
    player->waterCounter = 1;
    steps(7);
    player->waterCounter = 0;
    player->flags = 0;
    // Set after the last step, because a step with waterCounter at 0 would clear it before the
    // save.
    player->underWaterSteps = 33;
    // 175.25 is exact in binary and is written as it stands, which lets the search below find this
    // record in the text.
    player->statistics.jumpStrength = 175.25f;

    SceneManager* scene = SceneManager::getInstance();
    std::ostringstream first;
    writeScene(first, scene->sceneObjects, physicsModule->joints, SceneTail());
    scene->removeAllObjects();
    std::istringstream in(first.str());
    SceneData data = readScene(in, false);
    // The floor, the player and the ghost come back in the order they were added, so the player is
    // at 1 and the ghost at 2.
    ASSERT_EQ(data.objects.size(), 3u);
    ASSERT_EQ(data.objects[1]->kind, SceneObject::kKindTestPlayer);
    auto* back = static_cast<TestPlayer*>(data.objects[1]);
    EXPECT_EQ(back->underWaterSteps, 33);
    EXPECT_FLOAT_EQ(back->statistics.jumpStrength, 175.25f);
    EXPECT_FALSE(back->facingLeft);
    ASSERT_NE(back->hands(), nullptr);
    auto* plain = data.objects[2]->asPlayer();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kind, SceneObject::kKindPlayer);
    EXPECT_EQ(plain->statistics.health, 42);
    scene->addObjects(data);
    std::ostringstream second;
    writeScene(second, scene->sceneObjects, physicsModule->joints, SceneTail());
    // Comparing the whole text also covers the saved fields that are not checked one by one above.
    EXPECT_EQ(second.str(), first.str());

    // Every cut of the characters' records is refused cleanly.
    const std::string text = first.str();
    size_t tailStart = text.find(" 175.25 ");
    ASSERT_NE(tailStart, std::string::npos);
    // Sixty cuts, from 20 characters before the jump strength to 39 after its start. A cut that
    // reads is reported and the loop goes on to the next.
    for (size_t length = tailStart - 20; length < tailStart + 40; ++length)
    {
        std::istringstream cut(text.substr(0, length));
        try
        {
            SceneData partial = readScene(cut, false);
            partial.discard();
            ADD_FAILURE() << "cut at " << length << " was read";
        }
        catch (const EngineError& error)
        {
            EXPECT_STREQ(error.what(), "file corrupted");
        }
    }
}

namespace {
// The human player with a landing of a chosen strength.
class LandingPlayer : public TestPlayer
{
public:
    // Replaces the impulse the player would otherwise report, so a test can choose the landing; 0
    // means none.
    float getLandingImpulse() override { return impulse; }
    float impulse = 0;
};
} // namespace

TEST_F(TestPlayerTest, ALandingIsHeardByItsStrength)
{
    // The fixture's player makes way for the lander, and player must not be used from here on.
    SceneManager::getInstance()->removeObject(player);
    auto* lander = new LandingPlayer();
    lander->move(0, kFloorTop + kRadius + 0.5f - TestPlayer::kStartY);
    SceneManager::getInstance()->addObject(lander);
    steps(30);
    struct Case
    {
        float impulse;
        int volume; // -1: silent
    };
    // The volume is a tenth of the impulse without its fraction, at most 80: 799 gives 79, 1000
    // and 5000 both give 80. An impulse of exactly 50 is still silent.
    for (Case c : {Case{50, -1}, Case{51, 5}, Case{500, 50}, Case{799, 79}, Case{1000, 80}, Case{5000, 80}})
    {
        lander->impulse = c.impulse;
        std::vector<Heard> heard = listen(1, {"foot"});
        // Back to 0 at once, so that only the listened step has a landing; the quiet steps then
        // keep the cases apart.
        lander->impulse = 0;
        steps(30);
        if (c.volume < 0)
            EXPECT_TRUE(heard.empty()) << c.impulse;
        else
            EXPECT_EQ(heard, (std::vector<Heard>{{1, "foot", c.volume}, {1, "foot", c.volume}})) << c.impulse;
    }
}
