#include "graphicsModule/Letterbox.h"

namespace {
// The picture's aspect as a float; products with it are taken in double and truncated, so sizes
// such as 1280 by 1024 come out one pixel short exactly as the game always drew them.
constexpr float kPictureAspect = 1.6f;
} // namespace

Letterbox Letterbox::fit(int windowWidth, int windowHeight, bool fullScreen)
{
    Letterbox box;
    box.viewport[2] = windowWidth;
    box.viewport[3] = windowHeight;
    if (fullScreen || windowWidth <= 0 || windowHeight <= 0)
        return box;
    const double aspect = kPictureAspect;
    const float ratio = static_cast<float>(static_cast<double>(windowWidth) / windowHeight);
    if (ratio < kPictureAspect)
    {
        box.barY = static_cast<int>((windowHeight - windowWidth / aspect) * 0.5);
        box.viewport[1] = box.barY;
        box.viewport[3] = static_cast<int>(windowWidth / aspect);
    }
    else if (ratio > kPictureAspect)
    {
        box.barX = static_cast<int>((windowWidth - windowHeight * aspect) * 0.5);
        box.viewport[0] = box.barX;
        box.viewport[2] = static_cast<int>(windowHeight * aspect);
    }
    return box;
}
