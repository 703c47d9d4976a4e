#include "chapters/Chapter8Route.h"

#include "levels/LevelActions.h"
#include "graphicsModule/ParticleEmiter.h"

// Chapter 8 played through on its real map, started by its real set-up word.

namespace {
class Chapter8WalkThrough : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
        if (!IsSkipped())
            startWalk(8, registerChapter8Callbacks, {"SAVEGAME", "SECRET8", "CH8WON", "CH8STARTMED", "CH8END"});
    }
};

TEST_F(Chapter8WalkThrough, EveryNameTheLogicLooksUpIsThereAsItMustBe)
{
    EXPECT_LT(positionOf(player()).distance(positionOf(named("STARTPOS"))), 2.0f);
    std::vector<std::string> markers = {"SPAWN", "THINGPOS", "THINGPOS1", "THINGPOS2", "TELREST", "S1A",
                                        "S1B",   "S2A",      "S2B",       "S3A",       "S3B"};
    for (int i = 1; i <= 7; ++i)
        markers.push_back("W" + std::to_string(i));
    for (const std::string& name : markers)
    {
        if (SceneObject* marker = named(name))
        {
            EXPECT_EQ(marker->physics->kind, 0) << name << " must touch nothing";
        }
    }
    EXPECT_GE(jointCount(named("REL")), 2);
    for (const char* word : {"CH8S1", "CH8S2", "CH8S3", "CH8TEL", "CH8MASSUP"})
    {
        if (SceneObject* gadget = holdingWord(word))
        {
            EXPECT_TRUE(gadget->physics->isStatic()) << word;
        }
    }
    EXPECT_NE(holdingWord("CH8TEL")->getAddition(ParticleEmiter::kType), nullptr);
    EXPECT_NE(named("TELREST")->getAddition(ParticleEmiter::kType), nullptr);
    SceneObject* shield = named("SHIELD");
    EXPECT_NE(shield->getAddition(ParticleEmiter::kType), nullptr);
    EXPECT_NE(shield->getAddition(SoundSourceAdd::kType), nullptr);
    EXPECT_NE(named("ENEMY"), nullptr);
    // The wave is won only past the followers' reach.
    SceneObject* won = holdingWord("CH8WON");
    EXPECT_LT(positionOf(won).x() + 20, positionOf(named("W2")).x() + 150);
}

// The way to the secret needs the pad: only a heavy load on the seesaw's low end keeps its high end
// up under the player.
TEST_F(Chapter8WalkThrough, TheSeesawHoldsThePlayerUpOnlyUnderAHeavyLoad)
{
    struct Case
    {
        float mass;
        bool held;
    } cases[] = {{1.7f, true}, {0.4f, false}}; // the held case first: it leaves the seesaw as it was
    SceneObject* load = named("LIGHTBOX");
    ASSERT_NE(load, nullptr);
    // Built level, the seesaw first settles onto its longer, low end.
    steps(300);
    for (const Case& c : cases)
    {
        setBodyMass(load, c.mass);
        putAt(load, 2625, 45);
        putPlayerAt(3700, 15.5f);
        steps(120);
        putPlayerAt(2910, 175);
        steps(90);
        EXPECT_EQ(positionOf(player()).y() > 150.0f, c.held) << c.mass;
    }
}

TEST_F(Chapter8WalkThrough, FromThePitToTheEndWithTheSecret)
{
    playChapter8(*this);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(timesFired("SECRET8"), 1);
    EXPECT_EQ(timesFired("CH8END"), 1);
}
} // namespace
