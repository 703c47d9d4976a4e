// Chapter 10 played with the controls alone, as one of the creatures of the dark: from the chapter
// list past the falling rocks, onto the lift as it comes down, a fellow called onto the plate to
// hold the gates open, the corridor of lamps crossed in their dark turns with the fellows of a
// refuge called into a lamp's light on the way (the secret), and the white light of the last room,
// which ends the chapter.
#include "PlayTest.h"

#include "levels/LevelActions.h"
#include "flow/GameFlags.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <optional>

namespace {
class ChapterTenPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterTenPlay()
    {
        for (const char* word : {"CH10SKALY", "CH10DZ", "SECRET10", "ISAVEGAME", "CH10END", "CHAPTER11INTRO"})
            watchedWords.push_back(word);
    }

    void startChapter()
    {
        ASSERT_TRUE(chapterFromList(10));
        EXPECT_EQ(armour(), 0);
        EXPECT_EQ(health(), 100);
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        {
            if (carriesWord(object, "CH10A1"))
                lift = object;
            if (carriesWord(object, "CH10FLICK"))
                lamps.push_back(object);
        }
        ASSERT_NE(lift, nullptr);
        ASSERT_EQ(lamps.size(), 3u);
    }

    // East along the lower corridor, over the fellows of its niches, up the steps and onto the shelf
    // by the lift's shaft, where the tips say how high a jump goes and how the lift is boarded.
    void toTheShaft()
    {
        ASSERT_TRUE(walkTo(200)) << state();
        for (float x : {250.f, 490.f})
            ASSERT_TRUE(jumpAtEdge(x - 45, x + 40)) << state();
        // Over the last fellow and up the steps; the tip on the jump's height shows on the way.
        ASSERT_TRUE(jumpAtEdge(595, 662)) << state();
        ASSERT_TRUE(waitUntil([this] { return onGround(); }, 120)) << state();
        EXPECT_FALSE(tipShown().empty()) << "the jump's tip";
        // Each step from against its face: straight up, then across onto it.
        ASSERT_TRUE(walkTo(667, 300, 3)) << state();
        ASSERT_TRUE(jumpUpThenOnto(700)) << state();
        EXPECT_NEAR(playerAt().y(), kStepTop + kStand, 3) << "on the lower step: " << state();
        ASSERT_TRUE(walkTo(707, 300, 3)) << state();
        ASSERT_TRUE(jumpUpThenOnto(738)) << state();
        EXPECT_NEAR(playerAt().y(), kHigherStepTop + kStand, 3) << "on the higher step: " << state();
        // From the higher step, straight up past the shelf's edge and across onto it.
        ASSERT_TRUE(jumpUpThenOnto(775, 10)) << state();
        EXPECT_NEAR(playerAt().y(), kShelfTop + kStand, 3) << "on the shelf: " << state();
        ASSERT_TRUE(walkTo(780, 600, 3)) << state();
        screenshot("play10_shelf");
    }

    // The left button, pointing at the world point: the fellows near the player walk there. The
    // view leans toward the pointer, so the hand keeps pointing until the mark stands still under
    // it, and holds the button as a press lasts.
    void callTo(float x, float y)
    {
        aimFrames(x, y, kAimSettles);
        pressButton(GLFW_MOUSE_BUTTON_LEFT);
        aimFrames(x, y, 6);
        releaseButton(GLFW_MOUSE_BUTTON_LEFT);
        frame();
    }

    int fellowsLeft() const
    {
        int count = 0;
        for (SceneObject* object : SceneManager::getInstance()->movingObjects)
            count += object->kind == SceneObject::kKindEvilPlayer && object != player();
        return count;
    }

    // What the player's light reader reads now: a creature dies above 128.
    int lightRead() const
    {
        auto* reader = player() ? dynamic_cast<LightReaderAdd*>(player()->getAddition(LightReaderAdd::kType)) : nullptr;
        return reader ? (reader->red + reader->green + reader->blue) / 3 : -1;
    }

    // Whether the lamp is seen lit: its own small box in view, and its light on.
    bool lampLit(int n) const
    {
        auto* light = dynamic_cast<LightAdd*>(lamps[n]->getAddition(LightAdd::kType));
        return seen(lamps[n]) && light && light->on == 1;
    }

    // Until the lamps are seen lighting, and through their lit turn, so that what the hand asks a
    // reaction before its end reaches the game just after they go dark: the start of a dark turn.
    // The lamps keep a steady beat, a step apart, which a person who has watched one of them (the
    // one ahead, in view) light counts on.
    bool nextDarkTurn(int lamp)
    {
        const bool lit =
            waitUntil([&] { return !lampLit(lamp); }, 300) && waitUntil([&] { return lampLit(lamp); }, 300);
        frames(kLitTurn - PlayWindow::PersonsPace::kReaction + kIntoTheDark);
        return lit;
    }

    // Until the lift, watched from frame to frame, is seen coming down past y: seen over it, then
    // under it a frame later.
    bool liftSeenComingDownPast(float y, int most)
    {
        std::optional<float> before;
        return waitUntil(
            [&] {
                const std::optional<btVector3> now = seen(lift);
                const bool past = now && before && *before >= y && now->y() < y;
                before = now ? std::optional<float>(now->y()) : std::nullopt;
                return past;
            },
            most);
    }

    // Until the lift, seen going up, has gone out of sight above: it is a trip away from the shaft.
    bool liftSeenGoneUp(int most)
    {
        std::optional<float> before;
        bool rising = false;
        return waitUntil(
            [&] {
                const std::optional<btVector3> now = seen(lift);
                if (!now)
                    return rising;
                rising = before && now->y() > *before;
                before = now->y();
                return false;
            },
            most);
    }

    // Whether a fellow is seen standing on the plate, seen before at x (one standing on it hides it).
    bool fellowSeenOnPlate(float x) const
    {
        for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        {
            if (object->kind != SceneObject::kKindEvilPlayer || object == player())
                continue;
            const std::optional<btVector3> fellow = seen(object);
            if (fellow && std::fabs(fellow->x() - x) < 20 && fellow->y() < kPlateTop + 20)
                return true;
        }
        return false;
    }

    // A person acts on what shows this long after it shows.
    static constexpr int kReaction = 12;
    // The steps and the shelf by the lift's shaft, and how far over the ground the player's centre stands.
    static constexpr float kStepTop = 45;
    static constexpr float kHigherStepTop = 90;
    static constexpr float kShelfTop = 130;
    static constexpr float kStand = 10.5f;
    static constexpr float kPlateTop = 404;
    // The view follows the player for about this long after it stops.
    static constexpr int kViewSettles = 60;
    // How long a pointing hand follows the view's lean before the mark stands still.
    static constexpr int kAimSettles = 45;
    // The lamps' lit turn, and how far into the dark turn a run begins.
    static constexpr int kLitTurn = 160;
    static constexpr int kIntoTheDark = 2;

    SceneObject* lift = nullptr;
    std::vector<SceneObject*> lamps;
};

void ChapterTenPlay::playByTheControls()
{
    ASSERT_NO_FATAL_FAILURE(startChapter());
    screenshot("play10_start");

    // The rocks fall behind the start as the player moves on.
    ASSERT_NO_FATAL_FAILURE(toTheShaft());
    EXPECT_EQ(timesFired("CH10SKALY"), 1);

    // The lift never stops: once its deck is seen coming down past the shelf, a reaction later, the
    // player walks onto it and rides it up. Once its deck is seen over the upper floor, a reaction
    // later, east off it onto the floor.
    ASSERT_TRUE(liftSeenComingDownPast(kShelfTop, 800)) << state();
    frames(kReaction);
    walkTo(850, 120, 4);
    EXPECT_GT(playerAt().y(), kShelfTop - 60) << "on the deck, not down the shaft: " << state();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<btVector3> deck = seen(lift);
            return deck && deck->y() > 400;
        },
        300))
        << state();
    frames(kReaction);
    EXPECT_GT(playerAt().y(), 400) << "rode up: " << state();
    screenshot("play10_lift");

    // Where the hall comes into sight the tip says how the plate is held; the fellows of the hall
    // called onto the plate hold the gates open while the player jumps over them, so as not to
    // push them off, and goes through.
    ASSERT_TRUE(walkTo(940, 300)) << state();
    // The tip stays up without stopping the world: read, and on.
    ASSERT_TRUE(waitUntil([this] { return !tipShown().empty(); }, 400)) << state();
    frames(60);
    ASSERT_TRUE(walkTo(1100)) << state();
    screenshot("play10_hall");
    SceneObject* plate = find("SWITCH");
    ASSERT_NE(plate, nullptr);
    // Once the view has settled, so that the pointer lands where the hand means it to.
    frames(kViewSettles);
    const float plateX = seenX(plate);
    callTo(plateX, 410);
    int onPlate = 0;
    ASSERT_TRUE(waitUntil([&] { return (onPlate = fellowSeenOnPlate(plateX) ? onPlate + 1 : 0) > kReaction; }, 600))
        << "a fellow on the plate";
    frames(100);
    EXPECT_TRUE(plate->hasContact());
    ASSERT_TRUE(jumpAtEdge(1150, 1290)) << state();
    const int saves = timesFired("ISAVEGAME");
    const int whisps = timesPlayed("whisp.wav");
    // Through the gates and over the fellow just past them.
    ASSERT_TRUE(jumpAtEdge(1705, 1785)) << "through the gates: " << state();
    EXPECT_TRUE(plate->hasContact()) << "the fellows stayed on the plate";

    // The save past the gates, heard, and its flashes over.
    ASSERT_TRUE(waitOutTheSave(whisps, 100)) << state();
    EXPECT_EQ(timesPlayed("whisp.wav"), whisps + 1);
    EXPECT_EQ(timesFired("ISAVEGAME"), saves + 1);
    ASSERT_TRUE(simulationEnabled);
    ASSERT_TRUE(jumpAtEdge(1790, 1900)) << state();
    ASSERT_TRUE(walkTo(1922, 300, 3)) << state();

    // The lamps, refuge to refuge, each run in one dark turn.
    ASSERT_TRUE(nextDarkTurn(0));
    ASSERT_TRUE(jumpAtEdge(1925, 2225)) << state();
    // The walk's end asked, it reaches the game a reaction later.
    frames(PlayWindow::PersonsPace::kReaction);
    EXPECT_FALSE(lampLit(1)) << "in the refuge before the lamp lights";
    ASSERT_TRUE(walkTo(2225, 300, 6)) << state();

    // The secret: the fellows around the refuge called toward the next lamp die when it lights,
    // and the player sees them go: a lit turn of the lamps and the next dark turn.
    EXPECT_EQ(fellowsLeft(), 13);
    callTo(2400, 410);
    ASSERT_TRUE(nextDarkTurn(1));
    ASSERT_TRUE(nextDarkTurn(1));
    ASSERT_NE(player(), nullptr) << "the refuge stays dark";
    EXPECT_LE(fellowsLeft(), 10);
    EXPECT_LT(lightRead(), 128);

    ASSERT_TRUE(walkTo(2550, 300, 6)) << state();
    ASSERT_TRUE(nextDarkTurn(2));
    ASSERT_TRUE(walkTo(2860, 300, 6)) << state();
    frames(200);
    ASSERT_NE(player(), nullptr) << "past the last lamp";

    // Past the last fellows the check finds the three gone.
    for (float x : {2900.f, 3150.f, 3400.f})
        ASSERT_TRUE(jumpAtEdge(x - 35, x + 40)) << state();
    EXPECT_EQ(timesFired("SECRET10"), 1);
    EXPECT_EQ(lowestHealth(), 100);

    // Down into the last room, where ELI's light turns white and ends the player and the chapter.
    walkTo(3900, 600, 4);
    EXPECT_EQ(timesFired("CH10DZ"), 1) << state();
    screenshot("play10_white");
    EXPECT_TRUE(nextIntroShows(1200)) << state();
    EXPECT_EQ(timesFired("CH10END"), 1);
    EXPECT_EQ(timesFired("CHAPTER11INTRO"), 1);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(10);
}

TEST_F(ChapterTenPlay, ChapterTenByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

// A player who walks into the lift's shaft while the lift is up is held there: its east wall
// reaches the shaft's floor, and a jump leads back out to the corridor.
TEST_F(ChapterTenPlay, TheLiftShaftHoldsWhoeverWalksIn)
{
    ASSERT_NO_FATAL_FAILURE(startChapter());
    ASSERT_NO_FATAL_FAILURE(toTheShaft());
    ASSERT_TRUE(liftSeenGoneUp(900)) << state();
    walkTo(1000, 120);
    EXPECT_LT(playerAt().x(), 900) << "the east wall holds: " << state();
    EXPECT_GT(playerAt().y(), -30) << "on the shaft's floor: " << state();
    ASSERT_TRUE(jumpAtEdge(880, 790)) << state();
    walkTo(760, 120);
    waitUntil([this] { return onGround(); }, 120);
    EXPECT_NEAR(playerAt().y(), 10, 2) << "back in the corridor: " << state();
    EXPECT_EQ(deaths(), 0);
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(10, playInTheRow<ChapterTenPlay>);
} // namespace
