#include "chapters/Chapter15Route.h"

// Chapter 15 on its real map, started by its real set-up word: with enough secrets the check lets
// the player through to the end; with too few the trapdoor drops them into the pit and the bad
// ending follows.

namespace {
class Chapter15WalkThrough : public WalkThroughTest
{
protected:
    // The record of secrets as the earlier chapters left it, then the chapter.
    void start(const std::string& secrets)
    {
        setModifier("SECRETS", secrets);
        startWalk(15, registerChapter15Callbacks, {"CH15END", "SECRET15", "CH15CHECKSECRETS"});
    }
};

TEST_F(Chapter15WalkThrough, EveryNameTheLogicLooksUpIsThere)
{
    start("000000000000000");
    for (const char* name : {"STARTPOS", "LVL15", "ZAPAD", "CHARDEST", "LOGODEST", "BRAMA", "BRAMADEST", "BRAMA1",
                             "BRAMADEST1", "BRAMADEST2"})
        EXPECT_NE(named(name), nullptr) << name;
    for (int n = 1; n <= 14; ++n)
    {
        SceneObject* marker = named("S" + std::to_string(n));
        ASSERT_NE(marker, nullptr);
        auto* light = dynamic_cast<LightAdd*>(marker->getAddition(LightAdd::kType));
        ASSERT_NE(light, nullptr) << n;
        EXPECT_GE(light->properties.flicker, 2) << "so that the marker's colour shows";
    }
    for (const char* name : {"BRAMA", "BRAMA1"})
        EXPECT_TRUE(named(name)->physics->isStatic()) << name;
    for (const char* name : {"CHARDEST", "LOGODEST", "BRAMADEST", "BRAMADEST1", "BRAMADEST2", "STARTPOS"})
        EXPECT_EQ(named(name)->physics->kind, 0) << name << " collides with nothing";
    SceneObject* trapdoor = named("ZAPAD");
    EXPECT_GT(trapdoor->physics->body->getInvMass(), 0.0f);
    EXPECT_GT(1.0f / trapdoor->physics->body->getInvMass(), 3.0f) << "too heavy to carry";
    EXPECT_EQ(jointCount(trapdoor), 1);
    EXPECT_EQ(enemyCount(), 0u);
    EXPECT_EQ(timesFired("CH15CHECKSECRETS"), 0);
}

// Walking right from the start: every tip of the corridor, its gate rising in time, and the drop
// into the hall, from which no jump leads back.
TEST_F(Chapter15WalkThrough, TheCorridorLeadsDownIntoTheHallForGood)
{
    for (const char* word : {"CH15TE1", "CH15TE5", "CH15TE3", "CH15TE4", "CH15BRAMA1I"})
        watch(word);
    start("000000000000000");
    character()->flags |= Player::kRight;
    ASSERT_TRUE(stepUntil([&] { return positionOf(player()).y() < -150; }, 3000)) << "down in the hall";
    EXPECT_EQ(fired, (std::vector<std::string>{"CH15TE1", "CH15TE5", "CH15TE3", "CH15TE4", "CH15BRAMA1I"}));
    steps(60);
    EXPECT_LT(positionOf(player()).x(), positionOf(holdingWord("CH15CHECKSECRET")).x() + 600) << "held by the hall";
    // Jumping again and again against the hall's left wall never brings the player up to the corridor.
    character()->flags = Player::kLeft | Player::kUp;
    float highest = positionOf(player()).y();
    for (int i = 0; i < 600; ++i)
    {
        steps(1);
        highest = std::max(highest, positionOf(player()).y());
    }
    // The body (radius 15) never rises with its bottom over the corridor's floor (top 0), even from
    // the crate that may have come down with the player.
    EXPECT_LT(highest, -15.0f) << "the drop is too high to jump back";
    EXPECT_GT(positionOf(player()).x(), 2300.0f);
}

TEST_F(Chapter15WalkThrough, WithEnoughSecretsTheCheckLetsThePlayerThrough)
{
    start("011111111111111");
    playChapter15(*this);
    EXPECT_EQ(timesFired("SECRET15"), 1);
    EXPECT_EQ(timesFired("CH15END"), 1);
    EXPECT_EQ(getModifier("SECRETS"), "111111111111111");
}

TEST_F(Chapter15WalkThrough, WithTooFewSecretsTheFloorGivesWayIntoTheBadEnding)
{
    start("001111111111111");
    physics->addScript(parseScript("CHECKINGFORPLAYERDEATH"));
    chapter15::walkToTheHall(*this);
    character()->statistics.armour = 0;
    chapter15::sitOutTheCheck(*this);
    EXPECT_EQ(jointCount(named("ZAPAD")), 0) << "the trapdoor falls";
    EXPECT_TRUE(hasPlayed("clunk1.wav"));
    EXPECT_FALSE(chapter15::markerIsGreen(*this, 14));
    EXPECT_EQ(SceneManager::getInstance()->getObject("OLDCHAR"), nullptr);
    EXPECT_EQ(timesFired("SECRET15"), 0);
    float lowest = positionOf(player()).y();
    ASSERT_TRUE(stepUntil(
        [&] {
            if (player())
                lowest = std::min(lowest, positionOf(player()).y());
            return player() == nullptr;
        },
        600));
    EXPECT_LT(lowest, -850.0f) << "dead deep in the pit";
    ASSERT_TRUE(stepUntil([&] { return tipShown() == getText(332); }, 400));
    // Nobody presses a key: the ending's wait runs out by itself.
    ASSERT_TRUE(stepUntil([&] { return tipShown() == getText(333); }, 20400));
    EXPECT_EQ(getModifier("SECRETS"), "001111111111111");
    EXPECT_EQ(timesFired("CH15END"), 0);
}
} // namespace
