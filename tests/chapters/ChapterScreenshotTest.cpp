#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"

// Pictures of chapters 4 and 5 in play, written to build/screenshots/ for a look; each must show
// something lit.
class ChapterScreenshotTest : public ChapterTest
{
protected:
    void start(int chapter, void (*registerChapter)())
    {
        if (!callbackRegistry.count("CHAPTER" + std::to_string(chapter)))
            registerChapter();
        ASSERT_TRUE(startChapter(chapter));
        character()->statistics.armour = 100;
        graphics->beforeSwap = [this] { shot = Screenshot::capture(); };
    }

    // A few frames with the world stepping between them, so the camera catches up; then the picture.
    void picture(const std::string& name)
    {
        for (int i = 0; i < 40; ++i)
        {
            steps(2);
            graphics->update();
        }
        ASSERT_TRUE(shot.hasLight()) << name << " is all black";
        shot.save(name);
    }

    Screenshot shot;
};

TEST_F(ChapterScreenshotTest, ChapterFourAtItsStartAndAtTheLock)
{
    start(4, registerChapter4Callbacks);
    picture("chapter4_start");
    putPlayerAt(2900, -84.5f);
    putAt(named("GREENC"), 2930, -80);
    picture("chapter4_lock");
    putPlayerAt(-2300, -472);
    picture("chapter4_cauldron");
}

TEST_F(ChapterScreenshotTest, ChapterFiveAtItsStartAndAtTheMachine)
{
    start(5, registerChapter5Callbacks);
    picture("chapter5_start");
    putAt(named("SOCK"), -200, 97.9f);
    putPlayerAt(250, 75.5f);
    picture("chapter5_machine");
    putPlayerAt(1400, 75.5f);
    picture("chapter5_spouts");
}
