// Chapter 3 played with the controls alone, from the chapter list to chapter 4's intro: the gate
// hall, the switches, the climb, both melodies, the secret under TURL, the corridor and its wave,
// the refuge, the plates room and the second circuit, the gallery and the first circuit, the call
// button and the ride up, the guard at the top drawn into the landing's light, and the way out
// under the boxes as they open.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsObject.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"

#include <cmath>
#include <initializer_list>

namespace {
class ChapterThreePlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word :
             {"CH3TON1", "CH3TON2", "CH3TON3", "CH3TON4", "CH3TON5", "CH3LSPAWN", "CH3LSPAWNS", "CH3OP"})
            watchedWords.push_back(word);
    }

    int tonesPlayed() const
    {
        int count = 0;
        for (int tone = 1; tone <= 5; ++tone)
            count += timesFired("CH3TON" + std::to_string(tone));
        return count;
    }

    // The dark plaque on the wall behind the plate at x, which fades while the player stands there.
    SceneObject* plaqueBehind(float x) const
    {
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            if (object->physics && object->getAddition(ObscuredAdd::kType) && std::fabs(where(object).x() - x) < 1)
                return object;
        return nullptr;
    }

    static float alphaOf(const SceneObject* object)
    {
        float r, g, b, a = -1;
        if (object && object->graphics)
            object->graphics->getColor(r, g, b, a);
        return a;
    }

    // A hop onto the plate or the gap at x as hopTo makes it, but whoever lands within `within` of
    // it stays put: a step toward its middle may leave a plate and come back, or brush the plate
    // beside a gap, and each touch sounds again. Whether the player stands there.
    bool hopOnto(float x, float within)
    {
        const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
        stopWalking();
        pressWhenAble(key);
        if (!jumpLettingGoNear(x, key))
            return false;
        // Short taps toward it, each the least step a hand makes.
        for (int tries = 0; tries < 4 && std::fabs(playerAt().x() - x) > within; ++tries)
        {
            tap(x > playerAt().x() ? kKeyRight : kKeyLeft, PlayWindow::PersonsPace::kShortestHold);
            frames(PlayWindow::PersonsPace::kReaction + 10);
        }
        return std::fabs(playerAt().x() - x) <= within;
    }

    // Plays a tone: a hop onto its plate along the given stops (gaps between plates or plates).
    void play(std::initializer_list<float> stops, int tone)
    {
        const int before = timesFired("CH3TON" + std::to_string(tone));
        const int all = tonesPlayed();
        // The middle of a plate lies 30 inside the touch of its edges, that of a gap 10.
        for (float stop : stops)
            ASSERT_TRUE(hopOnto(stop, std::fmod(stop - 1850, 80) == 0 ? 20 : 8)) << state();
        frames(10);
        EXPECT_EQ(timesFired("CH3TON" + std::to_string(tone)), before + 1) << "tone " << tone << ": " << state();
        EXPECT_EQ(tonesPlayed(), all + 1) << "only tone " << tone << ": " << state();
    }
};

void ChapterThreePlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(3));
    SceneObject* crate = bodyNear(500, -8);
    ASSERT_NE(crate, nullptr);

    // East: the gate drops behind the player; over the block that holds it, to the crate.
    ASSERT_TRUE(walkTo(-150)) << state();
    // At the block that holds the gate down, the gate's foot is in sight: whoever knocks the block
    // off sees the gate go up.
    EXPECT_TRUE(inView(btVector3(-350, -10, 0))) << "the gate from the block: " << state();
    ASSERT_TRUE(jumpAtEdge(-127, 78)) << state();
    ASSERT_TRUE(walkUntilSeen(crate, 440)) << state();
    ASSERT_TRUE(walkTo(seenX(crate) - 27, 600, 2)) << state();
    ASSERT_TRUE(grab(crate)) << state();
    // Carried high over the switch's rim and let go once it hangs over the switch's middle.
    ASSERT_TRUE(carryBodyTo(700, 90)) << state() << " crate " << where(crate).x();
    drop();
    frames(30);
    SceneObject* barrier = find("SCHG");
    const int creaks = timesPlayed("wocreak.wav");
    ASSERT_TRUE(walkTo(600, 300, 3)) << state();
    // The barrier's hinge creaks as it lets go.
    EXPECT_TRUE(waitUntil([&] { return timesPlayed("wocreak.wav") > creaks; }, 300))
        << state() << " barrier at " << where(barrier).y() << " seen " << seen(barrier).has_value() << " crate at "
        << where(crate).x();
    EXPECT_EQ(barrier->physics->body->getNumConstraintRefs(), 0) << "the barrier is loose";
    screenshot("play3_switches");

    // The climb to the tone room.
    const float faces[] = {900, 1000, 1100, 1200, 1257, 1314, 1371, 1428, 1485, 1542};
    ASSERT_TRUE(walkTo(860)) << state();
    // Block by block: each stood on before the jump onto the next.
    for (float face : faces)
    {
        ASSERT_TRUE(walkTo(face - 32, 200, 3)) << "before the face " << face << ": " << state();
        frames(25);
        ASSERT_TRUE(jumpAtEdge(face - 30, face + 25)) << "at the face " << face << ": " << state();
        frames(10);
    }
    ASSERT_TRUE(walkTo(1700)) << state();
    screenshot("play3_tones");
    // The way in passes under the veil: only the first melody lifts it.
    auto* veil = static_cast<ObscuredAdd*>(find("OBSCUR")->getAddition(ObscuredAdd::kType));
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->touched) << "the veil is lifted by walking in";
    EXPECT_EQ(alphaOf(find("OBSCUR")), 1.0f);

    // The first melody, 1 3 5 2 4, as the hint plays it: plates at 1850 + 80 (n - 1), the gaps
    // between them at 1890, 1970, 2050 and 2130.
    ASSERT_TRUE(walkTo(1770)) << state();
    ASSERT_TRUE(hopOnto(1850, 20)) << state();
    EXPECT_EQ(timesFired("CH3TON1"), 1) << state();
    frames(30);
    screenshot("play3_plate");
    SceneObject* plaque = plaqueBehind(1850);
    ASSERT_NE(plaque, nullptr);
    EXPECT_LT(alphaOf(plaque), 0.8f) << "the plaque behind the plate lights up under the player";
    EXPECT_EQ(alphaOf(plaqueBehind(2170)), 1.0f) << "the others stay dark";
    ASSERT_NO_FATAL_FAILURE(play({2010}, 3));
    ASSERT_NO_FATAL_FAILURE(play({2170}, 5));
    ASSERT_NO_FATAL_FAILURE(play({2050, 1930}, 2));
    const int whispers = timesPlayed("whisp.wav");
    ASSERT_NO_FATAL_FAILURE(play({2090}, 4));
    EXPECT_EQ(levelState[0], 5);
    EXPECT_EQ(find("DROP")->physics->body->getNumConstraintRefs(), 0) << "DROP fell";
    EXPECT_TRUE(veil->touched) << "the first melody lifts the veil";
    // The weight lands, and the game is saved.
    ASSERT_TRUE(waitOutTheSave(whispers, 200)) << state();
    screenshot("play3_veil");

    // The second melody, 3 1 4 5 1 4 5 5, read behind the lifted veil; it opens the end gate.
    ASSERT_NO_FATAL_FAILURE(play({2010}, 3));
    ASSERT_NO_FATAL_FAILURE(play({1850}, 1));
    ASSERT_NO_FATAL_FAILURE(play({1970, 2090}, 4));
    ASSERT_NO_FATAL_FAILURE(play({2170}, 5));
    ASSERT_NO_FATAL_FAILURE(play({2050, 1890, 1850}, 1));
    ASSERT_NO_FATAL_FAILURE(play({1970, 2090}, 4));
    ASSERT_NO_FATAL_FAILURE(play({2170}, 5));
    // The same plate again: a hop in place.
    ASSERT_NO_FATAL_FAILURE(play({2170}, 5));
    EXPECT_EQ(levelState[0], 13);
    SceneObject* endGate = find("GATEND");
    frames(450);
    EXPECT_GT(where(endGate).y(), 915) << "the end gate opens";

    // The secret: the lightened TURL pushed off the cellar, a drop into it, and a jump out.
    ASSERT_TRUE(walkTo(2180)) << state();
    press(kKeyRight);
    // The find rings a bell.
    waitUntil([this] { return hasPlayed("minibell.wav"); }, 300);
    release(kKeyRight);
    EXPECT_EQ(timesFired("SECRET3"), 1) << state() << " TURL at " << where(find("TURL")).x();
    press(kKeyUp);
    frames(12);
    press(kKeyRight);
    frames(40);
    release(kKeyUp);
    release(kKeyRight);
    frames(20);

    // Over the pushed slab, up the blocks at the room's east end to the corridor, and west
    // through the end gate.
    ASSERT_TRUE(walkTo(seenX(find("TURL")) - 60)) << state();
    ASSERT_TRUE(jumpAtEdge(seenX(find("TURL")) - 56, seenX(find("TURL")) + 60)) << state();
    ASSERT_TRUE(walkTo(2480)) << state();
    ASSERT_TRUE(jumpAtEdge(2510, 2580)) << state();
    ASSERT_TRUE(jumpAtEdge(2595, 2660)) << state();
    ASSERT_TRUE(walkTo(2685)) << state();
    ASSERT_TRUE(jumpAtEdge(2670, 2480)) << state();

    // West through the end gate: the wave comes behind; up the stair to the refuge's lamp, where the
    // player stops to talk while the hunters die in the light.
    ASSERT_TRUE(walkTo(150, 1500)) << state();
    // Block by block, each stood on a moment before the jump onto the next.
    for (const float face : {120.0f, 60.0f, 0.0f})
    {
        if (playerAt().x() > face + 40 || playerAt().x() < face + 20)
            ASSERT_TRUE(walkTo(face + 30, 200, 6)) << "before the face " << face << ": " << state();
        frames(15);
        ASSERT_TRUE(jumpAtEdge(face + 28, face - 30)) << "at the face " << face << ": " << state();
        frames(5);
    }
    EXPECT_EQ(timesFired("CH3LSPAWN"), 1) << "the wave is called";
    // The refuge's floor is a thin slab over the corridor: a jump across from the top block slips
    // under it, so straight up first, then across.
    ASSERT_TRUE(walkTo(-20, 200, 6)) << state();
    frames(15);
    ASSERT_TRUE(jumpUpThenAcross(-110)) << state();
    EXPECT_GT(playerAt().y(), 1000) << "up on the refuge's floor: " << state();
    const int lockedBefore = lockedFrames();
    walkTo(-185);
    EXPECT_EQ(timesFired("CH3LSPAWNS"), 1) << state();
    // The talk may begin (and end) before the walk does, where a jump lands far: the lines over the
    // head show while it holds the player, and the player goes on once they are gone.
    waitUntil([&] { return !speech().empty(); }, 30);
    screenshot("play3_refuge");
    ASSERT_TRUE(waitUntil([&] { return speech().empty(); }, 1200)) << state();
    EXPECT_GT(lockedFrames(), lockedBefore) << "the talk at the refuge held the player";

    // The plates room: a crate onto each of the first two plates, the player on the third; the slab
    // sinks and opens the second circuit's socket, pressed three times.
    SceneObject* first = bodyNear(-800, 1047);
    SceneObject* second = bodyNear(-1200, 1047);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(walkUntilSeen(first, -800)) << state();
    ASSERT_TRUE(walkTo(seenX(first) + 27, 600, 2)) << state();
    ASSERT_TRUE(grab(first)) << state();
    ASSERT_TRUE(carryBodyTo(-900)) << state();
    ASSERT_TRUE(carryBodyTo(-900, 10)) << state();
    drop();
    frames(20);
    // Down past the plates to the second crate, where the game is saved.
    int heard = timesPlayed("whisp.wav");
    ASSERT_TRUE(jumpAtEdge(seenX(first) + 40, -1150)) << state();
    ASSERT_TRUE(waitOutTheSave(heard, 120)) << state();
    // A crate the jump knocked off its plate is carried back onto it from this side. One whose middle
    // still lies over the plate's width presses it and is left be: carrying it would take it off.
    for (int i = 0; i < 2 && std::fabs(seenX(first) + 900) > 20; ++i)
    {
        ASSERT_TRUE(walkTo(seenX(first) - 27, 600, 2)) << state();
        ASSERT_TRUE(grab(first)) << state();
        ASSERT_TRUE(carryTo(-960)) << state();
        drop();
        frames(30);
        ASSERT_TRUE(walkTo(-1150)) << state();
    }
    ASSERT_TRUE(jumpAtEdge(seenX(second) + 40, seenX(second) - 60)) << state();
    ASSERT_TRUE(walkTo(seenX(second) - 27, 600, 2)) << state();
    ASSERT_TRUE(grab(second)) << state();
    ASSERT_TRUE(carryBodyTo(-1000)) << state();
    ASSERT_TRUE(carryBodyTo(-1000, 10)) << state();
    drop();
    frames(20);
    ASSERT_TRUE(walkTo(-1230)) << state();
    // Anywhere on the plate, 40 wide, presses it: held to within a few of its middle, the walk could
    // turn back and forth there under the reaction's lag until its time ran out.
    ASSERT_TRUE(walkTo(-1100, 300, 12)) << state();
    SceneObject* slab = find("BLEND");
    // The slab sinks out at the room's west end: the player stands on the plate a moment, goes west
    // to look, where the game is saved, and waits for it there.
    frames(60);
    heard = timesPlayed("whisp.wav");
    ASSERT_TRUE(walkTo(-1345)) << state();
    ASSERT_TRUE(waitOutTheSave(heard, 120)) << state();
    ASSERT_TRUE(walkUntilSeen(slab, -1400)) << state();
    EXPECT_TRUE(waitUntil([&] { return !seen(slab); }, 1800))
        << "the slab sinks out of sight: " << where(slab).y() << "; crates at " << where(first).x() << ", "
        << where(second).x() << "; plates pressed " << find("WCI1")->hasContact() << find("WCI2")->hasContact()
        << find("WCI3")->hasContact();
    // Past the slab, by the socket, the game is saved.
    heard = timesPlayed("whisp.wav");
    ASSERT_TRUE(walkTo(-1650)) << state();
    ASSERT_TRUE(waitOutTheSave(heard, 300)) << state();
    // Anywhere on the socket, 30 wide, will do: held to within a few of its middle, the walk turned
    // back and forth there under the reaction's lag until its time ran out.
    ASSERT_TRUE(walkTo(-1650, 1200, 12)) << state();
    // Three hops on the socket, each a charge its lamp shows.
    for (int i = 0; i < 3; ++i)
    {
        jump();
        frames(50);
    }
    EXPECT_EQ(levelState[2], 3) << "the second circuit charged";
    // Its top (110 over its middle) below the room's floor (top 1034.5): the way to the socket is open.
    EXPECT_LT(where(slab).y() + 110, 1034.5f) << "the slab sank";

    // Back east, over the stairwell to the ledge, up the stair to the gallery and its socket.
    ASSERT_TRUE(walkTo(-300, 1500)) << state();
    ASSERT_TRUE(jumpAtEdge(-75, 200)) << state();
    // A jump needs ground a moment before the next; each block is stood on before the next jump.
    for (const float face : {300.0f, 380.0f, 460.0f})
    {
        ASSERT_TRUE(walkTo(face - 32, 200, 3)) << state();
        frames(25);
        ASSERT_TRUE(jumpAtEdge(face - 30, face + 30)) << state();
        frames(10);
    }
    // Under the gallery's edge a running jump slips beneath its floor: up first, then across.
    ASSERT_TRUE(walkTo(515, 200, 3)) << state();
    frames(25);
    ASSERT_TRUE(jumpUpThenAcross(580)) << state();
    ASSERT_TRUE(walkTo(3000, 1500)) << state();
    for (int i = 0; i < 3; ++i)
    {
        jump();
        frames(50);
    }
    EXPECT_EQ(levelState[1], 3) << "the first circuit charged";

    // The call button; the lift comes down; on it, up to the top.
    SceneObject* lift = find("WINDA");
    walkTo(5930, 1800);
    ASSERT_NEAR(playerAt().x(), 5930, 30) << state();
    ASSERT_TRUE(waitUntil([&] { return seen(lift) && seen(lift)->y() < 1301; }, 900))
        << "the lift comes: " << where(lift).y();
    frames(10);
    // Stepping on the lift starts the ride; the controls come back at the top.
    walkTo(6029, 300, 4);
    ASSERT_TRUE(waitUntil([&] { return seen(lift) && seen(lift)->y() > 1999; }, 900))
        << "the ride up: " << where(lift).y();
    EXPECT_GT(playerAt().y(), 2000) << "rode up on it: " << state();
    const int healthAtTheTop = health();

    // The lift comes up under a lamp. A step past its light drops the weight and wakes the guard in
    // the dark; back in the light the player waits while the guard dies coming on.
    const int enemiesBefore = enemies();
    ASSERT_NE(find("WIOD"), nullptr);
    ASSERT_TRUE(walkTo(6256, 300, 3)) << state();
    EXPECT_EQ(timesFired("CH3OP"), 1) << state();
    ASSERT_TRUE(walkTo(6130, 300, 3)) << state();
    screenshot("play3_guard");
    // The guard comes into the light and is gone.
    const auto guardSeen = [this] {
        SceneObject* guard = find("WIOD");
        return guard && seen(guard);
    };
    waitUntil(guardSeen, 400);
    waitUntil([&] { return !guardSeen(); }, 400);
    frames(30);
    EXPECT_EQ(find("WIOD"), nullptr) << "the guard dies in the light";
    EXPECT_EQ(enemies(), enemiesBefore - 1);
    EXPECT_EQ(health(), healthAtTheTop) << "no bite in the light";

    // East over the fallen weight and under the boxes' shelf; the boxes open behind the player, who
    // runs on into the far lamp and out.
    SceneObject* weight = find("WIODD");
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->physics->body->getNumConstraintRefs(), 0) << "the weight fell";
    // A run at it from a little farther back: held to within a few of a mark, the walk could turn
    // back and forth under the reaction's lag until its time ran out.
    ASSERT_TRUE(walkTo(seenX(weight) - 60, 300, 8)) << state();
    ASSERT_TRUE(jumpAtEdge(seenX(weight) - 45, seenX(weight) + 60)) << state();
    screenshot("play3_shelf");
    ASSERT_TRUE(walkTo(7300, 900)) << state();
    EXPECT_EQ(timesFired("CH3OP"), 2) << "the boxes' sequence: " << state();
    EXPECT_EQ(health(), healthAtTheTop) << "no bite under the shelf";
    screenshot("play3_boxes");
    walkTo(7600, 300);
    EXPECT_EQ(timesFired("CH3END"), 1) << state();
    EXPECT_TRUE(waitUntil([this] { return tipShown() == getText(132); }, 1500)) << "chapter 4's intro: " << tipShown();
    EXPECT_EQ(timesFired("CHAPTER4INTRO"), 1) << state();
    screenshot("play3_next");
    EXPECT_EQ(timesFired("SECRET3"), 1);
    EXPECT_GT(lowestHealth(), 0);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(3);
}

TEST_F(ChapterThreePlay, ChapterThreeByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(3, playInTheRow<ChapterThreePlay>);
} // namespace
