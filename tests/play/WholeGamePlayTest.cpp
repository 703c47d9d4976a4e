// The whole game played with the controls alone in one run of the program: New game from the menu,
// then each chapter's main route on the game the route before left at its intro, no menu between,
// every join to the next chapter checked as the routes check it, to the black ending, which only
// the secrets the routes found on the way open.
#include "PlayTest.h"

#include <chrono>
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
}
} // namespace
