#include "flow/GameFlow.h"

#include <cstdio>

bool startNewGame()
{
    std::printf("new game: the chapters are not playable yet\n");
    return false;
}

bool continueGame()
{
    std::printf("continue: the chapters are not playable yet\n");
    return false;
}

bool startChapter(int chapter)
{
    std::printf("chapter %d: the chapters are not playable yet\n", chapter);
    return false;
}
