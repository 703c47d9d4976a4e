#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"

// Pictures of the chapters in play, written to build/screenshots/ for a look; each must show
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

// The player just above a named object of the puzzle, so the camera frames it.
TEST_F(ChapterScreenshotTest, ChaptersTwoAndThreeAtTheirStartsAndPuzzles)
{
    start(2, registerChapter2Callbacks);
    picture("chapter2_start");
    const btVector3 pit = positionOf(named("RED"));
    putPlayerAt(pit.x() + 60, pit.y() + 40);
    picture("chapter2_pit");
    start(3, registerChapter3Callbacks);
    picture("chapter3_start");
    const btVector3 tones = positionOf(named("FORPAR"));
    putPlayerAt(tones.x(), tones.y() - 60);
    picture("chapter3_tones");
}

TEST_F(ChapterScreenshotTest, ChaptersSixAndSevenAtTheirStartsAndPuzzles)
{
    start(6, registerChapter6Callbacks);
    picture("chapter6_start");
    const btVector3 wall = positionOf(named("STR"));
    putPlayerAt(wall.x() - 80, wall.y() + 20);
    picture("chapter6_wall");
    start(7, registerChapter7Callbacks);
    picture("chapter7_start");
    const btVector3 bridge = positionOf(named("ZAMK"));
    putPlayerAt(bridge.x() - 150, bridge.y() + 40);
    picture("chapter7_bridge");
}

TEST_F(ChapterScreenshotTest, ChapterNineAtItsStartTheShaftTheCellsAndTheBars)
{
    start(9, registerChapter9Callbacks);
    picture("chapter9_start");
    putPlayerAt(1150, 15.5f);
    picture("chapter9_shaft");
    putPlayerAt(2560, 225.5f);
    picture("chapter9_cells");
    putPlayerAt(2900, 635.5f);
    picture("chapter9_bars");
    putPlayerAt(900, 635.5f);
    picture("chapter9_last_hall");
}
