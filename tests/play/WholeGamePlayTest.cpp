// The whole game played with the controls alone in one run of the program: New game from the menu,
// then each chapter's main route on the game the route before left at its intro, no menu between,
// every join to the next chapter checked as the routes check it, to the black ending, which only
// the secrets the routes found on the way open; then the program starts again and Continue takes
// the game up at its last save.
#include "PlayTest.h"

#include "flow/ProgressBits.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {
constexpr int kChapters = 15;

TEST(WholeGamePlay, FromNewGameByTheControlsToTheBlackEnding)
{
    std::unique_ptr<PlayTest> game;
    const auto began = std::chrono::steady_clock::now();
    for (int chapter = 1; chapter <= kChapters; ++chapter)
    {
        SCOPED_TRACE("chapter " + std::to_string(chapter) + " in the whole game");
        const RouteInTheRow route = wholeGameRoute(chapter);
        ASSERT_TRUE(route) << "no route for chapter " << chapter;
        const auto from = std::chrono::steady_clock::now();
        game = route(game.get());
        const auto seconds = [](auto since) {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since).count();
        };
        std::printf("chapter %d played in %lld s (%lld s so far)\n", chapter, static_cast<long long>(seconds(from)),
                    static_cast<long long>(seconds(began)));
        std::fflush(stdout);
        ASSERT_FALSE(testing::Test::HasFatalFailure()) << "the game stops at chapter " << chapter;
    }

    // The player quits in the black and comes back: the program starts again on the kept folder,
    // and Continue takes up the last save, chapter 15's opening one, with the game's progress kept.
    const std::string finished = ProgressBits::fromConfig("MAGIC_NUMBER").format();
    const std::string secrets = ProgressBits::fromConfig("SECRETS").format();
    EXPECT_EQ(finished, PlayTest::progressReaching(kChapters + 1));
    ASSERT_TRUE(game->restartGame());
    ASSERT_TRUE(game->continueGame());
    EXPECT_EQ(game->timesFired("LOADLASTSAVE"), 1) << "Continue loads the last save";
    EXPECT_NE(game->find("LVL15"), nullptr) << "in the last chapter";
    ASSERT_NE(game->find("STARTPOS"), nullptr);
    // The save was made as the chapter began: the player stands under STARTPOS, on the floor it
    // drops a few units onto.
    const btVector3 start = PlayTest::where(game->find("STARTPOS"));
    const btVector3 stands = PlayTest::where(game->player());
    EXPECT_LT(std::abs(stands.x() - start.x()), 2.0f) << "back where the save was made: " << game->state();
    EXPECT_NEAR(stands.y(), start.y() - 4.5f, 1.5f) << "on the corridor's floor: " << game->state();
    EXPECT_EQ(ProgressBits::fromConfig("MAGIC_NUMBER").format(), finished);
    EXPECT_EQ(ProgressBits::fromConfig("SECRETS").format(), secrets);
    // And the game goes on from there under the controls.
    const float from = game->playerAt().x();
    EXPECT_TRUE(game->walkTo(from + 200, 600)) << game->state();
    game->screenshot("whole_continued");
}
} // namespace
