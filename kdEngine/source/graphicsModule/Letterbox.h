#pragma once

// Where the 1280 by 800 picture sits in a window: bars of the clear colour beside it or above and
// below it, so the picture keeps its shape. Full screen stretches instead.
struct Letterbox
{
    int barX = 0;
    int barY = 0;
    // The OpenGL viewport: x, y, width, height in window pixels.
    int viewport[4] = {0, 0, 0, 0};

    static Letterbox fit(int windowWidth, int windowHeight, bool fullScreen);
};
