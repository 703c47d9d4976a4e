#include "chapters/Chapter4Route.h"

#include "flow/ChapterSequence.h"
#include "flow/ProgressBits.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/So_Addons/DialogAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace {
// Every object the chapter's words look up by name.
const char* const kNames[] = {"TH1",    "PLAT",  "H1",     "H2",     "H3",      "TH2",    "KOC",
                              "GRI",    "PUI",   "YEI",    "G1",     "G2",      "G3",     "G4",
                              "G6",     "G7",    "G10",    "G11",    "GATETEL", "GREENB", "BLUEB",
                              "GREENC", "BLUEC", "LIGHTR", "LIGHTB", "MOVE1",   "GATES",  "GATEND"};
} // namespace

class Chapter4WalkTest : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        if (IsSkipped())
            return;
        prepareWalk(4, registerChapter4Callbacks, {"CH4TH1", "CH4TH2", "CH4BEAT", "CH4SPAWN", "CH4END", "SECRET4"});
        ASSERT_TRUE(startChapter(4));
        // The walk skips the fights: nothing the enemies do may end it.
        character()->statistics.armour = 100;
    }
};

TEST_F(Chapter4WalkTest, EveryNameIsThereAndThePlayerStartsAtTheEntrance)
{
    for (const char* name : kNames)
        EXPECT_NE(named(name), nullptr);
    EXPECT_EQ(positionOf(player()), btVector3(0, 600, 0));
    steps(120);
    EXPECT_NEAR(positionOf(player()).y(), 515.5f, 2.0f) << "on the entrance floor";
    EXPECT_FALSE(titleShown().empty());
}

TEST_F(Chapter4WalkTest, TheChapterFromTheFirstTipToTheGate)
{
    settleWalk();
    playChapter4(*this);
}

TEST_F(Chapter4WalkTest, TheSecretNookFiresTheSecretAndItsDwellersStayStill)
{
    std::vector<EvilPlayer*> dwellers;
    for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            dwellers.push_back(static_cast<EvilPlayer*>(object));
    ASSERT_EQ(dwellers.size(), 3u);
    for (EvilPlayer* dweller : dwellers)
    {
        EXPECT_EQ(dweller->state, EvilPlayer::kInert);
        EXPECT_LT(positionOf(dweller).x(), -2810) << "behind the west wall";
    }
    // Crawled in under the wall from the lower hall.
    putPlayerAt(-2760, -472);
    character()->flags = 1;
    EXPECT_TRUE(stepUntil([this] { return timesFired("SECRET4") == 1; }, 400)) << positionOf(player()).x();
    character()->flags = 0;
    steps(100);
    for (EvilPlayer* dweller : dwellers)
        EXPECT_LT(positionOf(dweller).x(), -2810);
}

// An ingredient carried from the hall, overhead and a little ahead, goes over the cauldron's east
// wall with a short jump and drops onto the brewing floor: the load's jump is enough for the wall.
TEST_F(Chapter4WalkTest, ACarriedIngredientGoesOverTheCauldronsWallIntoIt)
{
    SceneObject* ingredient = named("GRI");
    putPlayerAt(-2040, -472);
    putAt(ingredient, -2040 - 23, -480);
    steps(30);
    Hands* hands = character()->hands();
    ASSERT_NE(hands, nullptr);
    hands->onPrimaryPress();
    character()->flags = Player::kPrimaryButton;
    steps(25);
    ASSERT_EQ(hands->heldObject, ingredient);
    auto aimAheadAndUp = [&] { character()->aimPoint = positionOf(player()) + btVector3(-50, 90, 0); };
    character()->flags |= Player::kLeft;
    for (int i = 0; i < 300 && positionOf(player()).x() > -2110; ++i)
    {
        aimAheadAndUp();
        steps(1);
    }
    character()->flags |= Player::kUp;
    for (int i = 0; i < 120 && positionOf(ingredient).x() > -2175; ++i)
    {
        aimAheadAndUp();
        steps(1);
    }
    character()->flags = 0;
    hands->onPrimaryRelease();
    steps(90);
    EXPECT_TRUE(ingredient->isTouching("KOC")) << "the ingredient lies at " << positionOf(ingredient).x() << ", "
                                               << positionOf(ingredient).y();
}

// The lower hall's floor runs on to the foot of the climb: walking east to the first ledge never
// drops the player into the corridor below, past the lock room and its lamp.
TEST_F(Chapter4WalkTest, TheLowerHallHasNoGapBeforeTheClimb)
{
    putPlayerAt(2200, -472);
    steps(30);
    character()->flags = Player::kRight;
    float lowest = positionOf(player()).y();
    for (int i = 0; i < 150; ++i)
    {
        steps(1);
        lowest = std::min(lowest, positionOf(player()).y());
    }
    character()->flags = 0;
    EXPECT_GT(positionOf(player()).x(), 2370) << "at the foot of the climb";
    EXPECT_GT(lowest, -480) << "never below the hall's floor";
}

// The grenade thrown at the stones from where the player stands, at various speeds and heights: the
// stones it throws lie no higher than a jump climbs (80 % of its 103), wherever they come to rest.
// Thrown into the hall, they once stood three and four high against the player at the lift's edge,
// a wall the way east could not climb; how they pile changes with the least difference.
class Chapter4StonesTest : public Chapter4WalkTest
{
protected:
    struct Throw
    {
        float playerX;
        float above;
        int wait;
        btVector3 speed;
    };

    // The highest top of a thrown stone over the hall's floor, once they have come to rest.
    float thrownPileHeight(const Throw& t)
    {
        settleWalk();
        SceneObject* plat = named("PLAT");
        chapter4route::putOn(*this, named("H3"), plat, 23);
        EXPECT_TRUE(stepUntil([&] { return positionOf(plat).y() < -477; }, 900)) << "the lift sinks";
        SceneObject* cauldron = named("KOC");
        chapter4route::putOn(*this, named("GRI"), cauldron, 13.9f);
        putAt(named("PUI"), positionOf(cauldron).x() - 30, positionOf(cauldron).y() + 13.9f);
        putAt(named("YEI"), positionOf(cauldron).x() + 30, positionOf(cauldron).y() + 13.9f);
        EXPECT_TRUE(stepUntil([] { return SceneManager::getInstance()->getObject("GRANADE") != nullptr; }, 30));
        SceneObject* grenade = SceneManager::getInstance()->getObject("GRANADE");
        if (!grenade)
            return 0;
        stepUntil([] { return !simulationEnabled; }, 200);
        stepUntil([] { return simulationEnabled; }, 300);
        putPlayerAt(t.playerX, -472);
        steps(30 + t.wait);
        SceneObject* first = named("G1");
        btVector3 low, high;
        first->physics->body->getAabb(low, high);
        putAt(grenade, low.x() - 50, positionOf(first).y() + 8 + t.above);
        grenade->physics->body->setLinearVelocity(t.speed);
        EXPECT_TRUE(stepUntil([&] { return first->physics->body->getNumConstraintRefs() == 0; }, 60))
            << "the grenade throws the stones";
        steps(900);
        float top = kFloor;
        for (const char* name : {"G1", "G2", "G3", "G4", "G6", "G7", "G10", "G11"})
        {
            named(name)->physics->body->getAabb(low, high);
            top = std::max(top, high.y());
        }
        return top - kFloor;
    }

    static constexpr float kFloor = -488;
};

TEST_F(Chapter4StonesTest, ThrownStonesLieNoHigherThanAJumpClimbs)
{
    const Throw throws[] = {
        {1360, 0, 0, {300, 0, 0}},  {1400, 12, 0, {300, 0, 0}},    {1400, 0, 2, {300, 100, 0}},
        {1400, 30, 0, {500, 0, 0}}, {1400, 12, 1, {500, -150, 0}}, {1360, 0, 2, {500, 100, 0}},
    };
    for (const Throw& t : throws)
    {
        SCOPED_TRACE(testing::Message() << "the player at " << t.playerX << ", the grenade " << t.above << " up at ("
                                        << t.speed.x() << ", " << t.speed.y() << ") after " << t.wait);
        ASSERT_TRUE(startChapter(4));
        character()->statistics.armour = 100;
        EXPECT_LE(thrownPileHeight(t), 0.8f * 103);
    }
}
