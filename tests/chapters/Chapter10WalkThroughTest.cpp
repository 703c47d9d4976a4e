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
// The corridor of lamps is crossed on foot: from each refuge the player runs on as soon as the next
// lamp goes dark, jumping over the fellow waiting there, and is in the next refuge before it lights.
TEST_F(Chapter10WalkThrough, TheLampsAreCrossedRunningInTheirDarkTurns)
{
    std::vector<SceneObject*> lamps;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (carriesWord(object, "CH10FLICK"))
            lamps.push_back(object);
    ASSERT_EQ(lamps.size(), 3u);
    putPlayerAt(positionOf(lamps[0]).x() - 150, chapter10::kUpperFloor + chapter10::kStand);
    for (SceneObject* lamp : lamps)
    {
        LightAdd* light = chapter10::lightOf(lamp);
        ASSERT_TRUE(stepUntil([&] { return light->on == 1; }, 300));
        ASSERT_TRUE(stepUntil([&] { return light->on == 0; }, 300));
        const float refuge = positionOf(lamp).x() + 150;
        character()->flags |= Player::kRight;
        int run = 0;
        while (player() && positionOf(player()).x() < refuge && run < 120)
        {
            // Up over a fellow in the way.
            if (run % 20 == 0)
                character()->flags |= Player::kUp;
            else if (run % 20 == 10)
                character()->flags &= ~Player::kUp;
            stepsInLight(1, 1);
            ++run;
        }
        ASSERT_NE(player(), nullptr) << "killed passing the lamp at " << positionOf(lamp).x();
        character()->flags &= ~(Player::kRight | Player::kUp);
        EXPECT_GE(positionOf(player()).x(), refuge) << "the next refuge within the dark turn";
        stepsInLight(20, 1);
        ASSERT_NE(player(), nullptr);
    }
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

namespace {
// A fellow against the player's side, at rest, pushing, or pinning it to a wall, never takes the
// jump away; one under the player is ground to jump from. Away from the niches, whose overhangs
// would cut the jump short.
TEST_F(Chapter10WalkThrough, AFellowTouchingThePlayerLeavesItsJump)
{
    auto* fellow = dynamic_cast<EvilPlayer*>(holdingWord("CH10PERSON6"));
    ASSERT_NE(fellow, nullptr);
    // The corridor's west wall's face.
    constexpr float kWall = -600;
    constexpr float kTouch = 2 * EvilPlayer::kBodyRadius;
    struct Case
    {
        const char* what;
        float playerX, fellowX, fellowY;
        uint32_t playerWalks, fellowWalks;
        float leastRise;
    };
    const Case cases[] = {
        {"resting against its side", -100, -100 + kTouch, 0, 0, 0, 80},
        {"walking into it", -100, -100 + kTouch, 0, 0, Player::kLeft, 80},
        {"walked into", -100, -100 + kTouch, 0, Player::kRight, 0, 80},
        {"pinning it to the wall", kWall + 11, kWall + 11 + kTouch, 0, 0, Player::kLeft, 80},
        {"pinned to the wall by it", kWall + 11 + kTouch, kWall + 11, 0, Player::kLeft, 0, 80},
        {"under it", -100, -100, -kTouch, 0, 0, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float floor = c.fellowY < 0 ? kTouch : 0;
        fellow->state = 0;
        fellow->flags = 0;
        putAt(fellow, c.fellowX, chapter10::kStand + c.fellowY + floor);
        putPlayerAt(c.playerX, chapter10::kStand + floor);
        steps(30);
        fellow->flags = c.fellowWalks;
        character()->flags = c.playerWalks;
        steps(30);
        ASSERT_TRUE(character()->groundObject) << "standing before the jump";
        if (c.fellowY < 0)
            EXPECT_EQ(character()->groundObject, fellow) << "the fellow is the ground";
        const float before = positionOf(player()).y();
        character()->flags |= Player::kUp;
        float top = before;
        for (int i = 0; i < 40; ++i)
        {
            steps(1);
            top = std::max(top, positionOf(player()).y());
        }
        character()->flags = 0;
        fellow->flags = 0;
        EXPECT_GT(top - before, c.leastRise);
        steps(120);
    }
}

// From the shelf by the shaft a walk east boards the lift whenever its deck is under the shelf's
// edge, coming down or going up, and the deck carries the player up to the hall.
TEST_F(Chapter10WalkThrough, FromTheShelfAWalkBoardsTheLiftBelowIt)
{
    constexpr float kShelfTop = 130;
    SceneObject* lift = holdingWord("CH10A1");
    ASSERT_NE(lift, nullptr);
    struct Case
    {
        const char* state;
        float deck;
    };
    for (const Case c :
         {Case{"A1DOL", kShelfTop - 10}, Case{"A1DOL", 70}, Case{"A1DOL", 10}, Case{"A1GORA", 20}, Case{"A1GORA", 50}})
    {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.deck));
        putPlayerAt(600, chapter10::kStand);
        ASSERT_TRUE(stepUntil([&] { return *lift->name() != c.state; }, 400));
        ASSERT_TRUE(stepUntil([&] { return *lift->name() == c.state; }, 400));
        putPlayerAt(775, kShelfTop + chapter10::kStand);
        const bool down = std::string(c.state) == "A1DOL";
        ASSERT_TRUE(stepUntil(
            [&] { return down ? chapter10::heightOf(lift) < c.deck : chapter10::heightOf(lift) > c.deck; }, 400));
        character()->flags = Player::kRight;
        steps(30);
        character()->flags = 0;
        EXPECT_TRUE(stepUntil([&] { return positionOf(player()).y() > chapter10::kUpperFloor; }, 300))
            << "the player at " << positionOf(player()).x() << ", " << positionOf(player()).y();
    }
}
} // namespace
