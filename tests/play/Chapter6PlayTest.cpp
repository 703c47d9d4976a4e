// Chapter 6 played with the controls alone, from the chapter list to chapter 7's intro, always in
// some light, since the lurker bites in total darkness: the talk, the save past the barrier, the
// secret room under the hall's wall and out past its lamp before the ambush, the first walk in the
// ghost's glow (the hollow, the steps, up the loop's steps twice as the ghost rises, the shaft and
// the road under its lamps), the glide to the second road, the save, the second walk past the save
// under its lamp to the wall, the block and the wall under their lamp, the ball that sets the roller
// going into the pit, over the ramp and from the roller across the pit under its lamp, and out under
// the last lamp as the other light fades.
// The walks are walked as a person walks them: on what the screen showed a moment ago, with a
// hand that holds and leaves a key for a while and presses it a few times a second at most.
#include "PlayTest.h"

#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LightReaderAdd.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

namespace {
// The eyes take in the frame last drawn; the window gives what the hand does a person's reaction
// and holds the keys to a hand's pace.
constexpr int kLastDrawn = 1;
constexpr int kSecond = PlayWindow::PersonsPace::kSecond;

// Following the glow: the player sets off when it is this far ahead of them, and stops once they
// are this far past it, as both were seen.
constexpr float kSetOff = 40.0f;
constexpr float kStopPast = 10.0f;
// The faces of the steps up out of the hollow, climbed going east, and the player's half width.
constexpr float kStepFaces[] = {1000, 1097, 1194, 1290};
constexpr float kHalfWidth = 15.0f;

// What the screen showed at a frame: the player and the ghost's glow.
struct Seen
{
    int frame;
    btVector3 player;
    btVector3 glow;
    bool ground;
    // No flash over the picture: a save flashes it white while the world stands still.
    bool clear;
};

class ChapterSixPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word :
             {"SECRET6", "CH6DOWN", "CH6PUTMOVE", "CH6PUTMOVE2", "CH6CONTI", "CH6END", "CHAPTER7INTRO"})
            watchedWords.push_back(word);
    }

    // --- the eyes

    // Once a frame in the walks: what the screen shows now, kept for the moment it is reacted to.
    void look()
    {
        // The glow where it shows, or where it last showed: a person keeps that in mind a moment.
        const std::optional<btVector3> glow = PlayTest::seen(ghost);
        if (glow)
            lastGlow = *glow;
        seen.push_back({frameCount(), playerAt(), lastGlow, onGround(), fadeClear()});
        while (seen.size() > 2 * kSecond)
            seen.pop_front();
    }

    // What the frame last drawn showed (and `back` frames before that); none while the eyes have not
    // looked that long.
    const Seen* sight(int back = 0) const
    {
        const int frame = frameCount() - kLastDrawn - back;
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->frame == frame)
                return &*it;
        return nullptr;
    }

    // Whether the picture flashed within the second up to what is seen now: a save, which a person
    // waits out before walking on.
    bool flashed() const
    {
        for (int back = 0; back < 40; ++back)
            if (const Seen* s = sight(back); s && !s->clear)
                return true;
        return false;
    }

    // How far the thing moved across in the `span` frames up to what is seen now.
    float movedX(bool glow, int span) const
    {
        const Seen* now = sight();
        const Seen* before = sight(span);
        if (!now || !before)
            return 0.0f;
        return glow ? now->glow.x() - before->glow.x() : now->player.x() - before->player.x();
    }

    // --- the hand

    struct Key
    {
        bool down = false;
    };

    // The key pressed or let go when a hand can: after it was held, or left, its shortest while,
    // and never a seventh press within a second. Whether the key is now as asked.
    bool setKey(int code, bool down)
    {
        Key& key = keys[code];
        if (key.down == down)
            return true;
        if (PlayWindow::instance().framesBeforeKey(code, down) > 0)
            return false;
        if (down)
        {
            ++pressesMade[code];
            press(code);
        }
        else
        {
            release(code);
        }
        key.down = down;
        return true;
    }

    // The walks take the keys from the helpers, which leave them up: as if just let go.
    void takeKeys()
    {
        stopWalking();
        release(kKeyUp);
        for (int code : {kKeyLeft, kKeyRight, kKeyUp})
            keys[code].down = false;
        seen.clear();
    }

    // Every key let go, each after its shortest hold, and left up a while for the helpers after.
    void giveKeysBack()
    {
        for (int i = 0; i < 2 * PlayWindow::PersonsPace::kShortestHold; ++i)
        {
            for (int code : {kKeyLeft, kKeyRight, kKeyUp})
                setKey(code, false);
            step();
        }
        frames(PlayWindow::PersonsPace::kShortestHold);
    }

    void step()
    {
        look();
        if (health() < shownHealth)
            ADD_FAILURE() << "bitten: " << trace();
        shownHealth = health();
        frame();
    }

    // --- the walks

    // Walks with the ghost's glow until `done` holds of what is seen: sets off toward it once it is
    // kSetOff ahead (not toward one coming this way: it is waited for), stops once kStopPast beyond
    // it, and jumps where a step stops the walk. `keepTo` gives the x to keep to instead of the
    // glow's, for a stretch where the glow goes where the player does not. Whether `done` came.
    bool follow(const std::function<bool(const Seen&)>& done, int most,
                const std::function<float(float)>& keepTo = nullptr, float setOff = kSetOff)
    {
        takeKeys();
        int walking = 0;
        int walked = 0;
        int blocked = 0;
        int jumpHeld = 0;
        bool reached = false;
        for (int i = 0; i < most && player(); ++i)
        {
            const Seen* s = sight();
            if (!s)
            {
                step();
                continue;
            }
            if (done(*s))
            {
                reached = true;
                break;
            }
            const float goal = keepTo ? keepTo(s->glow.x()) : s->glow.x();
            const float dx = goal - s->player.x();
            const float coming = movedX(true, 6);
            const bool saving = flashed();
            if (saving)
                walking = 0;
            else if (walking == 0 && std::fabs(dx) > setOff && !(coming * dx < -1.0f))
                walking = dx > 0 ? 1 : -1;
            else if (walking != 0 && walking * dx < -kStopPast)
                walking = 0;
            // The other way's key comes up before this way's goes down.
            const int way = walking > 0 ? kKeyRight : kKeyLeft;
            const int other = walking > 0 ? kKeyLeft : kKeyRight;
            setKey(other, false);
            if (walking == 0)
                setKey(way, false);
            else if (!keys[other].down)
                setKey(way, true);
            // A walk that stands still on the ground has met a step: a jump, held for its full height.
            // (Seen once the walk has gone on a moment: a walk just asked for has not picked up speed.)
            if (walking != 0 && keys[way].down)
                ++walked;
            else
                walked = 0;
            const bool goingOn = walked > PlayWindow::PersonsPace::kReaction + 8;
            blocked = !saving && goingOn && s->ground && std::fabs(movedX(false, 4)) < 1.0f ? blocked + 1 : 0;
            // A step seen coming up ahead is jumped as the player comes to its foot.
            const float there = s->player.x() + movedX(false, 4) / 4 * PlayWindow::PersonsPace::kReaction;
            const bool stepAhead =
                walking > 0 && keys[way].down && s->ground &&
                std::any_of(std::begin(kStepFaces), std::end(kStepFaces),
                            [&](float face) { return s->player.x() < face - 8 && there >= face - kHalfWidth - 4; });
            if (jumpHeld == 0 && (blocked >= 3 || stepAhead) && setKey(kKeyUp, true))
                jumpHeld = 1;
            else if (jumpHeld > 0 && ++jumpHeld > 14 && setKey(kKeyUp, false))
                jumpHeld = 0;
            step();
        }
        giveKeysBack();
        return reached;
    }

    // Waits, standing, until `done` holds of what is seen.
    bool watch(const std::function<bool(const Seen&)>& done, int most)
    {
        takeKeys();
        for (int i = 0; i < most && player(); ++i)
        {
            const Seen* s = sight();
            if (s && done(*s))
                return true;
            step();
        }
        return false;
    }

    // The glow stood still for the half second up to what is seen.
    bool glowAtRest() const { return sight(30) && std::fabs(movedX(true, 30)) < 0.1f; }

    // Up the loop's two steps beside where the ghost rises, coming from the west, and onto the high
    // walk once the glow is up there or goes on east; or back from the east, as the glow rises
    // again, to the upper step, which its light reaches at its highest.
    bool upTheLoop(bool fromTheEast)
    {
        if (fromTheEast)
            return walkTo(1625, 300, 4) && hopTo(1592) && jumpUpThenOnto(1540) && playerAt().y() > 220;
        if (!walkTo(1452, 300, 4) || !hopTo(1486) || !jumpUpThenOnto(1535) || playerAt().y() < 220)
            return false;
        // Up there, or already on its way east along the high walk.
        if (!watch([](const Seen& s) { return s.glow.y() > 250 || s.glow.x() > 1610; }, 400))
            return false;
        return hopTo(1660, 1548) && playerAt().y() > 280;
    }

    // --- looks for the messages and the checks after

    // What the player's light reader reads, summed; 0 on the light map is where the lurker bites.
    int lightRead() const
    {
        SceneObject* who = player();
        auto* reader = who ? static_cast<LightReaderAdd*>(who->getAddition(LightReaderAdd::kType)) : nullptr;
        return reader ? reader->red + reader->green + reader->blue : -1;
    }

    std::string trace() const
    {
        char line[200];
        const btVector3 g = where(ghost);
        std::snprintf(line, sizeof line, " ghost (%.0f, %.0f) dist %.0f light %d", g.x(), g.y(), g.distance(playerAt()),
                      lightRead());
        return state() + line;
    }

    SceneObject* ghost = nullptr;
    btVector3 lastGlow{0, 0, 0};
    std::deque<Seen> seen;
    std::map<int, Key> keys;
    std::map<int, int> pressesMade;
    int shownHealth = 100;
};

void ChapterSixPlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(6));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    // The figure in the blue glow that talks: the ghost, followed by its glow from here on.
    ghost = find("GHOST");
    ASSERT_NE(ghost, nullptr);
    screenshot("play6_start");

    // The talk holds the player until its end, when the barrier's blocks leap aside and the ghost
    // comes down.
    SceneObject* barrier = find("TRI1");
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<btVector3> block = PlayTest::seen(barrier);
            return block && block->x() < 30;
        },
        3000))
        << trace();
    EXPECT_EQ(timesFired("CH6DOWN"), 1);
    const int talk = lockedFrames();
    EXPECT_GT(talk, 2000) << "the talk held the player";

    // East at once past where the barrier stood, to the save under the lamp beyond it: the ghost
    // has come down by then.
    ASSERT_TRUE(follow([](const Seen& s) { return s.player.x() > 150; }, 600, [](float) { return 160.0f; }, 4))
        << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 1) << trace();
    EXPECT_LT(where(ghost).distance(btVector3(-123, 50, 0)), 0.5f) << "the ghost had come down before the save";
    screenshot("play6_save1");

    // The secret: west under the hall's wall into the dark room, and back out past the refuge lamp
    // before the ambush comes; it dies in the lamp's light if it follows.
    ASSERT_TRUE(walkTo(-905, 900)) << trace();
    EXPECT_EQ(timesFired("SECRET6"), 1) << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 2) << "the save on the way west, before the secret";
    screenshot("play6_secret");
    // Held there a moment; a person tries the way back now and then.
    frames(PlayWindow::PersonsPace::kShortestGap);
    ASSERT_TRUE(walkOnceFree(kKeyRight, 600)) << trace();
    const int locked = lockedFrames();
    EXPECT_LT(locked - talk, 600) << "the secret holds the player a few seconds at most";
    const int beforeAmbush = enemies();
    const int kicks = timesPlayed("kick2.wav");
    ASSERT_TRUE(walkTo(-250, 600)) << trace();
    // The ambush is heard breaking out behind.
    ASSERT_TRUE(waitUntil([&] { return timesPlayed("kick2.wav") > kicks; }, 400)) << "the ambush";
    EXPECT_GT(enemies(), beforeAmbush) << "the ambush";

    // Back east past the save to the hint, then into the walk's start, where the player waits in
    // the lamp's light for the ghost to come by.
    ASSERT_TRUE(walkTo(236, 700)) << trace();
    EXPECT_EQ(tipShown(), getText(413));
    ASSERT_TRUE(walkTo(300, 200)) << trace();
    EXPECT_EQ(timesFired("CH6PUTMOVE"), 1) << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 2) << "each save by the talk is made once";
    EXPECT_EQ(lockedFrames(), locked) << "nothing held the player since";
    screenshot("play6_walk");

    // Through the hollow and up its steps, past the save at their top, to the loop's floor and the
    // foot of the steps beside which the ghost rises, then up them and along the high walk, and
    // down off its end when the glow comes down.
    ASSERT_TRUE(follow([](const Seen& s) { return s.glow.x() > 1450 && s.player.x() > 1380; }, 3000)) << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 3) << "the save past the hollow";
    ASSERT_TRUE(upTheLoop(false)) << trace();
    screenshot("play6_loop");
    ASSERT_TRUE(follow([](const Seen& s) { return s.glow.x() > 1800 && s.glow.y() < 260; }, 1000)) << trace();
    ASSERT_TRUE(follow([](const Seen& s) { return s.glow.y() < 120 && s.player.y() < 120; }, 1000,
                       [](float x) { return std::max(x, 1890.0f); }))
        << trace();
    // Back west on the floor under the high walk, and up again when the glow rises once more.
    ASSERT_TRUE(follow([](const Seen& s) { return s.glow.y() > 120 && s.glow.x() < 1620; }, 1000,
                       [](float x) { return std::max(x, 1625.0f); }))
        << trace();
    ASSERT_TRUE(upTheLoop(true)) << trace();
    // Down off the steps behind the glow as it goes east, on to the shaft and down it behind the
    // glow, into the lamps' light on the road, and along the road past the save there.
    ASSERT_TRUE(follow([](const Seen& s) { return s.player.x() > 4000; }, 3000)) << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 4) << "the save on the road";
    screenshot("play6_road");
    // Along the road behind the glow, past the lamp that dies and the save under the lamp halfway
    // along the dark, to where the glow rises off the road's end.
    ASSERT_TRUE(follow([](const Seen& s) { return s.glow.x() > 5900; }, 4000)) << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 5) << "the save on the dark road";
    EXPECT_EQ(lowestHealth(), 100) << "no bite on the first walk";

    // The glow rises off the road toward the second road, and nothing lurks meanwhile: up the steps
    // ahead of it to the lamp over the save, then with the glow, but no further than the lamp's
    // light, until it comes to rest; up to it then, which sets it off on the second walk.
    ASSERT_TRUE(follow([](const Seen& s) { return s.player.x() > 6590 && s.player.y() > -600; }, 1500,
                       [](float) { return 6600.0f; }, 4))
        << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 6) << "the save past the first walk";
    screenshot("play6_save");
    ASSERT_TRUE(follow([&](const Seen& s) { return s.glow.x() > 6880 && glowAtRest(); }, 2500,
                       [](float x) { return std::min(x, 6790.0f); }))
        << trace();
    ASSERT_TRUE(walkTo(6870, 200, 4)) << trace();
    EXPECT_GT(timesFired("CH6PUTMOVE2"), 0) << trace();

    // Behind the glow to the wall, where it stops, past the save under the lamp halfway.
    ASSERT_TRUE(follow([&](const Seen& s) { return s.glow.x() > 8600 && glowAtRest(); }, 2500)) << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 7) << "the save on the second road";
    screenshot("play6_wall");
    // Up the block and onto the wall, where the save is, which lets the ghost go on; over the wheel
    // on the way when it has been pushed up against the block.
    const float block = seenX(find("STR"));
    ASSERT_TRUE(jumpAtEdge(std::min(playerAt().x() + 2, block - 50), block)) << trace();
    ASSERT_TRUE(walkTo(block + 2, 100, 3)) << trace();
    ASSERT_TRUE(playerAt().y() > -480) << "on the block: " << trace();
    ASSERT_TRUE(jumpAtEdge(block + 20, 8830)) << trace();
    ASSERT_TRUE(watch([&](const Seen& s) { return s.clear && !flashed() && sight(60); }, 400)) << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 8) << "the save on the wall";
    // Well into the way on, where a hand settling on its mark does not step back out.
    ASSERT_TRUE(walkTo(8950, 200, 4)) << trace();
    EXPECT_EQ(timesFired("CH6CONTI"), 1) << trace();

    // The ball, pushed ahead behind the ghost, sets the roller going; over the ramp and the pit it
    // fills, and on past the save beyond it.
    SceneObject* roller = find("TOCZ");
    ASSERT_NE(roller, nullptr);
    // Short of the pit's edge (9900): a walk let go of slides on a little.
    ASSERT_TRUE(follow([](const Seen& s) { return s.glow.x() > 9990 && s.player.x() > 9820; }, 3000,
                       [](float x) { return std::min(x, 9830.0f); }))
        << trace();
    EXPECT_GT(where(roller).x(), 9920) << "the roller lies in the pit";
    EXPECT_LT(where(roller).x(), 10120) << "the roller lies in the pit";
    // Onto the roller and on across without stopping on it: the glow goes on meanwhile.
    ASSERT_TRUE(jumpAtEdge(9895, seenX(roller))) << trace();
    waitUntil([this] { return onGround(); }, 60);
    screenshot("play6_pit");
    ASSERT_TRUE(jumpAtEdge(seenX(roller) + 5, 10300)) << trace();
    ASSERT_TRUE(walkTo(10300, 200, 4)) << trace();
    EXPECT_GT(playerAt().y(), -400) << "over the pit: " << trace();
    ASSERT_TRUE(follow([&](const Seen& s) { return s.glow.x() > 11100 && glowAtRest() && !flashed(); }, 2500))
        << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 9) << "the save past the pit";

    // Out under the last lamp as the other light fades.
    ASSERT_TRUE(walkTo(11800, 600)) << trace();
    EXPECT_EQ(timesFired("CH6END"), 1) << trace();
    screenshot("play6_end");
    EXPECT_TRUE(nextIntroShows(600)) << trace();
    EXPECT_EQ(timesFired("CHAPTER7INTRO"), 1) << trace();
    EXPECT_EQ(lowestHealth(), 100) << "no bite";
    EXPECT_EQ(deaths(), 0);
    EXPECT_EQ(lockedFrames(), locked) << "nothing held the player in the walks";
    std::printf("presses in the walks: %d right, %d left, %d jumps\n", pressesMade[kKeyRight], pressesMade[kKeyLeft],
                pressesMade[kKeyUp]);
    expectJoinsTheNext(6);
}

TEST_F(ChapterSixPlay, ChapterSixByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(6, playInTheRow<ChapterSixPlay>);
} // namespace
