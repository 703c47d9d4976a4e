#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"

#include <algorithm>
#include <array>

// The story lines of the intros stay readable over the glows and particle streams that drift
// behind them: wherever a line's letters are, they stand out from what is drawn around them.

namespace {
int luma(const Screenshot& shot, int x, int y)
{
    return (shot.at(x, y, 0) * 299 + shot.at(x, y, 1) * 587 + shot.at(x, y, 2) * 114) / 1000;
}

int meanLuma(const Screenshot& shot)
{
    long sum = 0;
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4)
            sum += luma(shot, x, y);
    return static_cast<int>(sum / ((shot.width / 4) * (shot.height / 4)));
}

// A stretch of a line is read when its letters stand this far above what is drawn behind them.
constexpr int kReadableContrast = 100;
constexpr int kStretchWidth = 48;
constexpr int kLetterInk = 160;
constexpr int kFewestLetterPixels = 15;
// Frames as bright as this are the white fades, which wash everything out by design.
constexpr int kFadeLuma = 100;
} // namespace

class IntroTextTest : public ChapterTest
{
protected:
    // Steps the intro and, every few steps while a line is shown, looks at the frame three ways: as
    // drawn, drawn again with the line's letters hidden (what lies behind them) and with the world
    // hidden (where the letters are). Returns the worst contrast of any stretch of a line.
    int worstContrast(int stepCount)
    {
        graphics->beforeSwap = [this] { shot = Screenshot::capture(); };
        int worst = 255;
        for (int step = 0; step < stepCount; ++step)
        {
            physics->update();
            if (step % 12 != 0 || !input->tipFrame || !input->tipFrame->graphics)
                continue;
            graphics->update();
            const Screenshot seen = shot;
            if (meanLuma(seen) >= kFadeLuma)
                continue;
            const Screenshot behind = withLettersHidden();
            const Screenshot letters = withWorldHidden();
            ++framesRead;
            GraphicsObject* box = input->tipFrame->graphics;
            const int left = std::max(0, static_cast<int>(box->left()));
            const int bottom = std::max(0, static_cast<int>(box->bottom()));
            const int right = std::min(seen.width, static_cast<int>(box->left() + box->width()));
            const int top = std::min(seen.height, static_cast<int>(box->bottom() + box->height()));
            for (int x0 = left; x0 + kStretchWidth <= right; x0 += kStretchWidth)
            {
                long sum = 0;
                int count = 0;
                for (int y = bottom; y < top; ++y)
                    for (int x = x0; x < x0 + kStretchWidth; ++x)
                        if (luma(letters, x, y) >= kLetterInk)
                        {
                            sum += luma(seen, x, y) - luma(behind, x, y);
                            ++count;
                        }
                if (count < kFewestLetterPixels)
                    continue; // a stretch between words
                const int contrast = static_cast<int>(sum / count);
                if (contrast < worst)
                {
                    worst = contrast;
                    worstShot = seen;
                }
            }
        }
        graphics->beforeSwap = nullptr;
        return worst;
    }

    Screenshot withLettersHidden()
    {
        std::vector<std::array<float, 4>> colours;
        for (InputObject* child : input->tipFrame->children)
            if (child->graphics)
            {
                std::array<float, 4> c{};
                child->graphics->getColor(c[0], c[1], c[2], c[3]);
                colours.push_back(c);
                child->graphics->setColor(c[0], c[1], c[2], 0.0f);
            }
        graphics->update();
        size_t k = 0;
        for (InputObject* child : input->tipFrame->children)
            if (child->graphics)
            {
                const std::array<float, 4>& c = colours[k++];
                child->graphics->setColor(c[0], c[1], c[2], c[3]);
            }
        return shot;
    }

    Screenshot withWorldHidden()
    {
        std::vector<GraphicsObject*> world;
        std::vector<LightSource*> lights;
        world.swap(graphics->worldObjects);
        lights.swap(graphics->lights);
        graphics->update();
        world.swap(graphics->worldObjects);
        lights.swap(graphics->lights);
        return shot;
    }

    Screenshot shot;
    Screenshot worstShot;
    int framesRead = 0;
};

TEST_F(IntroTextTest, TheNewGamesLinesReadOverTheGlow)
{
    ASSERT_TRUE(startNewGame());
    const int worst = worstContrast(2400);
    EXPECT_GT(framesRead, 20);
    EXPECT_GE(worst, kReadableContrast);
    worstShot.save("intro_new_game_worst_line");
}

TEST_F(IntroTextTest, ChapterTwosLinesReadOverTheParticleStream)
{
    if (!callbackRegistry.count("CHAPTER2INTRO"))
        registerChapter2Callbacks();
    callbackRegistry.at("CHAPTER2INTRO")(nullptr, nullptr);
    const int worst = worstContrast(1500);
    EXPECT_GT(framesRead, 20);
    EXPECT_GE(worst, kReadableContrast);
    worstShot.save("intro_chapter2_worst_line");
}
