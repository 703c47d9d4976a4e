#include "chapters/Chapter6Route.h"
#include "chapters/PictureMeasure.h"

#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// The far wall's face takes the light as a person sees it: a body's shadow falls on it where a
// shadowed lamp lights it, and the ghost's dim glow in the dark shows an edge on it.
namespace {
// A shadow on the lit wall is this much darker in luma than the lit wall beside it, and than the same
// wall with the body casting none.
constexpr double kShadowDepth = 20;
// Beside the shadow: the point in it turned this far round the lamp, out of the shadow's cone.
constexpr float kTurnedAside = 0.8f;
// Where the body is held from the lamp, and the half side of the patch of wall measured in its shadow.
constexpr float kBesideLamp = 80;
constexpr float kPatch = 10;
// The ghost's light: the wall within kGlowCore of its size around it against the wall from
// kGlowOutside to kGlowFar of its size away, where the glow's falloff has ended.
constexpr double kGlowEdge = 30;
constexpr double kGlowCore = 0.2;
constexpr double kGlowOutside = 1.1;
constexpr double kGlowFar = 1.4;
constexpr size_t kFollowedFrames = 60;
// Frames of two steps each the first walk is followed for at most.
constexpr int kMostWalkFrames = 6000;
// Wall seen in so few pixels of either region says nothing of the light on it.
constexpr size_t kFewestPixels = 50;
// The ground's outline in the walks' total darkness: this much above the black wall over it, and
// no brighter than this, a hint that lights nothing; the black wall keeps within kBlack.
constexpr int kOutlineRise = 15;
constexpr int kOutlineMost = 45;
constexpr int kBlack = 4;
// The camera eases a tenth of the way each frame: this many frames bring it within a few units.
constexpr int kSettleFrames = 60;

class ChapterWallLightTest : public WalkThroughTest
{
protected:
    Screenshot frame()
    {
        Screenshot captured;
        graphics->beforeSwap = [&captured] { captured = Screenshot::capture(); };
        graphics->update();
        graphics->beforeSwap = nullptr;
        return captured;
    }

    // Chapter 6 from its start to the first walk, the ghost set off and gone on until the ambient
    // light has faded to black and its glow has shrunk; the ghost.
    SceneObject* intoTheFirstWalksDark()
    {
        prepareWalk(6, registerChapter6Callbacks, {"CH6DOWN"});
        if (!startChapter(6))
            return nullptr;
        settleWalk();
        SceneObject* ghost = nullptr;
        const bool down = stepUntil([&] { return timesFired("CH6DOWN") == 1; }, 2400);
        ghost = down ? chapter6route::ghost() : nullptr;
        if (!ghost || !stepUntil([&] { return distance(ghost, -123, 50) < 0.01f; }, 200))
        {
            ADD_FAILURE() << "the ghost did not come down to its post";
            return nullptr;
        }
        touch(holdingWord("CH6PUTMOVE"));
        if (!stepUntil([&] { return nameOf(ghost) == "GHOST3"; }, 3000))
        {
            ADD_FAILURE() << "the ambient light did not fade";
            return nullptr;
        }
        return ghost;
    }

    void settleCamera()
    {
        for (int i = 0; i < kSettleFrames; ++i)
        {
            steps(2);
            graphics->update();
        }
    }

    // The mean luma of the wall a person sees in the region, no solid over it; -1 with too little.
    static double wallLuma(const PictureMeasure& picture, const PictureMeasure::Rect& region,
                           const std::function<bool(int, int)>& keep)
    {
        const std::vector<int> values = picture.lumas(
            region, [&](int x, int y) { return picture.onScreen(x, y) && !picture.inSolid(x, y) && keep(x, y); });
        return values.size() < kFewestPixels ? -1 : PictureMeasure::mean(values);
    }

    static LightAdd* lightOf(SceneObject* object)
    {
        return object ? static_cast<LightAdd*>(object->getAddition(LightAdd::kType)) : nullptr;
    }
};

// In chapter 1's refuge the bright, steady lamp casts shadows: a crate from the cellar, held up
// beside the lamp as the player's hands can hold it, throws a long shadow away from it over the lit
// wall (a person casts none).
TEST_F(ChapterWallLightTest, ACratesShadowFallsOnTheLitWall)
{
    ASSERT_TRUE(startChapter(1));
    character()->statistics.armour = 100;
    stepsInLight(300);
    stepUntil([this] { return graphics->isFadeClear(); }, 600);
    SceneObject* lamp = nullptr;
    SceneObject* crate = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
    {
        if (!object->physics)
            continue;
        const btVector3 at = positionOf(object);
        if (lightOf(object) && at.distance(btVector3(3650, 460, 0)) < 20)
            lamp = object;
        if (!lightOf(object) && object->graphics && !object->physics->isStatic() && !object->asPlayer() &&
            at.distance(btVector3(1260, 150, 0)) < 10)
            crate = object;
    }
    ASSERT_TRUE(lamp && crate) << "no lamp in the refuge or no crate in the cellar";
    ASSERT_TRUE(lightOf(lamp)->castsShadows());
    const btVector3 light = positionOf(lamp);
    const btVector3 held = light + btVector3(kBesideLamp, -kBesideLamp / 2, 0);
    const auto hold = [&] {
        putPlayerAt(held.x() - 30, held.y() - 20);
        putAt(crate, held.x(), held.y());
    };
    for (int i = 0; i < kSettleFrames; ++i)
    {
        hold();
        steps(2);
        graphics->update();
    }
    hold();
    const Screenshot shadowed = frame();
    crate->graphics->setCastsShadow(0);
    const Screenshot unshadowed = frame();
    crate->graphics->setCastsShadow(1);
    shadowed.save("chapter01_refuge_shadow");
    const PictureMeasure picture(shadowed, *graphics), without(unshadowed, *graphics);
    // On the line from the lamp through the crate, as far beyond the crate as it is from the lamp.
    const btVector3 beyond = held + (held - light);
    // Beside the shadow: as far from the lamp, turned down out of it.
    const btVector3 beside = light + (beyond - light).rotate(btVector3(0, 0, 1), -kTurnedAside);
    const auto patchAt = [&](const btVector3& at) {
        return picture.screenRect(at - btVector3(kPatch, kPatch, 0), at + btVector3(kPatch, kPatch, 0));
    };
    const auto all = [](int, int) { return true; };
    const double dark = wallLuma(picture, patchAt(beyond), all), bare = wallLuma(without, patchAt(beyond), all),
                 aside = wallLuma(picture, patchAt(beside), all);
    ASSERT_GE(dark, 0) << "no wall is seen beyond the crate";
    ASSERT_GE(aside, 0) << "no wall is seen beside the crate's shadow";
    std::printf("the wall beyond the crate: %.1f in its shadow, %.1f beside it, %.1f with no shadow\n", dark, aside,
                bare);
    EXPECT_GE(aside - dark, kShadowDepth)
        << "the crate's shadow leaves the wall at " << dark << " against " << aside << " beside it";
    EXPECT_GE(bare - dark, kShadowDepth) << "the crate's shadow leaves the wall at " << dark << " against " << bare
                                         << " with no shadow";
}

// Chapter 6's first walk goes in the dark behind the ghost's dim grey glow: followed where no lamp
// lights the wall near it, the wall by the ghost is lit and the wall beyond the glow's reach is not,
// so its edge shows in every frame.
TEST_F(ChapterWallLightTest, TheGhostsGlowShowsItsEdgeOnTheWallAlongTheFirstWalk)
{
    SceneObject* ghost = intoTheFirstWalksDark();
    ASSERT_NE(ghost, nullptr);
    LightAdd* glow = lightOf(ghost);
    ASSERT_NE(glow, nullptr);
    const auto lampNear = [&](const btVector3& at) {
        for (LightSource* source : graphics->lights)
        {
            auto* lamp = dynamic_cast<LightAdd*>(source);
            if (!lamp || lamp == glow || lamp->on != 1)
                continue;
            float x0, y0, x1, y1;
            lamp->getBounds(x0, y0, x1, y1);
            if (at.distance(btVector3((x0 + x1) / 2, (y0 + y1) / 2, 0)) <
                lamp->properties.size + kGlowFar * glow->properties.size)
                return true;
        }
        return false;
    };

    std::vector<double> edges, insides;
    int settled = 0;
    for (int i = 0; i < kMostWalkFrames && edges.size() < kFollowedFrames; ++i)
    {
        // The player keeps just under the ghost, so the camera follows it.
        const btVector3 at = positionOf(ghost);
        putPlayerAt(at.x(), at.y() - 40);
        steps(2);
        settled = lampNear(at) ? 0 : settled + 1;
        // Drawn only once beyond the lamps, where the camera then settles.
        if (settled == 0)
            continue;
        if (settled < kSettleFrames)
        {
            graphics->update();
            continue;
        }
        const Screenshot shot = frame();
        if (edges.size() == kFollowedFrames / 2)
            shot.save("chapter06_ghost_glow");
        const PictureMeasure picture(shot, *graphics);
        float x0, y0, x1, y1;
        glow->getBounds(x0, y0, x1, y1);
        double cx, cy;
        picture.toScreen((x0 + x1) / 2, (y0 + y1) / 2, cx, cy);
        const double size = glow->properties.size * picture.pixelsPerUnit();
        const int far = static_cast<int>(kGlowFar * size) + 1;
        const PictureMeasure::Rect around{static_cast<int>(cx) - far, static_cast<int>(cy) - far,
                                          static_cast<int>(cx) + far, static_cast<int>(cy) + far};
        const double inside =
            wallLuma(picture, around, [&](int x, int y) { return std::hypot(x - cx, y - cy) <= kGlowCore * size; });
        const double outside = wallLuma(picture, around, [&](int x, int y) {
            const double d = std::hypot(x - cx, y - cy);
            return d >= kGlowOutside * size && d <= kGlowFar * size;
        });
        ASSERT_GE(inside, 0) << "no wall is seen by the ghost at " << at.x() << ", " << at.y();
        ASSERT_GE(outside, 0) << "no wall is seen beyond its glow at " << at.x() << ", " << at.y();
        edges.push_back(inside - outside);
        insides.push_back(inside);
    }
    ASSERT_EQ(edges.size(), kFollowedFrames) << "the walk has no stretch that long beyond the lamps";
    std::sort(edges.begin(), edges.end());
    std::sort(insides.begin(), insides.end());
    std::printf("the glow's edge over %zu frames: %.1f at the least, %.1f in the middle, the wall by the ghost %.1f\n",
                kFollowedFrames, edges.front(), edges[edges.size() / 2], insides[insides.size() / 2]);
    EXPECT_GE(edges.front(), kGlowEdge) << "in a frame the wall by the ghost is only " << edges.front()
                                        << " above the wall beyond its glow";
}

// In the walks' total darkness, beyond every lamp and the glow, the top of the ground shows as a
// faint line over the black wall, so that a step or a slope can be seen; and the player standing
// by it still reads total darkness: the outline lights nothing.
TEST_F(ChapterWallLightTest, InTheWalksDarkTheGroundShowsAFaintOutlineThatLightsNothing)
{
    SceneObject* ghost = intoTheFirstWalksDark();
    ASSERT_NE(ghost, nullptr);
    struct Place
    {
        const char* name;
        float x;
        float top;
    };
    for (const Place& place :
         {Place{"the steps up off the bottom road", 5990, -820}, Place{"the second road", 7200, -540}})
    {
        SCOPED_TRACE(place.name);
        putPlayerAt(place.x, place.top + 15.5f);
        settleCamera();
        const Screenshot shot = frame();
        shot.save(std::string("chapter06_outline_") + (place.top < -600 ? "steps" : "road"));
        const PictureMeasure picture(shot, *graphics);
        const auto lumaAt = [&](float x, float y) {
            double sx, sy;
            picture.toScreen(x, y, sx, sy);
            return picture.luma(static_cast<int>(sx), static_cast<int>(sy));
        };
        const int outline = lumaAt(place.x + 60, place.top + 1.5f);
        const int wall = lumaAt(place.x + 60, place.top + 60);
        EXPECT_LE(wall, kBlack) << "the wall over the ground is dark";
        EXPECT_GE(outline - wall, kOutlineRise) << "the ground's top shows";
        EXPECT_LE(outline, kOutlineMost) << "a faint line";
        auto* reader = static_cast<LightReaderAdd*>(player()->getAddition(LightReaderAdd::kType));
        ASSERT_NE(reader, nullptr);
        EXPECT_TRUE(reader->inside);
        EXPECT_EQ(reader->red + reader->green + reader->blue, 0) << "the player reads total darkness by it";
    }
}
} // namespace
