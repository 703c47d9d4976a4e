// Chapter 5 played with the controls alone, from the chapter list to chapter 6's intro: the
// secret up the steps at the hall's west end and over its wall, the tip, the plug laid on its
// socket, the blockers thrown off the pump, the piece carried onto the low pipe's seat, the crate
// dragged from under the turning pipe, the funnel carried up the steps onto its shelf, both spouts
// tilted by the player's weight, the swim up with the rising water and over the divider, the scares
// in the corridor waited out, the gas switched off, and the way out.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DialogAdd.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {
// The streams as bits, in the order of kStreams.
const char* const kStreams[] = {"TRYSK1", "TRYSK2", "SIK1", "SIK2", "SIK3"};
// The tips: how the hands take things, and the pump set free.
constexpr unsigned kHowToGrab = 18, kHowToHold = 403, kPumpFree = 496;
constexpr unsigned kPipeSpray = 1, kValveSpray = 2, kFirstSpout = 4, kSecondSpout = 8, kAllSpouts = 4 | 8 | 16;

class ChapterFivePlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterFivePlay()
    {
        for (const char* word : {"CH5TH", "CH5SPAD", "CH5SC", "CH5SC1", "CH5SC2", "CH5SC3", "CH5ANGAS", "CH5RUR"})
            watchedWords.push_back(word);
    }

    unsigned streams() const
    {
        unsigned running = 0;
        for (int i = 0; i < 5; ++i)
        {
            auto* emitter = static_cast<ParticleEmiter*>(find(kStreams[i])->getAddition(ParticleEmiter::kType));
            running |= emitter && emitter->properties.rate > 0 ? 1u << i : 0;
        }
        return running;
    }

    static float angleOf(const SceneObject* object)
    {
        btScalar yaw, pitch, roll;
        object->physics->body->getWorldTransform().getBasis().getEulerZYX(yaw, pitch, roll);
        return yaw;
    }

    // The tilt the thing is drawn at, while it is seen; level otherwise.
    float seenTilt(const SceneObject* object) const { return seen(object) ? angleOf(object) : 0.0f; }

    // Keeps the pointer at (dx, dy) from the player for the frames.
    void aimOver(float dx, float dy, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            pointAtWorld(playerAt().x() + dx, playerAt().y() + dy);
            frame();
        }
    }

    // Presses the left button on the body, leaning toward it with the pointer on it (low, so the
    // hands take it at the side rather than lifting it), jumping too when it lies above the reach.
    bool takeAtSide(SceneObject* body, bool jumping)
    {
        pointAtWorld(where(body).x(), where(body).y());
        frame();
        pressButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
        const int key = where(body).x() > playerAt().x() ? kKeyRight : kKeyLeft;
        stopWalking();
        pressWhenAble(key);
        if (jumping)
            pressWhenAble(kKeyUp);
        const bool got = waitUntil(
            [&] {
                pointAtWorld(where(body).x(), where(body).y());
                return held() == body;
            },
            60 + PlayWindow::PersonsPace::kReaction);
        releaseWhenAble(key);
        releaseWhenAble(kKeyUp);
        frames(30);
        return got;
    }

    // A scare comes out of the dark ahead, heard as its stomp (the stomps heard before it: `stomps`;
    // the walk there may already have brought it): the player backs off until it has gone.
    void backOffFromScare(const char* word, int stomps)
    {
        // Heard already (on the way out of the water): no step on toward it.
        const bool heard = timesPlayed("stomp1.wav") > stomps;
        if (!heard)
            pressWhenAble(kKeyRight);
        const bool came = heard || waitUntil([&] { return timesPlayed("stomp1.wav") > stomps; }, 900);
        if (!heard)
            releaseWhenAble(kKeyRight);
        EXPECT_TRUE(came && timesFired(word) == 1) << word << ": " << state();
        pressWhenAble(kKeyLeft);
        frames(35);
        releaseWhenAble(kKeyLeft);
        frames(45);
    }

    // Until the player has stood still a moment, whatever the last keys asked for.
    void standStill()
    {
        int still = 0;
        waitUntil(
            [&] {
                still = std::fabs(speed(player()).x()) < 1 && onGround() ? still + 1 : 0;
                return still > PlayWindow::PersonsPace::kReaction;
            },
            240);
    }

    // Walks on east until the player is seen to pass `x` and lets go, and waits until it has come
    // to rest a few steps on: a person walking to a run-up's start stops past it, not on it, where
    // a walk to a mark could turn back and forth over it for as long as the hand's lag lets it.
    bool walkOnPast(float x)
    {
        bool past = true;
        if (playerAt().x() < x)
        {
            stopWalking();
            pressWhenAble(kKeyRight);
            past = waitUntil([&] { return reactionAhead() >= x; }, 900);
            releaseWhenAble(kKeyRight);
        }
        standStill();
        return past && playerAt().x() >= x - 10;
    }

    // Walks off the edge and jumps as the player passes `from`, letting go of the way so that the
    // jump rises straight; the way again near the top, let go over the stop.
    bool offTheEdgeAndUp(float stop, float from)
    {
        const int key = stop > playerAt().x() ? kKeyRight : kKeyLeft;
        stopWalking();
        pressWhenAble(key);
        waitUntil(
            [&] {
                const float px = reactionAhead();
                return key == kKeyRight ? px >= from : px <= from;
            },
            200);
        releaseWhenAble(key);
        pressWhenAble(kKeyUp);
        frames(12);
        releaseWhenAble(kKeyUp);
        frames(4);
        return steerOverOnto(stop, key, 0);
    }

    // Whether the player has said the object's line, which a touch of it brings once.
    static bool said(SceneObject* object)
    {
        const auto* dialog = object ? static_cast<const DialogAdd*>(object->getAddition(DialogAdd::kType)) : nullptr;
        return dialog && dialog->used;
    }

    // The machine set right up to the funnel, from the hall's start: the tip, the plug, the
    // blockers, the piece and the crate; the player ends past the crate.
    void setMachineUpToFunnel()
    {
        // The tip, carved by the plug.
        walkTo(-300, 600);
        EXPECT_EQ(timesFired("CH5TH"), 1);
        ASSERT_NO_FATAL_FAILURE(readTip());

        // The plug, carried before the player over the socket's plate, set in the floor, and let go
        // as soon as it is seen over the plate's near half; then a jump over it and the rim.
        SceneObject* plug = find("SOCK");
        ASSERT_TRUE(walkTo(where(plug).x() - 23, 600, 2)) << state();
        const std::string tip = tipShown();
        EXPECT_TRUE(tip == getText(kHowToGrab) || tip == getText(kHowToHold)) << "at the plug: " << tip;
        ASSERT_TRUE(grab(plug)) << state();
        const auto overThePlate = [&] {
            const std::optional<btVector3> at = seen(plug);
            return at && at->x() > -214 && at->x() < -194;
        };
        ASSERT_TRUE(carryBodyTo(-206, 60, 900, overThePlate)) << state();
        drop();
        frames(60);
        EXPECT_TRUE(plug->isTouching("PCRYS")) << where(plug).x() << ", " << where(plug).y();
        ASSERT_TRUE(jumpAtEdge(playerAt().x() + 1, -120)) << state();
        EXPECT_TRUE(plug->isTouching("PCRYS")) << "still in: " << where(plug).x() << ", " << where(plug).y();
        EXPECT_TRUE(said(find("PCRYS"))) << "what the socket is for";
        screenshot("play5_plug");

        // The blockers, each while it is still seen on the pump's top (taking the first may knock the
        // others off): one at its west end taken with a jump from beside the pump, the others from its
        // top; each thrown high and back west, clear of the plug.
        SceneObject* pump = find("SSAK");
        for (const char* name : {"PRZ1", "PRZ2", "PRZ3"})
        {
            SceneObject* blocker = find(name);
            // A wedge seen still lying on the pump's top is taken and thrown again.
            const auto onThePump = [&] {
                const std::optional<btVector3> at = seen(blocker);
                return at && std::fabs(at->x() - where(pump).x()) < 34 && at->y() > where(pump).y() + 20;
            };
            for (int throws = 0; throws < 3 && onThePump(); ++throws)
            {
                if (where(blocker).x() - 24 < where(pump).x() - 30)
                {
                    // From where the player has come to rest beside it: the walk's last keys may still
                    // carry it off.
                    for (int tries = 0; tries < 3 && std::fabs(playerAt().x() - (where(blocker).x() - 30)) > 4; ++tries)
                    {
                        walkTo(where(blocker).x() - 30, 600, 3);
                        standStill();
                    }
                    ASSERT_LT(playerAt().x(), where(blocker).x()) << state();
                    ASSERT_TRUE(takeAtSide(blocker, true)) << name << ": " << state();
                }
                else
                {
                    ASSERT_TRUE(hopTo(where(blocker).x() - 24)) << name << ": " << state();
                    ASSERT_TRUE(grab(blocker)) << name << ": " << state();
                }
                throwAt(playerAt().x() - 50, playerAt().y() + 190);
                frames(90);
            }
            EXPECT_FALSE(pump->isTouching(name)) << name << " at " << where(blocker).x() << ", " << where(blocker).y();
        }
        ASSERT_TRUE(waitUntil([this] { return streams() == kPipeSpray; }, 60)) << "the pipe sprays: " << streams();
        EXPECT_TRUE(said(pump)) << "what the pump's wedges are for";
        screenshot("play5_pump");

        // The piece, carried before the player east to the low pipe's west end and held toward the
        // piece's shape drawn on the seat there: brought onto it, it touches the pipe and is welded,
        // out of the hands; seen still held there, it is let go over the seat.
        SceneObject* piece = find("PRZER1");
        ASSERT_TRUE(walkTo(where(piece).x() - 30, 600, 2)) << state();
        // Off the pump's top, the player is told the last wedge counted.
        EXPECT_EQ(tipShown(), getText(kPumpFree));
        ASSERT_TRUE(grab(piece)) << state();
        // The saves heard so far, the one on the way here among them.
        const int saves = timesPlayed("whisp.wav");
        const float seat = 677;
        ASSERT_TRUE(carryBodyTo(seat - 25, 40, 900, [&] { return held() != piece; })) << state();
        const bool taken = waitUntil(
            [&] {
                pointAtWorld(seat, 90);
                return held() != piece;
            },
            60 + PlayWindow::PersonsPace::kReaction);
        if (!taken)
            drop();
        aimFrames(seat, 90, PlayWindow::PersonsPace::kReaction);
        const bool in = waitUntil([&] { return held() != piece; }, 30);
        ASSERT_TRUE(in) << "the piece let go at the seat: " << where(piece).x() << ", " << where(piece).y();
        // The stream moves from the pipe to the valve.
        EXPECT_TRUE(waitUntil([this] { return streams() == kValveSpray; }, 40)) << streams();
        EXPECT_EQ(piece->physics->body->getNumConstraintRefs(), 1) << "welded";
        // The weld saves the game: the flash and its sound, and the picture clear again.
        ASSERT_TRUE(waitUntil([&] { return timesPlayed("whisp.wav") > saves; }, 200)) << "the save after the weld";
        ASSERT_TRUE(waitUntil([this] { return fadeClear(); }, 600));
        frames(30);
        EXPECT_EQ(timesFired("CH5RUR"), 1);
        screenshot("play5_pipe");

        // The crate, taken at its side and dragged west from under the turning pipe, which turns to its
        // stop, back, and comes to rest level; over the crate and under the pipe.
        SceneObject* crate = find("KEEP");
        // Back a little from the pipe's end, and over it.
        walkTo(610, 300, 4);
        standStill();
        ASSERT_TRUE(hopTo(790)) << "over the low pipe: " << state();
        SceneObject* valve = find("RURA2");
        // The pump's top, cleared, clicks off too: the valve's click is one more.
        const int clicks = timesPlayed("switchoff.wav");
        ASSERT_TRUE(walkTo(where(crate).x() - 27, 600, 2)) << state();
        ASSERT_TRUE(takeAtSide(crate, false)) << state();
        pressWhenAble(kKeyLeft);
        waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 40, playerAt().y());
                return playerAt().x() < 880;
            },
            300);
        releaseWhenAble(kKeyLeft);
        drop();
        ASSERT_TRUE(waitUntil([this] { return streams() == kFirstSpout; }, 600)) << "the valve opens: " << streams();
        EXPECT_GT(timesPlayed("switchoff.wav"), clicks);
        ASSERT_TRUE(waitUntil([&] { return std::fabs(angleOf(valve)) < 0.01f; }, 600)) << angleOf(valve);
        screenshot("play5_valve");
        ASSERT_TRUE(jumpAtEdge(where(crate).x() - 45, where(crate).x() + 60)) << state();
    }

    // Takes the funnel at its near end, carries it overhead up the steps whose faces are listed, a
    // hop at each, on to `top`, and lays it ahead onto the shelf. The steps lead east when the
    // first face lies west of `top`.
    void carryFunnelUpOntoShelf(std::initializer_list<float> faces, float top)
    {
        SceneObject* funnel = find("LEJ1");
        const float way = *faces.begin() < top ? 1.0f : -1.0f;
        const int key = way > 0 ? kKeyRight : kKeyLeft;
        ASSERT_TRUE(walkTo(where(funnel).x() - 43 * way, 600, 2)) << state();
        ASSERT_TRUE(takeAtSide(funnel, false)) << state();
        aimOver(10 * way, 120, 60);
        for (const float face : faces)
        {
            pressWhenAble(key);
            waitUntil(
                [&] {
                    pointAtWorld(playerAt().x() + 10 * way, playerAt().y() + 120);
                    return way * (playerAt().x() - face) >= -30;
                },
                300);
            pressWhenAble(kKeyUp);
            aimOver(10 * way, 120, 12);
            releaseWhenAble(kKeyUp);
            aimOver(10 * way, 120, 25);
            releaseWhenAble(key);
            aimOver(10 * way, 120, 30);
            ASSERT_EQ(held(), funnel) << "at the step " << face << ": " << state();
        }
        pressWhenAble(key);
        waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 10 * way, playerAt().y() + 120);
                return way * (playerAt().x() - top) >= 0;
            },
            120);
        releaseWhenAble(key);
        aimOver(10 * way, 120, 30 + PlayWindow::PersonsPace::kReaction);
        // Tipped a little ahead over the shelf's edge and let go once it is seen hanging still there:
        // it comes down on the shelf, its far end first.
        aimOver(30 * way, 120, PlayWindow::PersonsPace::kReaction);
        int still = 0;
        waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 30 * way, playerAt().y() + 120);
                still = speed(funnel).length() < 5 ? still + 1 : 0;
                return still > PlayWindow::PersonsPace::kReaction;
            },
            120);
        drop();
        frames(120);
    }

    bool funnelSeated() const
    {
        const SceneObject* funnel = find("LEJ1");
        return funnel->isTouching("LEJ1DEST") && funnel->isTouching("LEJ1DEST2");
    }
};

void ChapterFivePlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(5));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play5_start");

    // The secret: up the steps at the hall's west end, hop by hop; where a step overhangs the one
    // below, off its edge into the shaft beside it and up. Over the wall into the nook and back.
    // Each hop from where the player has come to rest: a walk's last step, asked for as it stopped,
    // may still carry it on under the step overhead, which cuts the next jump short. Against a
    // step's face the jump goes straight up and steers over it near the top. Off a step's edge into the
    // shaft beside the next one up, the jump rises straight in the shaft, clear of both steps'
    // corners, and steers over near the top.
    ASSERT_TRUE(walkTo(-620)) << state();
    struct Step
    {
        float stop;
        float top;
        float from;
        bool upFirst;
    };
    const Step steps[] = {{-700, 140, NAN, false},  {-815, 220, NAN, false},  {-870, 300, NAN, true},
                          {-770, 380, -820, false}, {-870, 460, -817, false}, {-920, 500, NAN, false},
                          {-1020, 425, NAN, false}};
    float last = NAN;
    for (const auto& [stop, top, from, upFirst] : steps)
    {
        standStill();
        if (!std::isnan(last) && std::fabs(playerAt().x() - last) > 8)
        {
            walkTo(last, 120, 3);
            standStill();
        }
        const bool there = upFirst             ? jumpUpThenOnto(stop)
                           : !std::isnan(from) ? offTheEdgeAndUp(stop, from)
                                               : hopTo(stop);
        ASSERT_TRUE(there && playerAt().y() > top + 10) << "toward " << stop << ": " << state();
        last = stop;
    }
    EXPECT_EQ(timesFired("SECRET5"), 1) << state();
    screenshot("play5_secret");
    ASSERT_TRUE(hopTo(-920)) << state();
    ASSERT_TRUE(hopTo(-870)) << state();
    ASSERT_TRUE(walkTo(-500, 600)) << state();

    ASSERT_NO_FATAL_FAILURE(setMachineUpToFunnel());

    // The funnel, taken at its end and held overhead up the steps, then laid ahead onto the shelf
    // between its marks; a jump on over it.
    SceneObject* funnel = find("LEJ1");
    ASSERT_NO_FATAL_FAILURE(carryFunnelUpOntoShelf({1340, 1380, 1420}, 1444));
    EXPECT_TRUE(funnelSeated()) << where(funnel).x() << ", " << where(funnel).y();
    EXPECT_EQ(streams(), kFirstSpout | kSecondSpout);
    screenshot("play5_funnel");
    // On east over it: straight up from the top step, clear of the funnel's end, and across near
    // the jump's top.
    ASSERT_TRUE(jumpUpThenAcross(1570)) << state();
    EXPECT_TRUE(funnelSeated()) << "still on its marks: " << where(funnel).x() << ", " << where(funnel).y();

    // The spouts: a jump onto each one's right end, from far enough east to come down on top of it;
    // the player's weight tilts it toward its stop and it stays there. A landing that slides the
    // player off the end early leaves it part way down: it is jumped onto again while it is seen
    // short of its stop.
    const std::pair<const char*, float> spouts[] = {{"SIK2", 0.8f}, {"SIK3", 1.3f}};
    for (const auto& [name, stop] : spouts)
    {
        SceneObject* spout = find(name);
        const float x = where(spout).x();
        for (int hops = 0; hops < 4 && seenTilt(spout) > 0.15f - stop; ++hops)
        {
            ASSERT_TRUE(walkOnPast(x + 220)) << state();
            ASSERT_TRUE(hopTo(x + 28, x + 150) || angleOf(spout) < -0.3f) << name << ": " << state();
            frames(30);
            // Come down short of its end, the player steps out onto the end and stands there while
            // it tilts under it, and on off it.
            walkTo(x + 44, 120, 4);
            frames(40);
            ASSERT_TRUE(walkOnPast(x + 100)) << state();
            frames(30);
        }
        EXPECT_LT(angleOf(spout), name[3] == '2' ? -0.5f : -1.0f) << name;
    }
    EXPECT_EQ(streams(), kAllSpouts);
    screenshot("play5_spouts");

    // The basin: onto the ledge over the water, which rises with the player on it; across over
    // the divider (the grate falls behind), and out onto the corridor's floor.
    SceneObject* water = find("WODA");
    ASSERT_TRUE(walkTo(3560, 1800)) << state();
    pressWhenAble(kKeyRight);
    waitUntil([this] { return playerAt().x() > 3640; }, 300);
    releaseWhenAble(kKeyRight);
    screenshot("play5_basin");
    // The player keeps its head at the surface with a stroke up whenever it is under it.
    // The water's place, while it shows: down in the basin's dark it does not.
    const auto surface = [&] {
        const std::optional<btVector3> at = seen(water);
        return at ? at->y() : -1000.0f;
    };
    auto swimAtSurface = [&] {
        const bool under = playerAt().y() < surface() + 200 - 8;
        if (PlayWindow::instance().framesBeforeKey(kKeyUp, under) == 0)
            under ? press(kKeyUp) : release(kKeyUp);
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            swimAtSurface();
            return surface() >= 173;
        },
        1200))
        << where(water).y() << " " << state();
    screenshot("play5_flood");
    pressWhenAble(kKeyRight);
    const bool over = waitUntil(
        [&] {
            swimAtSurface();
            return playerAt().x() > 4740;
        },
        900);
    EXPECT_EQ(timesFired("CH5SPAD"), 1) << state();
    // The stomps heard before the corridor: the way out onto its floor may bring the first scare.
    const int stomps = timesPlayed("stomp1.wav");
    // A stroke up and out; the key let go once the player is seen over the corridor's floor, so
    // that it does not hop on along the corridor, into what the first scare brings.
    pressWhenAble(kKeyUp);
    const bool up = waitUntil([this] { return playerAt().x() > 4800 && playerAt().y() > 390; }, 300);
    releaseWhenAble(kKeyUp);
    // A stomp heard on the way out is backed off from at once.
    const bool out = up && waitUntil(
                               [&] {
                                   return (playerAt().x() > 4830 && onGround()) ||
                                          timesPlayed("stomp1.wav") > stomps;
                               },
                               300);
    releaseWhenAble(kKeyRight);
    ASSERT_TRUE(over && out) << state();
    screenshot("play5_corridor");

    // The corridor: each scare is waited out a few steps back; the switch over the gas is reached
    // with a jump; the way out.
    const char* const scares[] = {"CH5SC", "CH5SC1", "CH5SC2"};
    int scared = 0;
    for (const auto& scare : scares)
        backOffFromScare(scare, stomps + scared++);
    // Under the switch, from where the player is seen to have come to rest: the walk's last steps
    // may carry it on, off from under it.
    ASSERT_TRUE(walkTo(6280, 900, 3)) << state();
    standStill();
    for (int tries = 0; tries < 3 && std::fabs(playerAt().x() - 6280) > 4; ++tries)
    {
        walkTo(6280, 300, 3);
        standStill();
    }
    jump();
    frames(40);
    EXPECT_EQ(timesFired("CH5ANGAS"), 1) << state();
    backOffFromScare("CH5SC3", stomps + scared);
    screenshot("play5_end");
    walkTo(7150, 900);
    EXPECT_EQ(timesFired("CH5END"), 1) << state();
    EXPECT_TRUE(nextIntroShows(1200)) << state();
    EXPECT_EQ(timesFired("CHAPTER6INTRO"), 1) << state();
    EXPECT_EQ(lowestHealth(), 100) << "no bite, no gas";
    EXPECT_EQ(timesFired("SECRET5"), 1);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(5);
}

TEST_F(ChapterFivePlay, ChapterFiveByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

// A clumsy player, on the top step after laying the funnel, jumps on east into it and runs on: the
// shelf reaches on east far enough that the funnel stays up on it, on its marks, and the player
// comes down past it.
TEST_F(ChapterFivePlay, AJumpIntoTheLaidFunnelLeavesItOnItsMarks)
{
    ASSERT_TRUE(chapterFromList(5));
    ASSERT_NO_FATAL_FAILURE(setMachineUpToFunnel());
    SceneObject* funnel = find("LEJ1");
    ASSERT_NO_FATAL_FAILURE(carryFunnelUpOntoShelf({1340, 1380, 1420}, 1444));
    ASSERT_TRUE(funnelSeated()) << where(funnel).x() << ", " << where(funnel).y();

    pressWhenAble(kKeyRight);
    tap(kKeyUp, 12);
    const bool past = waitUntil([&] { return playerAt().x() > seenX(funnel) + 45 || playerAt().x() > 1585; }, 300);
    releaseWhenAble(kKeyRight);
    ASSERT_TRUE(past) << state();
    waitUntil([&] { return speed(funnel).length() < 2; }, 300);
    frames(60);
    screenshot("play5_funnel_bumped");
    EXPECT_GT(playerAt().x(), where(funnel).x() + 40) << state();
    EXPECT_TRUE(funnelSeated()) << where(funnel).x() << ", " << where(funnel).y();
    EXPECT_EQ(streams(), kFirstSpout | kSecondSpout);
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(5, playInTheRow<ChapterFivePlay>);
} // namespace
