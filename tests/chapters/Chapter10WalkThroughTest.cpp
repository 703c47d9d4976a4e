#include "chapters/Chapter10Route.h"

#include "flow/PlayerSetup.h"
#include "sceneManager/EvilPlayer.h"

// Chapter 10 played through on its real map, started by its real set-up word, as the enemy.

namespace {
class Chapter10WalkThrough : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
        if (!IsSkipped())
            startWalk(10, registerChapter10Callbacks,
                      {"CH10SKALY", "CH10DZ", "SECRET10", "SECRET10CHECK", "ISAVEGAME", "LOADLASTSAVE", "CH10END"});
    }
};

TEST_F(Chapter10WalkThrough, EveryNameTheLogicLooksUpIsThere)
{
    EXPECT_EQ(*player()->name(), "EVILPLAYERLVL");
    for (const char* name :
         {"STARTPOS", "SKALY", "A1A", "A1B", "A1GORA", "SWITCH", "A2A", "A2B", "A3A", "A3B", "A4A", "A4B", "ELI"})
        EXPECT_NE(named(name), nullptr) << name;
    for (const char* word : {"CH10SKALY", "CH10A1", "CH10WROTA", "CH10WROTA1", "CH10WROTA2", "CH10FLICK", "CH10DZ",
                             "SECRET10CHECK", "SAVEGAME"})
        EXPECT_NE(holdingWord(word), nullptr) << word;
    // The persons are the only enemies besides the player, each a fellow to be called again.
    EXPECT_EQ(enemyCount(), 14u);
    for (int n = 1; n <= 13; ++n)
    {
        auto* person = dynamic_cast<EvilPlayer*>(holdingWord("CH10PERSON" + std::to_string(n)));
        ASSERT_NE(person, nullptr) << n;
        EXPECT_EQ(person->state, EvilPlayer::kHunting) << n;
    }
    for (const char* marker : {"A1A", "A1B", "A2A", "A2B", "A3A", "A3B", "A4A", "A4B"})
        EXPECT_FALSE(named(marker)->physics->body->hasContactResponse()) << marker;
    for (const char* moved : {"CH10A1", "CH10WROTA", "CH10WROTA1", "CH10WROTA2"})
        EXPECT_TRUE(holdingWord(moved)->physics->isStatic()) << moved;
    EXPECT_GT(jointCount(named("SKALY")), 0);
    // The lamps' scripts come after their lights, and ELI's light flickers so its new colour shows.
    SceneObject* lamp = holdingWord("CH10FLICK");
    ASSERT_NE(lamp, nullptr);
    EXPECT_NE(lamp->getAddition(LightAdd::kType), nullptr);
    EXPECT_GE(chapter10::lightOf(named("ELI"))->properties.flicker, 2);
}

TEST_F(Chapter10WalkThrough, FromTheRocksToTheWhiteLight)
{
    playChapter10(*this);
    EXPECT_TRUE(getMagicNumber().test(9));
}
// Nothing strands the player after the ending starts: no corner of the last room hides from it.
TEST_F(Chapter10WalkThrough, NoCornerOfTheLastRoomHidesFromTheWhiteLight)
{
    SceneObject* ending = holdingWord("CH10DZ");
    ASSERT_NE(ending, nullptr);
    putPlayerOn(ending);
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH10DZ") == 1; }, 3));
    // The far corner, against the right wall, as far from ELI as the room allows.
    putPlayerAt(4188, positionOf(ending).y() - 60 + chapter10::kStand);
    ASSERT_TRUE(stepUntil(
        [&] {
            stepsInLight(1, 1);
            return player() == nullptr;
        },
        300));
    EXPECT_TRUE(stepUntil([&] { return timesFired("CH10END") == 1; }, 5));
}
} // namespace
