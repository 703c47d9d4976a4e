// Chapter 9 played with the controls alone, from the chapter list to chapter 10's intro: the
// steering wheel spun by walking on it until the plank lies flat over the chasm, the shaft's water
// risen with the player in it up to the doorway, the nine blocks carried onto their cells, the
// door, the stairs and the dark passage off them (the secret), the three balls let fall before
// their bars, the valve that floods the shaft, the swim across, the plug dropped into its socket,
// and over the one who comes out from behind the fallen gate to the way out.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "levels/LevelActions.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {
class ChapterNinePlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    // The shaft's water: its pool's half depth puts the line over its middle.
    static constexpr float kShaftHalfDepth = 330;
    // From the whisper of a save until its white flashes are over and the world moves again.
    static constexpr int kSaveFlashes = 150;
    // From the knock of the last cell covered until the door stands open.
    static constexpr int kDoorRises = 360;
    // The tips on first standing in the colour room and in the stair hall past its door.
    static constexpr int kWhatThePlatesAsk = 503;
    static constexpr int kTheWayUp = 505;
    SceneObject* shaft = nullptr;
    // The stair hall: its floor's top, the rise of each of its five steps, the west steps' two
    // ends and the east steps' west end, and how high over what it stands on the player's middle is.
    static constexpr float kHallFloor = 210;
    static constexpr float kStepRise = 75;
    static constexpr int kSteps = 5;
    static constexpr float kWestStart = 3040;
    static constexpr float kWestEnd = 3120;
    static constexpr float kEastStart = 3150;
    static constexpr float kStandHeight = 15.5f;
    // The colour room's floor top.
    static constexpr float kRoomFloor = 210;

    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word : {"CH9WATERUP", "CH9WATEREND", "CH9COLORSDONE", "CH9APPLYSTREAM", "CH9SPAWN", "SECRET9",
                                 "CH9END", "CHAPTER10INTRO"})
            watchedWords.push_back(word);
    }

    static float yawOf(const SceneObject* object)
    {
        const btMatrix3x3& basis = object->physics->body->getWorldTransform().getBasis();
        return std::atan2(basis[1][0], basis[0][0]);
    }

    // How many gulps of a held breath the player has made in the chapter.
    int gulps() const
    {
        int heard = 0;
        for (int variant = 0; variant < 3; ++variant)
            heard += timesPlayed("gulp" + std::to_string(variant) + ".wav");
        return heard;
    }

    // Waits until what a look reads has stood still for a second: a rising water seen to stop.
    // `meanwhile` runs before each look, as the player does what it does while waiting; a look
    // that reads nothing (out of view) counts as no stillness.
    bool untilStill(
        const std::function<std::optional<float>()>& look, int most, const std::function<void()>& meanwhile = [] {})
    {
        std::optional<float> last = look();
        int still = 0;
        return waitUntil(
            [&] {
                meanwhile();
                const std::optional<float> now = look();
                still = now && last && std::fabs(*now - *last) < 1e-3f ? still + 1 : 0;
                last = now;
                return still >= 60;
            },
            most);
    }

    // The shaft's water line where it is drawn in the view: what a person sees of the water's
    // height. Nothing while the line is out of view or under a fade.
    std::optional<float> surfaceSeen() const
    {
        if (!shaft || !shaft->physics || !fadeClear())
            return std::nullopt;
        const float line = shaft->physics->body->getWorldTransform().getOrigin().y() + kShaftHalfDepth;
        if (!inView(btVector3(playerAt().x(), line, 0)))
            return std::nullopt;
        return line;
    }

    // Once the hands hold the block, it is swung up over the player before the walk: pushed along
    // the floor, it would catch on the lip of a cell.
    bool liftOverhead(const SceneObject* block)
    {
        return waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 20, playerAt().y() + 100);
                const std::optional<btVector3> at = seen(block);
                return at && at->y() > playerAt().y() + 15;
            },
            90);
    }

    // The block held overhead is swung on to before the player, east of it.
    bool swingAhead(const SceneObject* block)
    {
        return waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 60, playerAt().y() + 90);
                const std::optional<btVector3> at = seen(block);
                return at && at->x() > playerAt().x() + 4;
            },
            90);
    }

    // Until the n-th save of the chapter is heard, and its white flashes are over.
    bool saveHeardAndOver(int n)
    {
        const bool heard = waitUntil([&] { return timesPlayed("whisp.wav") >= n; }, 400);
        frames(kSaveFlashes);
        return heard;
    }

    // In water: the walking key toward x, a stroke up every other ten frames, until the player
    // stands out of it beyond x on a floor above `floorTop`.
    bool swimOut(float x, float floorTop, int most)
    {
        const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
        press(key);
        bool out = false;
        for (int i = 0; i < most && player() && !out; ++i)
        {
            if (i / 10 % 2)
                press(kKeyUp);
            else
                release(kKeyUp);
            frame();
            out = (key == kKeyRight ? playerAt().x() > x : playerAt().x() < x) && playerAt().y() > floorTop;
        }
        releaseWhenAble(kKeyUp);
        releaseWhenAble(key);
        // The last stroke may have hopped the player up out of the water: it stands once it lands.
        waitUntil([this] { return onGround(); }, 120);
        frames(20);
        return out;
    }

    // The player stands and watches the one coming from the west; when it is near enough to clear
    // (walked up to when it has stopped coming), a jump over it westward. A jump that lands short
    // of it or on it is tried again from a step back east. Whether the player is past it, or it
    // was heard dying in the light first and the way is clear. Where it was last seen stands for
    // where it is while it is not.
    bool jumpOverTheOneComing()
    {
        const int before = cries();
        auto died = [&] { return cries() > before; };
        float lastSeen = nearestSeenEnemy();
        auto comer = [&] {
            const float now = nearestSeenEnemy();
            if (now < 1e8f)
                lastSeen = now;
            return lastSeen;
        };
        auto ahead = [&] { return comer() < playerAt().x(); };
        for (int tries = 0; tries < 4 && player(); ++tries)
        {
            // Watched as it comes; one that stands still is walked up to.
            float last = comer();
            int still = 0;
            for (int i = 0; i < 900 && player() && !died() && ahead() && playerAt().x() - comer() > 110; ++i)
            {
                const float now = comer();
                still = std::fabs(now - last) < 0.5f ? still + 1 : 0;
                last = now;
                if (still > 60)
                    walkToward(now + 100 - playerAt().x(), 4);
                else
                    stopWalking();
                frame();
            }
            stopWalking();
            if (died())
            {
                std::printf("the one from behind the gate died in the light\n");
                return true;
            }
            if (!ahead())
                return true;
            const float enemyAt = comer();
            pressWhenAble(kKeyLeft);
            pressWhenAble(kKeyUp);
            bool landed = false;
            for (int i = 0; i < 150 && player() && !landed; ++i)
            {
                if (i == 12)
                    releaseWhenAble(kKeyUp);
                frame();
                landed = i > 15 && onGround() && playerAt().x() < std::min(enemyAt, comer()) - 30;
            }
            releaseWhenAble(kKeyLeft);
            frame();
            if (landed)
            {
                std::printf("jumped over the one from behind the gate at %.0f, try %d\n", enemyAt, tries + 1);
                return true;
            }
            // Short, or stood on it: back east, out of its reach, to watch it come again.
            walkTo(std::max(playerAt().x(), comer()) + 150, 200, 8);
        }
        return false;
    }

    // Up the stairs from wherever on them the player stands, read from its height: from the end
    // of its step (or the floor's spot) nearest the next step, a jump straight up, out from under
    // the step above, and the way pressed once the player is seen over the next step's top; let
    // go over the step's middle. A hop that falls short is made again from where it came down.
    // Whether the player stands on the top step.
    bool climbTheStairs()
    {
        for (int hop = 0; hop < 10 && player(); ++hop)
        {
            const int on = static_cast<int>(std::lround((playerAt().y() - kStandHeight - kHallFloor) / kStepRise));
            if (on >= kSteps)
            {
                std::printf("up the stairs in %d hops\n", hop);
                return true;
            }
            // The first, third and fifth steps lie west, the others east.
            const bool nextWest = on % 2 == 0;
            const float nextTop = kHallFloor + kStepRise * static_cast<float>(on + 1);
            // Off the floor from before the first step's face, west of it.
            const float stand = on == 0 ? kWestStart - 18 : nextWest ? kEastStart + 15 : kWestEnd - 15;
            const float target = nextWest ? (kWestStart + kWestEnd) / 2 : kEastStart + 40;
            const int key = target > stand ? kKeyRight : kKeyLeft;
            // Stood still there before the jump, so that it goes straight up.
            const bool there = walkTo(stand, 300, 4);
            if (!waitUntil([&] { return onGround() && std::fabs(speed(player()).x()) < 2; }, 60) || !there)
                continue;
            pressWhenAble(kKeyUp);
            waitUntil([&] { return playerAt().y() - kStandHeight > nextTop + 4; }, 60);
            pressWhenAble(key);
            waitUntil([&] { return std::fabs(reactionAhead() - target) < 14; }, 90);
            releaseWhenAble(key);
            releaseWhenAble(kKeyUp);
            waitUntil([this] { return onGround(); }, 120);
            frames(6);
        }
        return player() && playerAt().y() - kStandHeight > kHallFloor + kStepRise * kSteps - 5;
    }

    // Walks the wheel round until the plank lies flat: the player pushes for a while, waits for the
    // plank to stop (the wheel's axle drags, so it stops soon after the key is let go), and sizes the
    // next push from how far the last one turned it, either way.
    bool layThePlank(SceneObject* kolo)
    {
        const float flat = 1.5708f;
        float perFrame = 0.01f; // how far the plank turned for each frame of the last push
        for (int tries = 0; tries < 24 && player(); ++tries)
        {
            const float off = std::fabs(yawOf(kolo)) - flat;
            if (std::fabs(off) < 0.02f)
                return true;
            // Back onto the wheel when its spin threw the player onto a post.
            if (std::fabs(playerAt().x() - 330) > 40 || playerAt().y() > 40)
            {
                walkTo(330, 200, 8);
                frames(30);
            }
            // Walking right turns the plank toward positive angles.
            const bool right = (yawOf(kolo) >= 0) == (off < 0);
            const int push = std::clamp(static_cast<int>(std::lround(std::fabs(off) / perFrame)), 5, 80);
            const float before = yawOf(kolo);
            const int key = right ? kKeyRight : kKeyLeft;
            press(key);
            frames(push);
            release(key);
            float last = yawOf(kolo);
            for (int still = 0; still < 20;)
            {
                frame();
                still = std::fabs(yawOf(kolo) - last) < 1e-4f ? still + 1 : 0;
                last = yawOf(kolo);
            }
            const float turned = std::fabs(last - before);
            // A push too short to turn it at all asks for a longer one.
            perFrame = turned < 0.005f ? perFrame * 0.6f : turned / push;
        }
        return false;
    }
};

void ChapterNinePlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(9));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play9_start");

    // Over the first post onto the wheel; walking on it against the posts spins it, and its spin
    // turns the plank down over the chasm.
    SceneObject* kolo = find("KOLO");
    ASSERT_NE(kolo, nullptr);
    ASSERT_TRUE(jumpAtEdge(225, 330)) << state();
    ASSERT_TRUE(walkTo(330, 200, 8)) << state();
    ASSERT_TRUE(layThePlank(kolo)) << state() << " yaw " << yawOf(kolo);
    screenshot("play9_bridge");
    // Straight up off the wheel, so as not to walk it round again, and over the second post.
    ASSERT_TRUE(jumpUpThenAcross(440)) << state();
    ASSERT_TRUE(walkTo(1200, 900)) << state();
    EXPECT_NEAR(playerAt().y(), 15.5f, 3) << "over the bridge: " << state();

    // Into the shaft: its water rises with the player up to the doorway.
    shaft = find("WATER2");
    ASSERT_NE(shaft, nullptr);
    ASSERT_TRUE(walkTo(1500, 600)) << state();
    // The rise is heard bubbling.
    ASSERT_TRUE(waitUntil([&] { return hasPlayed("bubbling.wav"); }, 200)) << state();
    EXPECT_EQ(timesFired("CH9WATERUP"), 1);
    screenshot("play9_shaft");
    // Kept at the surface by strokes up while it rises.
    auto surface = [&] { return surfaceSeen().value_or(playerAt().y()); };
    ASSERT_TRUE(waitUntil(
        [&] {
            if (playerAt().y() < surface() - 25)
                press(kKeyUp);
            else
                release(kKeyUp);
            return surfaceSeen().value_or(-1e9f) > 30;
        },
        900))
        << where(shaft).y();
    releaseWhenAble(kKeyUp);
    // Then waiting for it to stand still; the rise may have begun before the player looked, and
    // one who hears the gulps of a held breath swims up until its head is out at the line, also
    // from where the line is out of sight overhead (as it is from the shaft's floor when the view
    // leads toward a pointer left low).
    int gulpsHeard = gulps();
    bool surfacing = false;
    bool stroking = false;
    int sinceStroke = 0;
    ASSERT_TRUE(untilStill([&] { return surfaceSeen(); }, 900, [&] {
        const int heard = gulps();
        if (heard > gulpsHeard)
            surfacing = true;
        gulpsHeard = heard;
        const std::optional<float> line = surfaceSeen();
        if (surfacing && line && playerAt().y() > *line - 25)
            surfacing = false;
        // A stroke held and a gap kept as long as a hand's shortest.
        if (surfacing != stroking && sinceStroke > PlayWindow::PersonsPace::kShortestHold)
        {
            surfacing ? press(kKeyUp) : release(kKeyUp);
            stroking = surfacing;
            sinceStroke = 0;
        }
        else
            ++sinceStroke;
    })) << where(shaft).y() << " " << state();
    releaseWhenAble(kKeyUp);
    ASSERT_TRUE(swimOut(1800, 210, 600)) << state();
    EXPECT_EQ(lowestHealth(), 100) << "no breath lost in the rise";
    EXPECT_EQ(tipShown(), getText(kWhatThePlatesAsk)) << "out of the shaft, a tip says what the plates ask";
    // Between the blocks to the save, and on to the row's east end.
    ASSERT_TRUE(walkTo(1870)) << state();
    for (float gap : {1940.f, 2000.f, 2060.f, 2120.f, 2195.f})
    {
        // A hop that lands on a block, or that a block knocked aside, is tried again from where the
        // player stands.
        bool there = hopTo(gap);
        for (int attempt = 0; attempt < 2 && !there; ++attempt)
        {
            waitUntil([this] { return onGround() && std::fabs(speed(player()).y()) < 5; }, 120);
            there = hopTo(gap);
        }
        ASSERT_TRUE(there) << gap << " " << state();
    }
    ASSERT_TRUE(saveHeardAndOver(1)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), 1) << state();
    EXPECT_TRUE(simulationEnabled);
    screenshot("play9_colours");

    // Each block from the row's east end, lifted over the player's head, carried before it onto the
    // easternmost cell still free; the row lies in the cells' order.
    const int kicks = timesPlayed("kick1.wav");
    const char* rowFromEast[] = {"R1", "G1", "B1", "G3", "R3", "R2", "G2", "B3", "B2"};
    for (int k = 0; k < 9; ++k)
    {
        SceneObject* block = find(rowFromEast[k]);
        SceneObject* cell = find("C" + std::to_string(9 - k));
        ASSERT_TRUE(block && cell);
        // The row's east end is picked from the gap west of it, over the blocks; each after it from
        // its east side, swung over the player's head to before it on the way east.
        if (k == 0)
        {
            for (float gap : {2252.f, 2312.f})
                ASSERT_TRUE(hopTo(gap)) << state();
            // Into the middle of the gap before it. A hop may still come down on a block's corner
            // and leave the player perched over the gap, or sliding off it: a step away from that
            // block drops it in, and it stands on the floor before stepping up to the block, not
            // leaning into it from the air, which shoves it against the first cell's lip.
            const float gapMiddle = (seenX(find(rowFromEast[1])) + seenX(block)) / 2;
            ASSERT_TRUE(hopTo(gapMiddle)) << rowFromEast[k] << " " << state();
            auto standing = [this] { return onGround() && std::fabs(speed(player()).y()) < 5; };
            waitUntil(standing, 120);
            for (int step = 0; step < 3 && playerAt().y() - kStandHeight > kRoomFloor + 4; ++step)
            {
                walkTo(gapMiddle + (playerAt().x() > gapMiddle ? -6.f : 6.f), 60, 2);
                waitUntil(standing, 120);
            }
            // A block the landing knocked rocks a moment: the player waits for it to stand still
            // and steps east up to it, never back west: the hands close on the first block they
            // touch, and a step back that overshoots onto the block behind takes that one.
            std::optional<btVector3> last = seen(block);
            int still = 0;
            waitUntil(
                [&] {
                    const std::optional<btVector3> now = seen(block);
                    still = now && last && (*now - *last).length() < 0.05f ? still + 1 : 0;
                    last = now;
                    return still >= 10;
                },
                120);
            if (playerAt().x() < seenX(block) - 27)
                ASSERT_TRUE(walkTo(seenX(block) - 27, 300, 2)) << rowFromEast[k] << " " << state();
        }
        else
            ASSERT_TRUE(walkTo(where(block).x() + 27, 900, 2)) << rowFromEast[k] << " " << state();
        ASSERT_TRUE(grab(block)) << rowFromEast[k] << " " << state() << " block " << where(block).x() << ","
                                 << where(block).y();
        ASSERT_TRUE(liftOverhead(block)) << rowFromEast[k] << " " << state();
        ASSERT_TRUE(swingAhead(block)) << rowFromEast[k] << " " << state();
        ASSERT_TRUE(carryBodyTo(where(cell).x() - 8))
            << rowFromEast[k] << " " << state() << " block " << where(block).x() << "," << where(block).y();
        aimFrames(where(cell).x() + 60, playerAt().y(), 20);
        drop();
        frames(40);
        if (k == 0)
            screenshot("play9_firstcell");
        ASSERT_TRUE(walkTo(where(cell).x() - 50, 300, 4)) << state();
    }
    // The last cell covered, the lamp over them knocks.
    ASSERT_TRUE(waitUntil([&] { return timesPlayed("kick1.wav") > kicks; }, 100)) << state();
    EXPECT_EQ(timesFired("CH9COLORSDONE"), 1) << state();
    screenshot("play9_cells");

    // The door slides up out of the way; under it to the stairs.
    SceneObject* door = find("DOOR");
    ASSERT_NE(door, nullptr);
    // It rises at a steady pace from the knock, out of sight of the cells' east end: the player
    // gives it the time it takes.
    frames(kDoorRises);
    EXPECT_NEAR(where(door).y(), where(find("DOORDEST")).y(), 0.5f);
    // The blocks stand flat on their cells, a block's height over them: up onto the first and along
    // their tops, hopping on wherever a gap between two stops the walk.
    hopTo(where(find("C1")).x());
    bool through = walkTo(3000, 300);
    for (int tries = 0; tries < 9 && !through; ++tries)
    {
        hopTo(std::min(playerAt().x() + 50, 2905.f));
        through = walkTo(3000, 300);
    }
    ASSERT_TRUE(through) << state();
    // Come down off the row, the player touches the hall's floor a moment after the walk ends.
    EXPECT_TRUE(waitUntil([&] { return tipShown() == getText(kTheWayUp); }, 60))
        << "past the door, a tip points up to the balls: " << tipShown();

    // Up the stairs, step by step.
    ASSERT_TRUE(climbTheStairs()) << state();
    EXPECT_GT(playerAt().y(), 590) << "on the top step: " << state();
    screenshot("play9_stairs");

    // The dark passage off the top step, over the spine on its floor to the nook.
    ASSERT_TRUE(walkTo(3050, 200, 4)) << state();
    ASSERT_TRUE(hopTo(3290)) << state();
    // A run-up back along the passage's floor, so that the jump over the spine is made at a walk.
    ASSERT_TRUE(walkTo(3252, 200, 4)) << state();
    ASSERT_TRUE(jumpAtEdge(3320, 3500)) << state();
    ASSERT_TRUE(walkTo(3545, 300, 4)) << state();
    EXPECT_EQ(timesFired("SECRET9"), 1) << state();
    screenshot("play9_secret");
    ASSERT_TRUE(walkTo(3530, 300, 4)) << state();
    ASSERT_TRUE(jumpAtEdge(3480, 3300)) << state();
    ASSERT_TRUE(walkTo(3250, 300, 4)) << state();
    ASSERT_TRUE(hopTo(3080)) << state();
    EXPECT_GT(playerAt().y(), 590) << "back on the top step: " << state();

    // Over the balls on the landing into the corridor; come down on one, the player walks on off
    // it, to anywhere short of the first bar (a short walk to a close mark there ran past it and
    // back until its time ran out); its save.
    pressWhenAble(kKeyLeft);
    ASSERT_TRUE(jumpLettingGoNear(2910, kKeyLeft)) << state();
    ASSERT_TRUE(walkTo(2900, 300, 20)) << "over the balls: " << state();
    ASSERT_TRUE(saveHeardAndOver(2)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), 2) << state();
    EXPECT_TRUE(simulationEnabled);
    screenshot("play9_landing");

    // Each ball picked up from its west side, swung over the player's head and carried west, and
    // let fall a little short of its live bar, onto which it rolls.
    struct Bar
    {
        const char* ball;
        float eastEnd;
    } bars[] = {{"REDBALL", 2850}, {"GREENBALL", 2510}, {"YELLOWBALL", 2170}};
    for (const Bar& bar : bars)
    {
        SceneObject* ball = find(bar.ball);
        ASSERT_NE(ball, nullptr);
        ASSERT_TRUE(walkTo(where(ball).x() - 25, 900, 2)) << bar.ball << " " << state();
        ASSERT_TRUE(grab(ball)) << bar.ball << " " << state();
        aimFrames(playerAt().x() - 60, playerAt().y() + 60, 30);
        const float stand = bar.eastEnd + 50;
        auto aimOver = [&] { pointAtWorld(playerAt().x() - 60, playerAt().y() + 60); };
        for (int i = 0; i < 900 && held() == ball; ++i)
        {
            // Where the walk takes the player by the time the hand's stop reaches it: a longer
            // run-up to the bar (a ball rolled east) must not carry the player onto the bar.
            const bool walking = walkToward(stand - aheadX(), 4.0f);
            aimOver();
            if (!walking && std::fabs(speed(player()).x()) < 5)
                break;
            frame();
        }
        stopWalking();
        ASSERT_TRUE(held() == ball && playerAt().x() > bar.eastEnd + 15) << bar.ball << " " << state();
        aimFrames(playerAt().x() - 60, playerAt().y() + 60, 20);
        drop();
        ASSERT_TRUE(waitUntil([&] { return find(bar.ball) == nullptr; }, 120)) << bar.ball << " " << state();
        frames(20);
        ASSERT_NE(player(), nullptr);
    }
    screenshot("play9_bars");

    // Over the switched-off bars to the valve; the shaft floods up to near the balconies.
    ASSERT_TRUE(walkTo(1780, 1200, 4)) << state();
    EXPECT_EQ(timesFired("CH9WATEREND"), 1) << state();
    ASSERT_TRUE(untilStill([&] { return surfaceSeen(); }, 1500)) << where(shaft).y();
    screenshot("play9_flood");

    // Into the water and across to the left balcony.
    ASSERT_TRUE(walkTo(1650, 300, 6)) << state();
    ASSERT_TRUE(swimOut(1240, 620, 900)) << state();
    EXPECT_EQ(lowestHealth(), 100) << state();

    // The plug, picked up from its east side and held level before the player on its cable, let
    // fall into the narrow hole over its socket.
    SceneObject* plug = holding("CH9LACZ");
    SceneObject* gate = find("GATE");
    ASSERT_TRUE(plug && gate);
    ASSERT_TRUE(walkTo(seenX(plug) + 25, 900, 2)) << state();
    EXPECT_EQ(timesFired("CH9APPLYSTREAM"), 1) << state();
    ASSERT_TRUE(grab(plug)) << state();
    const float socketX = seenX(find("LACZ"));
    // Held on its cable, the plug hangs level at the player's side: it is dragged along the floor
    // into the stop on the hole's far rim, and let go once it is seen there, past the hole's
    // middle (or sinking into it); the stop keeps it over the hole while the hand lets go.
    auto overTheHole = [&] {
        const std::optional<btVector3> at = seen(plug);
        return at && (at->y() < 616 || at->x() < socketX);
    };
    carryBodyTo(socketX - 15, 0.0f, 600, overTheHole);
    ASSERT_EQ(held(), plug) << state();
    drop();
    // A plug left leaning on the player's side over the hole drops in once the player steps back.
    if (!waitUntil([&] { return hasPlayed("switch.wav"); }, 40))
        walkTo(playerAt().x() + 30, 120, 6);
    ASSERT_TRUE(waitUntil([&] { return hasPlayed("switch.wav"); }, 120))
        << "plug " << where(plug).x() << "," << where(plug).y() << " " << state();
    EXPECT_EQ(timesFired("CH9SPAWN"), 1) << state();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<btVector3> at = seen(gate);
            return at && at->y() < 600;
        },
        300))
        << "the gate falls";
    screenshot("play9_gate");

    // The one who waited behind the gate comes out: awaited under the hall's lamp, in whose light
    // it dies (met by the socket, near the edge of the light that kills it, it could bite first);
    // jumped over if it still comes, and on to the way out.
    const int criesBefore = cries();
    lureIntoTheLight(
        800, [&] { return cries() > criesBefore; }, 900);
    ASSERT_TRUE(jumpOverTheOneComing()) << state() << " enemy at " << nearestEnemy();
    walkTo(330, 300, 8);
    EXPECT_EQ(timesFired("SAVEGAME"), 3) << state();
    const int lowestInChapter = lowestHealth();
    EXPECT_EQ(lowestInChapter, 100) << "jumped over before it could bite";
    EXPECT_TRUE(nextIntroShows(1200)) << state();
    EXPECT_EQ(timesFired("CH9END"), 1) << state();
    EXPECT_EQ(timesFired("CHAPTER10INTRO"), 1) << state();
    EXPECT_EQ(deaths(), 0);
    std::printf("chapter 9 played in %d frames, lowest health %d\n", frameCount(), lowestInChapter);
    expectJoinsTheNext(9);
}

TEST_F(ChapterNinePlay, ChapterNineByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(9, playInTheRow<ChapterNinePlay>);
} // namespace
