#include "chapters/Chapter7Route.h"
#include "graphicsModule/LightReaderAdd.h"
#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "sceneManager/Hands.h"

#include <vector>

// Chapter 7 played through on its real map, started by its real set-up word: the lock, the
// teleporter, the bridge and its save, the lift, the corridor, the enemies' hall, the trap, the
// ghost's way out and the end. The player is put where each stage begins.

class Chapter7WalkThroughTest : public WalkThroughTest
{
};

TEST_F(Chapter7WalkThroughTest, FromTheLockToTheEnd)
{
    prepareWalk(7, registerChapter7Callbacks,
                {"CH7WYTEL", "ISAVEGAME", "SECRET7", "CH7UNTRAP", "CH7CRGHOST", "CH7END", "CHAPTER8INTRO"});
    ASSERT_TRUE(startChapter(7));
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 1.0f);
    for (const char* name : {"TELEND", "TELEND1", "ZSOWA", "ZAMK", "OOOO", "OOO", "SPADAJ", "SLID1", "SLID2"})
        EXPECT_NE(named(name), nullptr) << name;
    for (int i = 1; i <= 13; ++i)
        EXPECT_NE(named("W" + std::to_string(i)), nullptr);
    for (int i = 1; i <= 9; ++i)
        EXPECT_NE(named("H" + std::to_string(i))->getAddition(DamageAdd::kType), nullptr);
    EXPECT_LE(distance(named("ZAMK"), 1700, 837), 200.0f) << "the bridge must be down before the save";
    settleWalk();
    playChapter7(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(configValue("MAGIC_NUMBER"), "000000001000000");
    int stepsToIntro = 0;
    while (timesFired("CHAPTER8INTRO") == 0 && stepsToIntro < 200)
    {
        steps(1);
        ++stepsToIntro;
    }
    EXPECT_EQ(stepsToIntro, 99);
}

// The sockets hold what is set in them: a piece let go over a cup's edge rolls in and settles on
// its mark, one walked into from either side stays in its cup, and one seated is lifted out again
// by a player who stands beside it.
TEST_F(Chapter7WalkThroughTest, ASocketTakesAPieceLetGoBesideItKeepsItWhenWalkedIntoAndGivesItBack)
{
    startWalk(7, registerChapter7Callbacks, {});
    struct Case
    {
        float off;     // where the piece is let go, from the cup's middle
        float walkTo;  // where the player then walks from beside the cup, across it
    } cases[] = {{15, 60}, {-15, -60}, {0, 60}, {0, -60}};
    SceneObject* piece = named("SWEET2");
    const btVector3 mark = positionOf(named("SW2"));
    ASSERT_NE(piece, nullptr);
    for (const Case& c : cases)
    {
        putPlayerAt(mark.x() - c.walkTo, 25.5f);
        putAt(piece, mark.x() + c.off, 40);
        steps(120);
        EXPECT_LT(positionOf(piece).distance(mark), 10.0f) << "let go " << c.off << " off the middle";
        const bool across = stepUntil(
            [&] {
                character()->walkTo(mark.x() + c.walkTo, 25.5f);
                return std::fabs(positionOf(player()).x() - mark.x() - c.walkTo) < 10;
            },
            240);
        character()->flags = 0;
        steps(60);
        EXPECT_LT(positionOf(piece).distance(mark), 10.0f)
            << "walked into from " << (c.walkTo > 0 ? "the left" : "the right") << ", reached " << across;
    }
    // Walked up to from beside the cup, the seated piece is taken by the hands.
    putAt(piece, mark.x(), 30);
    steps(60);
    putPlayerAt(mark.x() - 50, 25.5f);
    steps(30);
    Hands* hands = character()->hands();
    ASSERT_NE(hands, nullptr);
    const bool taken = stepUntil(
        [&] {
            character()->flags = Player::kRight;
            return hands->tryPick(true) && hands->heldObject == piece;
        },
        90);
    character()->flags = 0;
    EXPECT_TRUE(taken) << "not taken from beside its cup";
}

// A piece let go on the move beside an end cup, rolling away from the middle, misses the cup but
// comes to rest on the shelf: it neither rolls off onto the floor (and on into a teleporter's slot)
// nor on into the next cup.
TEST_F(Chapter7WalkThroughTest, APieceLetGoOnTheMovePastAnEndCupStaysOnTheShelf)
{
    startWalk(7, registerChapter7Callbacks, {});
    struct Case
    {
        int socket;
        float off;   // where the piece is let go, from the cup's middle
        float speed; // across, as the walk carried it
    } cases[] = {{1, -15, -60}, {1, -15, -150}, {1, 0, -150}, {4, 15, 60}, {4, 15, 150}, {4, 0, 150}};
    SceneObject* piece = named("SWEET1");
    ASSERT_NE(piece, nullptr);
    const float west = positionOf(named("SW1")).x(), east = positionOf(named("SW4")).x();
    for (const Case& c : cases)
    {
        const btVector3 mark = positionOf(named("SW" + std::to_string(c.socket)));
        putPlayerAt(mark.x() - 300, 25.5f);
        putAt(piece, mark.x() + c.off, 40);
        piece->physics->body->setLinearVelocity(btVector3(c.speed, 0, 0));
        steps(240);
        const btVector3 at = positionOf(piece);
        // On the shelf a piece's middle stands 22 high, in a cup lower, on the floor at 12.
        EXPECT_GT(at.y(), 20.0f) << "socket " << c.socket << " let go " << c.off << " at " << c.speed << ": at "
                                 << at.x() << "," << at.y();
        EXPECT_GT(at.x(), west - 100) << "socket " << c.socket << " at " << c.speed;
        EXPECT_LT(at.x(), east + 100) << "socket " << c.socket << " at " << c.speed;
    }
}

// The opening tip gives way to how the hands take hold, then to how the balls are taken and what
// a seated one shows, each long enough to read, and the last clears in its turn: one who begins
// here from the chapter list learns that a piece must be touched from the side.
TEST_F(Chapter7WalkThroughTest, TheOpeningTipIsFollowedByHowToTakeHold)
{
    startWalk(7, registerChapter7Callbacks, {});
    steps(2);
    EXPECT_EQ(tipShown(), getText(210));
    ASSERT_TRUE(stepUntil([&] { return tipShown() != getText(210); }, 400));
    for (int text : {18, 444, 461, 445})
    {
        EXPECT_EQ(tipShown(), getText(text));
        int shown = 0;
        while (tipShown() == getText(text) && shown < 1000)
        {
            steps(1);
            ++shown;
        }
        EXPECT_GE(shown, 300) << "text " << text << " long enough to read";
    }
    EXPECT_EQ(tipShown(), "") << "then the picture is clear";
}

// Out of the trap the way is marked in the dark without being lit: drawn on the far wall, the marks
// leave the player's light reader as the lamps make it. Under the plugs the dim lamps show the holes
// and kill nothing, the tunnel's lamp is a refuge where what follows dies, and past it the reading
// stays under the line below which the dark frightens.
// The hatches the trap's creatures come in by are hidden until the first of them arrives at each:
// then what covered it goes, and the lit doorway shows what opened.
TEST_F(Chapter7WalkThroughTest, EachHatchOpensAsTheFirstCreatureComesIn)
{
    startWalk(7, registerChapter7Callbacks, {"CH7UNTRAP"});
    const auto covers = [] {
        std::vector<float> at;
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            for (So_Addition* addition : object->additions)
                if (scriptHoldsWord(addition, "REMOVEOBJECT"))
                    at.push_back(positionOf(object).x());
        return at;
    };
    ASSERT_EQ(covers().size(), 2u);
    putPlayerAt(8216, -864.5f);
    character()->statistics.armour = 100;
    steps(550);
    EXPECT_EQ(timesFired("CH7UNTRAP"), 0);
    EXPECT_EQ(covers().size(), 2u) << "shut while the player waits on the pillar";
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH7UNTRAP") == 1; }, 100));
    steps(3);
    EXPECT_TRUE(covers().empty()) << "still covered at " << (covers().empty() ? 0 : covers().front());
}

TEST_F(Chapter7WalkThroughTest, TheWayOutOfTheTrapIsLitOnlyWhereItWasMeantTo)
{
    startWalk(7, registerChapter7Callbacks, {});
    touch(holdingWord("CH7TRAPED"));
    character()->statistics.armour = 100;
    // The mean of the reader's three bytes, as fear takes it; enemies die above the second line.
    constexpr double kFearLine = 30, kKillLine = 128;
    enum class Light
    {
        Dim,
        Refuge,
        Dark
    };
    struct Place
    {
        float x, y;
        Light light;
    } places[] = {{7906, -1224.5f, Light::Dim},   {8506, -1224.5f, Light::Dim},   {9000, -1224.5f, Light::Refuge},
                  {9700, -1224.5f, Light::Dark},  {10100, -1224.5f, Light::Dark}, {10500, -1224.5f, Light::Dark},
                  {10875, -1144.5f, Light::Dark}, {11175, -984.5f, Light::Dark},  {11600, -904.5f, Light::Dark},
                  {12000, -904.5f, Light::Dark}};
    for (const Place& p : places)
    {
        putPlayerAt(p.x, p.y);
        stepsInLight(60);
        auto* reader = static_cast<LightReaderAdd*>(player()->getAddition(LightReaderAdd::kType));
        ASSERT_NE(reader, nullptr);
        const double reading = (reader->red + reader->green + reader->blue) / 3.0;
        switch (p.light)
        {
        case Light::Dim:
            EXPECT_GE(reading, kFearLine) << "at " << p.x;
            EXPECT_LT(reading, kKillLine) << "at " << p.x;
            break;
        case Light::Refuge:
            EXPECT_GT(reading, kKillLine) << "at " << p.x;
            break;
        case Light::Dark:
            EXPECT_LT(reading, kFearLine) << "at " << p.x;
            break;
        }
    }
}

// The trap must close on whoever comes down the shaft, wherever the fall ends in the cell (the
// pillar's middle or edge, or the floor either side of it), and again after a death there brings
// back the save at the top of the hall's steps: a cell left lit with its plugs shut has no way on.
TEST_F(Chapter7WalkThroughTest, TheTrapClosesWhereverTheFallLandsAndAgainAfterALoad)
{
    startWalk(7, registerChapter7Callbacks, {"CH7TRAPED", "ISAVEGAME"});
    SceneObject* save = nullptr;
    for (SceneObject* trigger : SceneManager::getInstance()->sceneObjects)
        if (carriesWord(trigger, "SAVEGAME") && distance(trigger, 6975, 1600) < 50)
            save = trigger;
    ASSERT_NE(save, nullptr) << "the save at the top of the steps";
    const int saves = timesFired("ISAVEGAME");
    putPlayerOn(save);
    ASSERT_TRUE(stepUntil([&] { return timesFired("ISAVEGAME") == saves + 1; }, 300));
    steps(60);
    const float landings[] = {8216, 8320, 8460, 7960, 8100};
    for (float x : landings)
    {
        callbackRegistry.at("LOADLASTSAVE")(nullptr, nullptr);
        ASSERT_NE(player(), nullptr) << "after the load, for " << x;
        steps(5);
        EXPECT_GT(graphics->ambientTarget[0], 0.0f) << "lit again after the load, for " << x;
        const int closed = timesFired("CH7TRAPED");
        character()->statistics.armour = 100;
        putPlayerAt(x, -560);
        ASSERT_TRUE(stepUntil([&] { return timesFired("CH7TRAPED") == closed + 1; }, 200))
            << "the trap stayed open for a fall landing at " << x << ", now at " << positionOf(player()).x()
            << "," << positionOf(player()).y();
        EXPECT_EQ(graphics->ambientTarget[0], 0.0f) << x;
    }
}

// What the cell asks is told on the way down, while there is still light to read it: the tip is up
// as the trapdoor gives way and still up as the cell goes dark.
TEST_F(Chapter7WalkThroughTest, TheShaftTellsWhereToStandBeforeTheDark)
{
    startWalk(7, registerChapter7Callbacks, {"CH7ZAPAD", "CH7TRAPED"});
    // The chapter's opening tips are long over by the time a player comes this far.
    ASSERT_TRUE(stepUntil([&] { return tipShown().empty(); }, 2400)) << tipShown();
    putPlayerAt(8220, 1500);
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH7ZAPAD") == 1; }, 900)) << positionOf(player()).y();
    EXPECT_EQ(tipShown(), getText(538));
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH7TRAPED") == 1; }, 300)) << positionOf(player()).y();
    EXPECT_EQ(tipShown(), getText(538));
    steps(60);
    screenshot("chapter07_cell_told");
}
