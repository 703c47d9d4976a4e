// Chapter 5 played with the controls alone, from the chapter list to chapter 6's intro: the
// secret up the steps at the hall's west end and over its wall, the tip, the plug laid on its
// socket, the blockers thrown off the pump, the piece let go against the pipe, the crate dragged
// from under the turning pipe, the funnel carried up the steps onto its shelf, both spouts tilted
// by the player's weight, the swim up with the rising water and over the divider, the scares in the
// corridor waited out, the gas switched off, and the way out.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DialogAdd.h"

#include <GLFW/glfw3.h>
#include <cmath>
#include <initializer_list>

namespace {
// The streams as bits, in the order of kStreams.
const char* const kStreams[] = {"TRYSK1", "TRYSK2", "SIK1", "SIK2", "SIK3"};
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
        pressButton(GLFW_MOUSE_BUTTON_LEFT);
        const int key = where(body).x() > playerAt().x() ? kKeyRight : kKeyLeft;
        press(key);
        if (jumping)
            press(kKeyUp);
        const bool got = waitUntil(
            [&] {
                pointAtWorld(where(body).x(), where(body).y());
                return held() == body;
            },
            60);
        release(key);
        release(kKeyUp);
        frames(30);
        return got;
    }

    // A scare comes out of the dark ahead: the player backs off until it has gone.
    void backOffFromScare(const char* word)
    {
        press(kKeyRight);
        const bool came = waitUntil([&] { return timesFired(word) == 1; }, 900);
        release(kKeyRight);
        EXPECT_TRUE(came) << word << ": " << state();
        press(kKeyLeft);
        frames(35);
        release(kKeyLeft);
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

        // The plug, carried before the player onto the socket's plate and laid against its rim; then a
        // jump over it.
        SceneObject* plug = find("SOCK");
        ASSERT_TRUE(walkTo(where(plug).x() - 23, 600, 2)) << state();
        ASSERT_TRUE(grab(plug)) << state();
        ASSERT_TRUE(carryBodyTo(-198, 60)) << state();
        drop();
        frames(60);
        EXPECT_TRUE(plug->isTouching("PCRYS")) << where(plug).x() << ", " << where(plug).y();
        ASSERT_TRUE(jumpAtEdge(playerAt().x() + 1, -120)) << state();
        EXPECT_TRUE(plug->isTouching("PCRYS")) << "still in: " << where(plug).x() << ", " << where(plug).y();
        EXPECT_TRUE(said(find("PCRYS"))) << "what the socket is for";
        screenshot("play5_plug");

        // The blockers: the first taken with a jump from beside the pump, the others from its top; each
        // thrown high and back west, clear of the plug.
        SceneObject* pump = find("SSAK");
        for (const char* name : {"PRZ1", "PRZ2", "PRZ3"})
        {
            SceneObject* blocker = find(name);
            if (where(blocker).x() - 24 < where(pump).x() - 30)
            {
                ASSERT_TRUE(walkTo(where(blocker).x() - 30, 600, 3) || playerAt().x() < where(blocker).x()) << state();
                ASSERT_TRUE(takeAtSide(blocker, true)) << name << ": " << state();
            }
            else
            {
                ASSERT_TRUE(hopTo(where(blocker).x() - 24)) << name << ": " << state();
                ASSERT_TRUE(grab(blocker)) << name << ": " << state();
            }
            throwAt(playerAt().x() - 50, playerAt().y() + 190);
            frames(90);
            EXPECT_FALSE(pump->isTouching(name)) << name << " at " << where(blocker).x() << ", " << where(blocker).y();
        }
        ASSERT_TRUE(waitUntil([this] { return streams() == kPipeSpray; }, 60)) << "the pipe sprays: " << streams();
        EXPECT_TRUE(said(pump)) << "what the pump's wedges are for";
        screenshot("play5_pump");

        // The piece, held overhead under the pipe, lifted against it by a hop and let go there: welded.
        SceneObject* piece = find("PRZER1");
        SceneObject* pipe = find("RURA");
        ASSERT_TRUE(walkTo(where(piece).x() - 30, 600, 2)) << state();
        ASSERT_TRUE(grab(piece)) << state();
        ASSERT_TRUE(carryBodyTo(where(pipe).x() - 30, 200)) << state();
        press(kKeyUp);
        const bool against = waitUntil(
            [&] {
                pointAtWorld(playerAt().x(), playerAt().y() + 200);
                return piece->isTouching("RURA");
            },
            40);
        drop();
        release(kKeyUp);
        ASSERT_TRUE(against) << "the piece reaches the pipe: " << where(piece).x() << ", " << where(piece).y();
        ASSERT_TRUE(waitUntil([&] { return piece->physics->body->getNumConstraintRefs() == 1; }, 10)) << "welded";
        EXPECT_TRUE(waitUntil([this] { return streams() == kValveSpray; }, 10)) << streams();
        // The weld saves the game.
        ASSERT_TRUE(waitUntil([] { return !simulationEnabled; }, 120));
        ASSERT_TRUE(waitUntil([] { return simulationEnabled; }, 600));
        EXPECT_EQ(timesFired("CH5RUR"), 1);
        screenshot("play5_pipe");

        // The crate, taken at its side and dragged west from under the turning pipe, which turns to its
        // stop, back, and comes to rest level; over the crate and under the pipe.
        SceneObject* crate = find("KEEP");
        SceneObject* valve = find("RURA2");
        ASSERT_TRUE(walkTo(where(crate).x() - 27, 600, 2)) << state();
        ASSERT_TRUE(takeAtSide(crate, false)) << state();
        press(kKeyLeft);
        waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 40, playerAt().y());
                return playerAt().x() < 880;
            },
            300);
        release(kKeyLeft);
        drop();
        ASSERT_TRUE(waitUntil([this] { return streams() == kFirstSpout; }, 600)) << "the valve opens: " << streams();
        EXPECT_TRUE(hasPlayed("switchoff.wav"));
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
            press(key);
            waitUntil(
                [&] {
                    pointAtWorld(playerAt().x() + 10 * way, playerAt().y() + 120);
                    return way * (playerAt().x() - face) >= -30;
                },
                300);
            press(kKeyUp);
            aimOver(10 * way, 120, 12);
            release(kKeyUp);
            aimOver(10 * way, 120, 25);
            release(key);
            aimOver(10 * way, 120, 30);
            ASSERT_EQ(held(), funnel) << "at the step " << face << ": " << state();
        }
        press(key);
        waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 10 * way, playerAt().y() + 120);
                return way * (playerAt().x() - top) >= 0;
            },
            120);
        release(key);
        aimOver(10 * way, 120, 30);
        aimOver(120 * way, 50, 90);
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
    // step's face the jump goes straight up and steers over it near the top. Off a step's edge
    // into the shaft beside the next one up, the jump rises straight in the shaft, clear of both
    // steps' corners, and steers over near the top. Each lands on its step's top.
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
    ASSERT_TRUE(jumpAtEdge(playerAt().x() + 1, 1600)) << state();

    // The spouts: a jump onto each one's right end, from far enough east to come down on top of it;
    // the player's weight tilts it to its stop and it stays there.
    for (const char* name : {"SIK2", "SIK3"})
    {
        SceneObject* spout = find(name);
        const float x = where(spout).x();
        ASSERT_TRUE(walkTo(x + 220, 900, 3)) << state();
        ASSERT_TRUE(hopTo(x + 42, x + 150) || angleOf(spout) < -0.3f) << name << ": " << state();
        frames(30);
        ASSERT_TRUE(walkTo(x + 100, 300, 4)) << state();
        frames(30);
        EXPECT_LT(angleOf(spout), name[3] == '2' ? -0.5f : -1.0f) << name;
    }
    EXPECT_EQ(streams(), kAllSpouts);
    screenshot("play5_spouts");

    // The basin: onto the ledge over the water, which rises with the player on it; across over
    // the divider (the grate falls behind), and out onto the corridor's floor.
    SceneObject* water = find("WODA");
    ASSERT_TRUE(walkTo(3560, 1800)) << state();
    press(kKeyRight);
    waitUntil([this] { return playerAt().x() > 3640; }, 300);
    release(kKeyRight);
    // The player keeps its head at the surface with a stroke up whenever it is under it.
    auto swimAtSurface = [&] {
        if (playerAt().y() < where(water).y() + 200 - 8)
            press(kKeyUp);
        else
            release(kKeyUp);
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            swimAtSurface();
            return where(water).y() >= 173;
        },
        1200))
        << where(water).y() << " " << state();
    screenshot("play5_flood");
    press(kKeyRight);
    const bool over = waitUntil(
        [&] {
            swimAtSurface();
            return playerAt().x() > 4740;
        },
        900);
    EXPECT_EQ(timesFired("CH5SPAD"), 1) << state();
    press(kKeyUp);
    const bool out = waitUntil([this] { return playerAt().x() > 4830 && onGround(); }, 300);
    release(kKeyUp);
    release(kKeyRight);
    ASSERT_TRUE(over && out) << state();
    screenshot("play5_corridor");

    // The corridor: each scare is waited out a few steps back; the switch over the gas is reached
    // with a jump; the way out.
    const char* const scares[] = {"CH5SC", "CH5SC1", "CH5SC2"};
    for (const auto& scare : scares)
        backOffFromScare(scare);
    ASSERT_TRUE(walkTo(6280, 900, 3)) << state();
    jump();
    frames(40);
    EXPECT_EQ(timesFired("CH5ANGAS"), 1) << state();
    backOffFromScare("CH5SC3");
    screenshot("play5_end");
    walkTo(7150, 900);
    EXPECT_EQ(timesFired("CH5END"), 1) << state();
    EXPECT_TRUE(waitUntil([this] { return timesFired("CHAPTER6INTRO") == 1; }, 1200)) << state();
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

// A clumsy player, up on the shelf after laying the funnel, walks on east into it and pushes it
// off the far side; down the steps after it, takes it at its east end, carries it back up the
// steps on that side and lays it on its marks from there.
TEST_F(ChapterFivePlay, TheFunnelKnockedOffEastIsCarriedBackUp)
{
    ASSERT_TRUE(chapterFromList(5));
    ASSERT_NO_FATAL_FAILURE(setMachineUpToFunnel());
    SceneObject* funnel = find("LEJ1");
    ASSERT_NO_FATAL_FAILURE(carryFunnelUpOntoShelf({1340, 1380, 1420}, 1444));
    ASSERT_TRUE(funnelSeated()) << where(funnel).x() << ", " << where(funnel).y();

    // Up onto the shelf short of the funnel, and on east into it, until it falls.
    ASSERT_TRUE(hopTo(1457)) << state();
    press(kKeyRight);
    const bool off = waitUntil([&] { return where(funnel).y() < 140 || playerAt().x() > 1600; }, 300);
    release(kKeyRight);
    ASSERT_TRUE(off) << "the funnel off: " << where(funnel).x() << ", " << where(funnel).y() << "; " << state();
    waitUntil([&] { return speed(funnel).length() < 2; }, 300);
    frames(60);
    screenshot("play5_funnel_off");
    EXPECT_FALSE(funnelSeated()) << where(funnel).x() << ", " << where(funnel).y();
    EXPECT_EQ(streams(), kFirstSpout);

    // Down after it, round to its east end, and back up the steps on that side.
    ASSERT_NO_FATAL_FAILURE(carryFunnelUpOntoShelf({1660, 1620, 1580}, 1556));
    EXPECT_TRUE(funnelSeated()) << where(funnel).x() << ", " << where(funnel).y();
    // The funnel lifted under the second spout may have tilted it already: only the streams up to
    // the funnel's own are asked for.
    EXPECT_EQ(streams() & (kFirstSpout | kSecondSpout), kFirstSpout | kSecondSpout) << streams();
    screenshot("play5_funnel_back");
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(5, playInTheRow<ChapterFivePlay>);
} // namespace
