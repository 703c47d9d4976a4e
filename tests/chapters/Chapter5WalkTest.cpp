#include "chapters/Chapter5Route.h"

#include "flow/ChapterSequence.h"
#include "flow/ProgressBits.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/So_Addons/AfterWordAdd.h"
#include "sceneManager/So_Addons/DamageCallAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace {
const char* const kNames[] = {"KOLO", "LIGM1",  "LIGM2",  "SOCK",     "PCRYS",     "SSAK",   "PRZ1",   "PRZ2",
                              "PRZ3", "PRZER1", "RURA",   "RURA2",    "PRZER2",    "TRYSK1", "TRYSK2", "SIK1",
                              "SIK2", "SIK3",   "LEJ1",   "LEJ1DEST", "LEJ1DEST2", "WODA",   "SPAD",   "GAS1",
                              "GAS2", "SCARY",  "SCARY1", "SCARY2",   "SCARY3"};
} // namespace

class Chapter5WalkTest : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        if (IsSkipped())
            return;
        prepareWalk(5, registerChapter5Callbacks, {"CH5TH", "CH5SPAD", "CH5SC", "CH5ANGAS", "CH5END", "SECRET5"});
        ASSERT_TRUE(startChapter(5));
        character()->statistics.armour = 100;
    }

    // Set down west of a thing, the player walks east into it with the left button held: the
    // hands once they have closed on it, or null.
    Hands* takeUpFromTheWest(SceneObject* thing, float dx, float y)
    {
        putPlayerAt(positionOf(thing).x() - dx, y);
        steps(30);
        Hands* hands = character()->hands();
        if (!hands)
            return nullptr;
        hands->onPrimaryPress();
        character()->flags = Player::kPrimaryButton | Player::kRight;
        character()->aimPoint = positionOf(thing);
        return stepUntil([&] { return hands->heldObject == thing; }, 40) ? hands : nullptr;
    }

    // With the thing in hand and aimed at (dx, dy) from the player: held a moment, walked east
    // until it is past `stopX`, and held a moment again; each step only while the hands have it.
    void carryEastTo(Hands* hands, SceneObject* thing, float dx, float dy, float stopX)
    {
        const auto hold = [&](uint32_t keys, int count) {
            for (int i = 0; i < count && hands->heldObject == thing; ++i)
            {
                character()->flags = Player::kPrimaryButton | keys;
                character()->aimPoint = positionOf(player()) + btVector3(dx, dy, 0);
                steps(1);
            }
        };
        hold(0, 40);
        for (int i = 0; i < 400 && hands->heldObject == thing && positionOf(thing).x() < stopX; ++i)
            hold(Player::kRight, 1);
        hold(0, 40);
    }
};

TEST_F(Chapter5WalkTest, EveryNameIsThereAndThePlayerStartsInTheHall)
{
    for (const char* name : kNames)
        EXPECT_NE(named(name), nullptr);
    EXPECT_EQ(positionOf(player()), btVector3(-500, 90, 0));
    steps(60);
    EXPECT_NEAR(positionOf(player()).y(), 75.5f, 2.0f);
    EXPECT_EQ(chapter5route::streams(*this), 0u);
    EXPECT_FALSE(chapter5route::motorOf(*this, "KOLO")->m_enableMotor);
}

TEST_F(Chapter5WalkTest, TheMachineStageByStageThenTheBasinTheScaresAndTheGas)
{
    settleWalk();
    playChapter5(*this);
}

TEST_F(Chapter5WalkTest, TheNookBehindTheWestWallHoldsTheSecretAndItsMutterer)
{
    std::vector<EvilPlayer*> dwellers;
    for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            dwellers.push_back(static_cast<EvilPlayer*>(object));
    ASSERT_EQ(dwellers.size(), 1u);
    // A patroller without a beat stands still and outlives the scares.
    EXPECT_EQ(dwellers[0]->state, EvilPlayer::kPatrolling);
    // Up the steps and onto the top of the wall.
    putPlayerAt(-920, 515.5f);
    character()->flags = 1;
    EXPECT_TRUE(stepUntil([this] { return timesFired("SECRET5") == 1; }, 400)) << positionOf(player()).x();
    character()->flags = 0;
    physics->addScript(parseScript("LOCK CH5DELENEMIES REMOVESCRIPT"));
    steps(2);
    EXPECT_TRUE(SceneManager::getInstance()->hasObject(dwellers[0]));
}

// The funnel carried from the floor up the three low steps by the shelf, held over the shelf and let
// go, lies on both marks: each step is within a load's jump, and from the upper one the funnel
// clears the shelf's edge.
TEST_F(Chapter5WalkTest, TheFunnelIsCarriedUpTheStepsAndLaidOnTheShelfsMarks)
{
    SceneObject* funnel = named("LEJ1");
    Hands* hands = takeUpFromTheWest(funnel, 43, 76);
    ASSERT_NE(hands, nullptr) << "the hands close on the funnel";
    auto hold = [&](uint32_t keys, float dx, float dy, int count) {
        for (int i = 0; i < count; ++i)
        {
            character()->flags = Player::kPrimaryButton | keys;
            character()->aimPoint = positionOf(player()) + btVector3(dx, dy, 0);
            steps(1);
        }
    };
    hold(0, 10, 120, 90);
    // A hop onto each step, begun a little before its face, the funnel overhead.
    for (const float face : {1340.0f, 1380.0f, 1420.0f})
    {
        for (int i = 0; i < 300 && positionOf(player()).x() < face - 30; ++i)
            hold(Player::kRight, 10, 120, 1);
        hold(Player::kRight | Player::kUp, 10, 120, 12);
        hold(Player::kRight, 10, 120, 25);
        hold(0, 10, 120, 30);
    }
    for (int i = 0; i < 120 && positionOf(player()).x() < 1444; ++i)
        hold(Player::kRight, 10, 120, 1);
    hold(0, 10, 120, 30);
    hold(0, 120, 50, 90);
    const btVector3 player = positionOf(this->player());
    hands->onPrimaryRelease();
    character()->flags = 0;
    steps(120);
    EXPECT_GT(player.y(), 114 + 14) << "on the top step";
    EXPECT_TRUE(funnel->isTouching("LEJ1DEST") && funnel->isTouching("LEJ1DEST2"))
        << "let go by the player at " << player.x() << ", " << player.y() << "; lies at " << positionOf(funnel).x()
        << ", " << positionOf(funnel).y();
}

// The plug laid in its socket turns the wheel, and the first time the bar across it comes round to
// the top the player is told the plug counted; the wheel at rest tells nothing.
TEST_F(Chapter5WalkTest, TheWheelTurnedByThePlugSaysSo)
{
    steps(120);
    EXPECT_TRUE(tipShown().empty()) << tipShown();
    chapter5route::putOn(*this, "SOCK", "PCRYS", 22.9f);
    EXPECT_TRUE(stepUntil([&] { return tipShown() == getText(497); }, 120)) << tipShown();
}

// Where the save that waits for the pump stands.
constexpr float kPastThePump = 380;

// The pump's top cleared of its wedges tells the player so, once and only then, and lets the save
// past the pump through, in a scene where nothing else has happened yet, as in one loaded from a save.
TEST_F(Chapter5WalkTest, ThePumpClearedOfItsWedgesSaysSoAndLetsItsSaveThrough)
{
    putPlayerAt(kPastThePump, 75.5f);
    steps(60);
    EXPECT_TRUE(tipShown().empty()) << tipShown();
    EXPECT_TRUE(simulationEnabled) << "a save with the wedges in";
    putPlayerAt(600, 75.5f);
    float x = 200;
    for (const char* blocker : {"PRZ1", "PRZ2"})
    {
        putAt(named(blocker), x, 70);
        x += 20;
    }
    steps(30);
    EXPECT_TRUE(tipShown().empty()) << "one wedge still in: " << tipShown();
    putAt(named("PRZ3"), x, 70);
    EXPECT_TRUE(stepUntil([&] { return tipShown() == getText(496); }, 20)) << tipShown();
    putPlayerAt(kPastThePump, 75.5f);
    EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 10)) << "the save past the pump";
}

// The save at the hall's east end is kept for after the weld: passed before it, it does nothing;
// reached after it, it saves. The basin's low water tells one who falls in how long a breath lasts,
// then how to swim.
TEST_F(Chapter5WalkTest, TheEastSaveWaitsForTheWeldAndTheLowWaterTellsOfBreath)
{
    putPlayerAt(3480, 75.5f);
    steps(30);
    EXPECT_TRUE(simulationEnabled) << "a save before the weld";
    EXPECT_FALSE(hasPlayed("whisp.wav"));

    putPlayerAt(3300, 75.5f);
    chapter5route::putOn(*this, "PRZER1", "RURA", 13.9f);
    ASSERT_TRUE(stepUntil([] { return !simulationEnabled; }, 100)) << "the weld's own save";
    // What that save keeps: the east end's wait already over, so a load of it lets that save through.
    const AfterWordAdd* wait = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (auto* after = static_cast<const AfterWordAdd*>(object->getAddition(AfterWordAdd::kType)))
            if (after->word == "MAKEINVISIBLE")
                wait = after;
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->heard) << "the weld's save keeps the east end waiting";
    ASSERT_TRUE(stepUntil([] { return simulationEnabled; }, 300));
    steps(60);
    putPlayerAt(3480, 75.5f);
    EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 10)) << "the east end saves after the weld";
    ASSERT_TRUE(stepUntil([] { return simulationEnabled; }, 300));

    steps(60);
    putPlayerAt(4192, -30);
    EXPECT_TRUE(stepUntil([&] { return tipShown() == getText(495); }, 20)) << tipShown();
    // The first fall into the water also tells how to swim.
    EXPECT_TRUE(stepUntil([&] { return tipShown() == getText(520); }, 440)) << tipShown();
}

// The piece carried to the low pipe and let go by its seat is welded, wherever about the seat the
// hands hold it: toward the seat's mark, high over the pipe's end, or low against its end face.
TEST_F(Chapter5WalkTest, ThePieceCarriedToThePipesSeatAndLetGoIsWelded)
{
    struct Aim
    {
        const char* how;
        float dx;
        float dy;
        float stop;
    };
    const Aim aims[] = {{"toward the seat's mark", 40, 12, 652}, {"high over the pipe's end", 25, 60, 660},
                        {"low against the pipe's end", 60, 0, 660}};
    for (const Aim& aim : aims)
    {
        // Each from the chapter's start.
        if (&aim != aims)
        {
            TearDown();
            SetUp();
        }
        SceneObject* piece = named("PRZER1");
        Hands* hands = takeUpFromTheWest(piece, 30, 75.5f);
        ASSERT_NE(hands, nullptr) << "the hands close on the piece; " << aim.how;
        carryEastTo(hands, piece, aim.dx, aim.dy, aim.stop);
        hands->onPrimaryRelease();
        character()->flags = 0;
        EXPECT_TRUE(stepUntil([&] { return piece->physics->body->getNumConstraintRefs() == 1; }, 90))
            << aim.how << ": lies at " << positionOf(piece).x() << ", " << positionOf(piece).y() << "; the player at "
            << positionOf(player()).x();
    }
}

// The plug brought to its socket roughly comes to rest in it, which is what turns the wheel:
// pushed low along the floor into the rim, carried over the plate and let go, let go high against
// the rim, or thrown down at the plate from beside it; each time the player then steps back.
TEST_F(Chapter5WalkTest, ThePlugBroughtRoughlyToItsSocketRestsInIt)
{
    struct Way
    {
        const char* how;
        float dx;
        float dy;
        float stop;
        bool thrown;
    };
    const Way ways[] = {{"pushed low along the floor into the rim", 40, -10, -192, false},
                        {"carried over the plate and let go", 30, 10, -208, false},
                        {"let go high against the rim", 20, 60, -186, false},
                        {"thrown down at the plate from beside it", 30, -30, -236, true}};
    for (const Way& way : ways)
    {
        // Each from the chapter's start.
        if (&way != ways)
        {
            TearDown();
            SetUp();
        }
        // Taken up east of the carved words, whose page would stop the walk.
        SceneObject* plug = named("SOCK");
        putAt(plug, -300, 68);
        Hands* hands = takeUpFromTheWest(plug, 30, 75.5f);
        ASSERT_NE(hands, nullptr) << "the hands close on the plug; " << way.how;
        carryEastTo(hands, plug, way.dx, way.dy, way.stop);
        if (way.thrown)
        {
            character()->flags = Player::kPrimaryButton | Player::kSecondaryButton;
            steps(1);
        }
        hands->onPrimaryRelease();
        character()->flags = Player::kLeft;
        steps(20);
        character()->flags = 0;
        steps(120);
        EXPECT_TRUE(plug->isTouching("PCRYS")) << way.how << ": lies at " << positionOf(plug).x() << ", "
                                               << positionOf(plug).y() << "; the player at "
                                               << positionOf(player()).x();
    }
}

// One who walks off the hall's end into the basin's low water, or jumps off it at a run, comes
// down no deeper than a body's length under the surface, where a stroke brings them up again.
TEST_F(Chapter5WalkTest, AFallIntoTheLowWaterStopsNearItsSurface)
{
    constexpr float kLowSurface = -26;
    constexpr float kDeepest = kLowSurface - 35;
    struct Way
    {
        const char* how;
        float from;
        bool jump;
    };
    const Way ways[] = {{"walked off the hall's end", 3560, false}, {"jumped off it at a run", 3300, true}};
    for (const Way& way : ways)
    {
        if (&way != ways)
        {
            TearDown();
            SetUp();
        }
        putPlayerAt(way.from, 75.5f);
        steps(30);
        float lowest = positionOf(player()).y();
        for (int i = 0; i < 400; ++i)
        {
            const float x = positionOf(player()).x();
            const bool jumping = way.jump && x > 3580 && x < 3600;
            character()->flags = Player::kRight | (jumping ? Player::kUp : 0);
            steps(1);
            lowest = std::min(lowest, positionOf(player()).y());
        }
        character()->flags = 0;
        EXPECT_GE(lowest, kDeepest) << way.how << ": down to " << lowest << ", the player at "
                                    << positionOf(player()).x();
    }
}

// The secret's save stands on the hall's floor east of the steps, on the way on: passed before the
// secret it does nothing; passed after it, it saves.
TEST_F(Chapter5WalkTest, TheSecretsSaveWaitsOnTheFloorForTheSecret)
{
    putPlayerAt(-600, 75.5f);
    steps(30);
    EXPECT_TRUE(simulationEnabled) << "a save before the secret";
    EXPECT_FALSE(hasPlayed("whisp.wav"));
    putPlayerAt(-920, 515.5f);
    character()->flags = Player::kLeft;
    ASSERT_TRUE(stepUntil([&] { return timesFired("SECRET5") == 1; }, 400)) << positionOf(player()).x();
    character()->flags = 0;
    EXPECT_TRUE(simulationEnabled) << "no save up at the nook";
    steps(120);
    putPlayerAt(-600, 75.5f);
    EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 10)) << "the save on the floor";
}

// The weld, with the player standing on the pipe over its seat or against its end, still reaching
// for the piece, leaves them free to walk off: the hand does not take the piece again in the pipe,
// where it would hold the player fast, nor does the pipe close around them.
TEST_F(Chapter5WalkTest, TheWeldLeavesThePlayerStandingByThePipeFreeToWalkOff)
{
    struct Stand
    {
        const char* where;
        float x;
        float y;
        float pieceDx;
        uint32_t walk;
        uint32_t off;
    };
    const Stand stands[] = {{"on the pipe over its seat", 680, 95.5f, 30, 0, Player::kLeft},
                            {"on the pipe's east half", 715, 95.5f, -25, 0, Player::kRight},
                            {"on the floor against its west end", 648, 75.5f, 25, 0, Player::kLeft},
                            {"walking on into its west end", 640, 75.5f, 25, Player::kRight, Player::kLeft},
                            {"walking on into its east end", 752, 75.5f, -25, Player::kLeft, Player::kRight}};
    for (const Stand& stand : stands)
    {
        if (&stand != stands)
        {
            TearDown();
            SetUp();
        }
        putPlayerAt(stand.x, stand.y);
        steps(30);
        const btVector3 pipe = positionOf(named("RURA"));
        SceneObject* piece = named("PRZER1");
        putAt(piece, pipe.x() + stand.pieceDx, pipe.y() + 16.5f);
        // The hand still closed and reaching for the piece, walking on toward the seat while the
        // piece goes in, as one who has just let it go does.
        Hands* hands = character()->hands();
        ASSERT_NE(hands, nullptr);
        hands->onPrimaryPress();
        const auto reach = [&](uint32_t keys, int count) {
            for (int i = 0; i < count; ++i)
            {
                character()->flags = Player::kPrimaryButton | keys;
                character()->aimPoint = positionOf(piece);
                steps(1);
            }
        };
        reach(stand.walk, 50);
        for (int i = 0; i < 100 && simulationEnabled; ++i)
            reach(0, 1);
        ASSERT_FALSE(simulationEnabled) << stand.where << ": the weld's save";
        ASSERT_TRUE(stepUntil([] { return simulationEnabled; }, 300)) << stand.where;
        reach(0, 10);
        const btVector3 stood = positionOf(player());
        EXPECT_TRUE(stood.y() > 90 || std::abs(stood.x() - pipe.x()) > 48)
            << stand.where << ": inside the pipe at " << stood.x() << ", " << stood.y();
        EXPECT_NE(hands->heldObject, piece) << stand.where << ": holding the piece in the pipe";
        reach(stand.off, 90);
        hands->onPrimaryRelease();
        character()->flags = 0;
        const float away = positionOf(player()).x() - stood.x();
        EXPECT_GT(stand.off == Player::kLeft ? -away : away, 40)
            << stand.where << ": stuck at " << positionOf(player()).x() << ", " << positionOf(player()).y();
    }
}
