#include "chapters/Chapter6Route.h"

#include "graphicsModule/LightReaderAdd.h"
#include "levels/LevelActions.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// Chapter 6's walks followed as a person walks them, drawn so that the player's own light reader
// reads what the lurker bites on: walking at full speed and stopping at the ghost, in short steps, or
// on and off as one new to it does, outrunning it and then falling well behind, deciding on where the
// glow was a reaction's while ago. On every stretch of road the player never stands in total darkness.
namespace {
// What a person reacts to is this many steps old.
constexpr int kReaction = 12;
// A walker sets off once the glow is this far ahead.
constexpr float kSetOff = 60.0f;
// Short steps: held and left this long, over and over, until the glow is seen pulling away this far
// ahead, when the key is held until the walker is back within kSetOff of it.
constexpr int kTapHeld = 10;
constexpr int kTapGap = 10;
constexpr float kPullingAway = 100.0f;
// Stood still on the ground this long while walking: a step in the way, jumped for its full height.
constexpr int kBlockedSteps = 4;
// One who does not yet know the ghost's pace: walks on beside it until well ahead, stands until it
// has drawn this far ahead again, and walks on.
constexpr float kFallenBehind = 110.0f;
constexpr float kWellAhead = 110.0f;

enum class Pace
{
    FullSpeed,
    ShortSteps,
    OnAndOff,
};

const char* paceName(Pace pace)
{
    switch (pace)
    {
    case Pace::FullSpeed:
        return "AtFullSpeed";
    case Pace::ShortSteps:
        return "InShortSteps";
    case Pace::OnAndOff:
        return "OnAndOff";
    }
    return "";
}

struct Stretch
{
    // A name for the test's, and what the road is.
    const char* id;
    const char* name;
    // Where the ghost is when the player is put beside it, and the state whose arrival ends it.
    const char* from;
    const char* until;
    float playerX, playerY;
    // Whether one who walks on and off is kept out of total darkness there too.
    bool onAndOff;
};

// The roads both walks go along, each from where the player comes to it behind the glow.
constexpr Stretch kStretches[] = {
    {"FirstWalkStart", "first walk's start, over the hollow and up its steps", "GHOST1", "GHOST4", 300, 15.5f, true},
    {"LoopToTheRoad", "from the loop down the shaft to the road", "GHOST11a", "GHOST16", 1850, 105.5f, true},
    // Where the ghost turns back west over the lamp that dies, one who walked on ahead of it waits in
    // the dark: the chapter's fright, kept dark so that the glow's edge shows on the wall there.
    {"BottomRoad", "the bottom road to the first walk's end", "GHOST18", "GHOST23", 3800, -874.5f, false},
    {"SecondRoad", "the second road to the wall", "GHOST1", "GHOST100", 6900, -524.5f, true},
    {"PastThePit", "past the pit to the way out", "GHOST13a", "GHOST15", 10300, -394.5f, true},
};

// Every road at each pace that holds there.
std::vector<std::tuple<Stretch, Pace>> roadsAndPaces()
{
    std::vector<std::tuple<Stretch, Pace>> cases;
    for (const Stretch& stretch : kStretches)
        for (Pace pace : {Pace::FullSpeed, Pace::ShortSteps, Pace::OnAndOff})
            if (pace != Pace::OnAndOff || stretch.onAndOff)
                cases.emplace_back(stretch, pace);
    return cases;
}

void PrintTo(const Stretch& stretch, std::ostream* out)
{
    *out << stretch.id;
}

void PrintTo(Pace pace, std::ostream* out)
{
    *out << paceName(pace);
}

class Chapter6GlowWalkTest : public WalkThroughTest
{
protected:
    int lightRead() const
    {
        auto* reader = static_cast<LightReaderAdd*>(player()->getAddition(LightReaderAdd::kType));
        return reader ? reader->red + reader->green + reader->blue : -1;
    }

    bool inTotalDarkness() const
    {
        auto* reader = static_cast<LightReaderAdd*>(player()->getAddition(LightReaderAdd::kType));
        return reader && reader->inside && reader->red + reader->green + reader->blue == 0;
    }

    // Brings the ghost to the stretch's first state with the player beside it.
    bool comeTo(const Stretch& stretch, SceneObject*& walker)
    {
        prepareWalk(6, registerChapter6Callbacks, {"CH6DOWN"});
        if (!startChapter(6))
            return false;
        settleWalk();
        walker = chapter6route::ghost();
        if (!walker || !stepUntil([&] { return timesFired("CH6DOWN") == 1; }, 2400) ||
            !stepUntil([&] { return distance(walker, -123, 50) < 0.01f; }, 200))
            return false;
        touch(holdingWord("CH6PUTMOVE"));
        const bool second = std::string(stretch.until) == "GHOST100" || std::string(stretch.until) == "GHOST15";
        if (second)
        {
            if (!stepUntil([&] { return nameOf(walker) == "GHOST23"; }, 12000) ||
                !stepUntil([&] { return nameOf(walker) == "GHOST"; }, 3000))
                return false;
            touch(holdingWord("CH6PUTMOVE2"));
            if (std::string(stretch.until) == "GHOST15")
            {
                if (!stepUntil([&] { return nameOf(walker) == "GHOST100"; }, 3000))
                    return false;
                touch(holdingWord("CH6CONTI"));
                SceneObject* roller = named("TOCZ");
                SceneObject* ballTrigger = holdingWord("CH6KULTR");
                if (roller && ballTrigger)
                    putAt(named("KULW"), positionOf(ballTrigger).x(), positionOf(ballTrigger).y());
            }
        }
        if (!stepUntil([&] { return nameOf(walker) == stretch.from; }, 12000))
            return false;
        putPlayerAt(stretch.playerX, stretch.playerY);
        // The camera and the light map settle on the player before the walk is judged.
        stepsInLight(60);
        return true;
    }

    // Follows the glow at the pace until the stretch's end; the steps spent in total darkness, and
    // where the first of them was.
    int follow(SceneObject* walker, const Stretch& stretch, Pace pace, float& firstDarkX, int most = 6000)
    {
        std::deque<float> glowSeen, playerSeen;
        int dark = 0;
        int tap = 0;
        int still = 0;
        int jump = 0;
        bool walking = false;
        bool catchingUp = false;
        float lastX = positionOf(player()).x();
        firstDarkX = NAN;
        for (int i = 0; i < most && nameOf(walker) != stretch.until; ++i)
        {
            glowSeen.push_back(positionOf(walker).x());
            playerSeen.push_back(positionOf(player()).x());
            if (glowSeen.size() > kReaction)
            {
                glowSeen.pop_front();
                playerSeen.pop_front();
            }
            const float ahead = glowSeen.front() - playerSeen.front();
            const bool onAndOff = pace == Pace::OnAndOff;
            if (!walking && ahead > (onAndOff ? kFallenBehind : kSetOff))
                walking = true;
            else if (walking && ahead < (onAndOff ? -kWellAhead : 0.0f))
                walking = false;
            bool right = walking;
            if (pace == Pace::ShortSteps && ahead > kPullingAway)
                catchingUp = true;
            else if (ahead < kSetOff)
                catchingUp = false;
            if (walking && pace == Pace::ShortSteps && !catchingUp)
                right = tap++ % (kTapHeld + kTapGap) < kTapHeld;
            if (!walking)
                tap = 0;
            const float x = positionOf(player()).x();
            still = right && character()->groundObject && std::fabs(x - lastX) < 0.2f ? still + 1 : 0;
            lastX = x;
            if (jump == 0 && still >= kBlockedSteps)
                jump = Player::kJumpSteps;
            character()->flags = (right || jump > 0 ? Player::kRight : 0) | (jump > 0 ? Player::kUp : 0);
            if (jump > 0)
                --jump;
            stepsInLight(1, 1);
            if (inTotalDarkness())
            {
                if (dark == 0)
                    firstDarkX = positionOf(player()).x();
                ++dark;
            }
        }
        character()->flags = 0;
        return nameOf(walker) == stretch.until ? dark : -1;
    }
};

// Each road, walked each way.
class Chapter6GlowWalk : public Chapter6GlowWalkTest,
                         public ::testing::WithParamInterface<std::tuple<Stretch, Pace>>
{
};

TEST_P(Chapter6GlowWalk, APersonsPaceKeepsThePlayerInTheGlow)
{
    const auto& [stretch, pace] = GetParam();
    const std::string what = std::string(stretch.name) + ", " + paceName(pace);
    SceneObject* walker = nullptr;
    ASSERT_TRUE(comeTo(stretch, walker)) << what;
    float firstDarkX = 0;
    const int dark = follow(walker, stretch, pace, firstDarkX);
    std::printf("%s: %d steps in the dark, ghost at %.0f, player at %.0f\n", what.c_str(), dark,
                positionOf(walker).x(), positionOf(player()).x());
    EXPECT_EQ(dark, 0) << what << ": first in the dark at x " << firstDarkX;
}

INSTANTIATE_TEST_SUITE_P(Roads, Chapter6GlowWalk,
                         ::testing::ValuesIn(roadsAndPaces()),
                         [](const ::testing::TestParamInfo<std::tuple<Stretch, Pace>>& info) {
                             return std::string(std::get<0>(info.param).id) + paceName(std::get<1>(info.param));
                         });
} // namespace
