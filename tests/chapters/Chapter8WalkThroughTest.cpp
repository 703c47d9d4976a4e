#include "chapters/Chapter8Route.h"

#include "graphicsModule/ParticleEmiter.h"
#include "levels/LevelActions.h"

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

// The first lift comes down into the pit: a player under it, still or walking, anywhere across its
// width and at any moment of its way down, is neither pressed into the pit's floor nor hurt, and gets
// out with a jump once the lift is up. Pressed between the lift and a floor, a player at its edge was
// pushed through the floor and fell for ever.
TEST_F(Chapter8WalkThrough, APlayerUnderTheFirstLiftIsNotPressedThroughThePit)
{
    SceneObject* lift = holdingWord("CH8S2");
    ASSERT_NE(lift, nullptr);
    const btVector3 foot = positionOf(named("S2A"));
    const btVector3 top = positionOf(named("S2B"));
    character()->statistics.armour = 0;
    const uint32_t walks[] = {0, Player::kLeft, Player::kRight};
    for (const uint32_t walk : walks)
        for (float lead = 0; lead < 56; lead += 12)
            for (float x = foot.x() - 50; x <= foot.x() + 50; x += 10)
            {
                SCOPED_TRACE(testing::Message()
                             << "walk " << walk << " from " << 56 - lead << " over the foot, x " << x);
                ASSERT_TRUE(stepUntil([&] { return near(lift, top.x(), top.y()); }, 800));
                putPlayerAt(x, -300 + 15.5f);
                ASSERT_TRUE(stepUntil([&] { return positionOf(lift).y() < foot.y() + 56 - lead; }, 800));
                character()->flags = walk;
                ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 800));
                steps(10);
                character()->flags = 0;
                steps(50);
                ASSERT_NE(character(), nullptr);
                // Standing in the pit, not sunk into its floor (a player stands 15 above what it stands on).
                EXPECT_GT(positionOf(player()).y(), -350) << "in the pit";
                EXPECT_EQ(character()->statistics.health, 100);
            }
    // Out of the shaft with a jump, once the lift is up.
    putPlayerAt(foot.x(), -345);
    ASSERT_TRUE(stepUntil([&] { return near(lift, top.x(), top.y()); }, 800));
    character()->flags = Player::kUp | Player::kRight;
    steps(60);
    character()->flags = 0;
    steps(30);
    EXPECT_GT(positionOf(player()).y(), -300) << "back on the pit's floor";
}

// The ledge's west end, where a person waits for the second lift: a player standing anywhere it can
// stand there, out to the very edge, stays there while the lift comes down past the ledge and goes
// up again. A lift that landed on a player overhanging the edge pushed it off, back into the pit.
TEST_F(Chapter8WalkThrough, APlayerWaitingAtTheLedgesEdgeIsNotKnockedOffByTheSecondLift)
{
    SceneObject* lift = holdingWord("CH8S3");
    ASSERT_NE(lift, nullptr);
    const btVector3 foot = positionOf(named("S3A"));
    const btVector3 top = positionOf(named("S3B"));
    const float ledgeTop = -150;
    int standing = 0;
    float westmost = 1e9f;
    for (float x = 4030; x <= 4100; x += 2)
    {
        SCOPED_TRACE(testing::Message() << "waiting at x " << x);
        // Set down as the lift leaves the foot, and left to find its footing while the lift is up.
        ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 800));
        putPlayerAt(x, ledgeTop + 15.5f);
        steps(150);
        const btVector3 settled = positionOf(player());
        if (settled.y() < ledgeTop)
            continue; // no footing this far out
        ++standing;
        westmost = std::min(westmost, settled.x());
        ASSERT_TRUE(stepUntil([&] { return near(lift, top.x(), top.y()); }, 800));
        ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 800));
        ASSERT_TRUE(stepUntil([&] { return positionOf(lift).y() > ledgeTop + 40; }, 800));
        EXPECT_GT(positionOf(player()).y(), ledgeTop) << "still on the ledge";
        EXPECT_NEAR(positionOf(player()).x(), settled.x(), 3.0f) << "not pushed along it";
    }
    EXPECT_GT(standing, 10);
    // Near enough to walk across onto the lift (a player is about 30 wide).
    btVector3 low, high;
    lift->physics->body->getAabb(low, high);
    EXPECT_LT(westmost - high.x(), 20.0f) << "the ledge's edge is within a step of the lift";
}

// The third lift's ledge is the shield's switch, wherever on it a person lands: one who rides the
// lift up and steps east off it at the top, a short step or a long walk, turns the shield off. The
// switch once covered only the ledge's east end, and a person who stepped off the lift and stopped
// stood on the ledge with the shield still on.
TEST_F(Chapter8WalkThrough, AStepEastOffTheThirdLiftAtItsTopTurnsTheShieldOff)
{
    SceneObject* lift = holdingWord("CH8S1");
    SceneObject* shield = named("SHIELD");
    SceneObject* lever = holdingWord("CH8UNSHIELD");
    ASSERT_TRUE(lift && shield && lever);
    const btVector3 foot = positionOf(named("S1A"));
    const btVector3 top = positionOf(named("S1B"));
    const float ledgeTop = 190;
    for (const int walk : {12, 20, 35, 60})
    {
        SCOPED_TRACE(testing::Message() << "a walk east of " << walk << " steps");
        ASSERT_NE(shield->getAddition(DamageAdd::kType), nullptr) << "on before the ride";
        ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 800));
        standOn(lift);
        ASSERT_TRUE(stepUntil([&] { return near(lift, top.x(), top.y()); }, 800));
        ASSERT_GT(positionOf(player()).y(), ledgeTop) << "rode it up";
        character()->flags = Player::kRight;
        steps(walk);
        character()->flags = 0;
        steps(40);
        EXPECT_EQ(shield->getAddition(DamageAdd::kType), nullptr) << "off, the player at " << positionOf(player()).x();
        // Back on, and the switch armed again, for the next ride.
        startGlobalScript("LOCK CH8SETSHIELD REMOVESCRIPT");
        steps(2);
        lockOf(lever)->unlock();
    }
}

// The teleporter's plate sends a player away only with its centre over the plate's yellow and black
// strip (x 3350 to 3490 on the map): set down anywhere on the floor across it, or walking onto it from
// either side. A strip only as long as the plate left its reach past either end unmarked.
TEST_F(Chapter8WalkThrough, ThePlateSendsAPlayerAwayOnlyOverItsStripes)
{
    const float stripesWest = 3350, stripesEast = 3490;
    const btVector3 exit = positionOf(named("TELREST"));
    auto sentAway = [&] { return positionOf(player()).distance(exit) < 40; };
    float westmost = 1e9f, eastmost = -1e9f;
    for (float x = stripesWest - 40; x <= stripesEast + 40; x += 2)
    {
        putPlayerAt(3700, 15.5f);
        steps(3);
        putPlayerAt(x, 15.5f);
        steps(2);
        if (!sentAway())
            continue;
        westmost = std::min(westmost, x);
        eastmost = std::max(eastmost, x);
    }
    EXPECT_LT(westmost, eastmost) << "the plate sends a player away at all";
    EXPECT_GE(westmost, stripesWest);
    EXPECT_LE(eastmost, stripesEast);
    for (const uint32_t walk : {Player::kRight, Player::kLeft})
    {
        SCOPED_TRACE(walk == Player::kRight ? "walking east" : "walking west");
        putPlayerAt(walk == Player::kRight ? stripesWest - 60 : stripesEast + 60, 15.5f);
        steps(20);
        character()->flags = walk;
        float last = positionOf(player()).x();
        ASSERT_TRUE(stepUntil(
            [&] {
                if (sentAway())
                    return true;
                last = positionOf(player()).x();
                return false;
            },
            200));
        character()->flags = 0;
        EXPECT_GE(last, stripesWest);
        EXPECT_LE(last, stripesEast);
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

namespace {
// Each lift is boarded by a walk from where it is seen to sink under that floor: the first from its
// step and from the floor under the ledge, the second from the ledge and from that floor. A walk
// begun as the deck comes level or once it is under the floor, let go soon or held on for over a
// second, carries the player up. Held on, a walk once ran off the first lift's far end into the pit.
TEST_F(Chapter8WalkThrough, AWalkBoardsEachLiftWhileItsDeckIsSeenUnderTheFloor)
{
    struct Case
    {
        const char* lift;
        float standX, floorTop;
        uint32_t walk;
        bool sinking;
        float deck; // the deck's top passes this, sinking or rising, when the walk begins
        int hold;
        float rodeAbove; // the player's centre, on the floor the lift is ridden to
    };
    constexpr float kStep = -270, kLedge = -150, kUnderLedge = -226;
    const Case cases[] = {
        {"CH8S2", 4393, kStep, Player::kLeft, true, kStep, 20, kLedge + 15},
        {"CH8S2", 4393, kStep, Player::kLeft, true, kStep - 20, 70, kLedge + 15},
        {"CH8S2", 4393, kStep, Player::kLeft, false, kStep - 30, 70, kLedge + 15},
        {"CH8S2", 4393, kStep, Player::kLeft, false, kStep - 10, 20, kLedge + 15},
        {"CH8S2", 4272, kUnderLedge, Player::kRight, true, kUnderLedge - 10, 20, kLedge + 15},
        {"CH8S2", 4272, kUnderLedge, Player::kRight, false, kUnderLedge - 60, 20, kLedge + 15},
        {"CH8S3", 4080, kLedge, Player::kLeft, true, kLedge, 20, 15},
        {"CH8S3", 4080, kLedge, Player::kLeft, true, kLedge - 80, 70, 15},
        {"CH8S3", 4080, kLedge, Player::kLeft, false, kLedge - 30, 70, 15},
        {"CH8S3", 4062, kUnderLedge, Player::kLeft, true, kUnderLedge, 20, 15},
        {"CH8S3", 4062, kUnderLedge, Player::kLeft, false, kUnderLedge - 15, 70, 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lift << " from x " << c.standX << ", the deck "
                                        << (c.sinking ? "sinking" : "rising") << " past " << c.deck << ", held "
                                        << c.hold);
        SceneObject* lift = holdingWord(c.lift);
        ASSERT_NE(lift, nullptr);
        const std::string stem = std::string(c.lift) == "CH8S2" ? "S2" : "S3";
        const btVector3 foot = positionOf(named(stem + "A"));
        const btVector3 top = positionOf(named(stem + "B"));
        ASSERT_TRUE(stepUntil([&] { return near(lift, top.x(), top.y()); }, 900));
        putPlayerAt(c.standX, c.floorTop + 15.5f);
        if (!c.sinking)
            ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 900));
        const auto deckTop = [&] { return positionOf(lift).y() + 6; };
        ASSERT_TRUE(stepUntil([&] { return c.sinking ? deckTop() <= c.deck : deckTop() >= c.deck; }, 900));
        character()->flags = c.walk;
        steps(c.hold);
        character()->flags = 0;
        EXPECT_TRUE(stepUntil([&] { return positionOf(player()).y() > c.rodeAbove; }, 500))
            << "the player at " << positionOf(player()).x() << ", " << positionOf(player()).y();
    }
}

// A walk off the ledge while the second lift is up misses it; the player comes down on the floor
// under the ledge, or in the hollow under the lift, which the lift passes over and out of which a
// jump leads onto that floor, and stays west of the first lift's shaft: a miss once fell back to
// the start of the room.
TEST_F(Chapter8WalkThrough, AMissAtTheSecondLiftLandsUnderTheLedgeNotBackAtTheStart)
{
    SceneObject* lift = holdingWord("CH8S3");
    ASSERT_NE(lift, nullptr);
    const btVector3 foot = positionOf(named("S3A"));
    constexpr float kUnderLedge = -226, kFirstShaft = 4288;
    for (const int hold : {10, 25, 60})
    {
        SCOPED_TRACE(testing::Message() << "a walk west of " << hold << " steps off the ledge");
        ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 900));
        putPlayerAt(4080, -150 + 15.5f);
        ASSERT_TRUE(stepUntil([&] { return positionOf(lift).y() + 6 > -110; }, 900));
        character()->flags = Player::kLeft;
        steps(hold);
        character()->flags = 0;
        steps(80);
        const btVector3 at = positionOf(player());
        EXPECT_LT(at.y(), -150) << "off the ledge";
        EXPECT_LT(at.x(), kFirstShaft) << "west of the first lift";
        EXPECT_GT(at.y(), -300) << "on a floor, not sunk";
        if (at.y() < kUnderLedge)
        {
            // In the hollow: out with a jump, once the lift is up.
            ASSERT_TRUE(stepUntil([&] { return positionOf(lift).y() > -150; }, 900));
            character()->flags = Player::kUp | Player::kRight;
            steps(40);
            character()->flags = 0;
            steps(40);
            EXPECT_NEAR(positionOf(player()).y(), kUnderLedge + 15.5f, 2) << "up on the floor under the ledge";
        }
    }
    // The hollow is deep enough that the lift, at its lowest, passes over a player standing in it.
    const btVector3 top = positionOf(named("S3B"));
    character()->statistics.armour = 0;
    for (float x = 3966; x <= 4030; x += 16)
    {
        SCOPED_TRACE(testing::Message() << "standing in the hollow at x " << x);
        ASSERT_TRUE(stepUntil([&] { return near(lift, top.x(), top.y()); }, 900));
        putPlayerAt(x, -300 + 15.5f);
        ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 900));
        steps(30);
        EXPECT_GT(positionOf(player()).y(), -290) << "not pressed into the floor";
        EXPECT_EQ(character()->statistics.health, 100);
    }
}
} // namespace

namespace {
// A run east off the main floor's edge comes down on the ledge and stops there against the kerb at
// its east end, by the second lift: it once ran on into the first lift's shaft, back at the start.
// One riding the first lift up still walks off over the kerb onto the ledge, the walk begun while
// the deck rises or just after it turns back down.
TEST_F(Chapter8WalkThrough, ARunOffTheMainFloorStopsOnTheLedgeAndTheFirstLiftStillLeadsOntoIt)
{
    constexpr float kLedge = -150, kFirstShaft = 4288;
    const auto onTheLedge = [&] {
        const btVector3 at = positionOf(player());
        return at.x() < kFirstShaft && at.y() > kLedge && at.y() < kLedge + 40;
    };
    for (const int hold : {60, 80, 120, 200})
    {
        SCOPED_TRACE(testing::Message() << "a run east of " << hold << " steps");
        putPlayerAt(3900, 15.5f);
        steps(5);
        character()->flags = Player::kRight;
        steps(hold);
        character()->flags = 0;
        steps(150);
        EXPECT_TRUE(onTheLedge()) << "the player at " << positionOf(player()).x() << ", " << positionOf(player()).y();
    }
    SceneObject* lift = holdingWord("CH8S2");
    ASSERT_NE(lift, nullptr);
    const btVector3 foot = positionOf(named("S2A"));
    const btVector3 top = positionOf(named("S2B"));
    const auto deckTop = [&] { return positionOf(lift).y() + 6; };
    struct Case
    {
        bool rising;
        float deck; // the deck's top passes this when the walk west begins
        int hold;
    } cases[] = {{true, -150, 20},  {true, -150, 60},  {true, -130, 20}, {true, -121, 60},
                 {false, -125, 20}, {false, -130, 60}, {false, -135, 60}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "off the first lift, the deck " << (c.rising ? "rising" : "sinking")
                                        << " past " << c.deck << ", held " << c.hold);
        ASSERT_TRUE(stepUntil([&] { return near(lift, foot.x(), foot.y()); }, 900));
        putPlayerAt(foot.x(), foot.y() + 6 + 15.5f);
        if (!c.rising)
        {
            ASSERT_TRUE(stepUntil([&] { return near(lift, top.x(), top.y()); }, 900));
        }
        ASSERT_TRUE(stepUntil([&] { return c.rising ? deckTop() >= c.deck : deckTop() <= c.deck; }, 900));
        character()->flags = Player::kLeft;
        steps(c.hold);
        character()->flags = 0;
        steps(150);
        EXPECT_TRUE(onTheLedge()) << "the player at " << positionOf(player()).x() << ", " << positionOf(player()).y();
    }
}
} // namespace
