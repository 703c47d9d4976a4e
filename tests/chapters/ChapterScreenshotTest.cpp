#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"
#include "graphicsModule/LightAdd.h"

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

// Dark by design, the player an enemy: the start, the gate hall and the corridor of lamps.
TEST_F(ChapterScreenshotTest, ChapterTenAtItsStartTheGatesAndTheLamps)
{
    start(10, registerChapter10Callbacks);
    picture("chapter10_start");
    const btVector3 plate = positionOf(named("SWITCH"));
    putPlayerAt(plate.x() + 60, plate.y() + 10.5f);
    picture("chapter10_gates");
    // From the refuge between the first two lamps, while they are lit.
    SceneObject* lamp = holdingWord("CH10FLICK");
    auto* light = static_cast<LightAdd*>(lamp->getAddition(LightAdd::kType));
    putPlayerAt(positionOf(lamp).x() + 150, 410.5f);
    ASSERT_TRUE(stepUntil([&] { return light->on == 0; }, 300));
    ASSERT_TRUE(stepUntil([&] { return light->on == 1; }, 300));
    picture("chapter10_lamps");
    const btVector3 eli = positionOf(named("ELI"));
    putPlayerAt(eli.x() - 200, 110.5f);
    picture("chapter10_eli");
}

// The hall with its lifts, the ship in its hangar, the burning floor and the arena.
TEST_F(ChapterScreenshotTest, ChapterThirteenAtTheMachineTheShipTheBurningFloorAndTheArena)
{
    start(13, registerChapter13Callbacks);
    picture("chapter13_start");
    const btVector3 lift = positionOf(holdingWord("CH13R3"));
    putPlayerAt(lift.x(), lift.y() + 30);
    picture("chapter13_lifts");
    const btVector3 ship = positionOf(named("STATEK"));
    putPlayerAt(ship.x() - 60, ship.y() + 28);
    picture("chapter13_ship");
    const btVector3 burning = positionOf(holdingWord("CH13BAJO"));
    putPlayerAt(burning.x() - 260, burning.y() + 40);
    picture("chapter13_burning");
    const btVector3 arena = positionOf(named("B1"));
    putPlayerAt(arena.x(), arena.y());
    picture("chapter13_arena");
}

// The start, the dark passage, the bar, the devices and the shut door.
TEST_F(ChapterScreenshotTest, ChapterFourteenAtItsStartTheBarTheDevicesAndTheDoor)
{
    start(14, registerChapter14Callbacks);
    picture("chapter14_start");
    putPlayerAt(-560, 15.5f);
    picture("chapter14_passage");
    const btVector3 bar = positionOf(named("BAR"));
    putPlayerAt(bar.x() - 200, 15.5f);
    picture("chapter14_bar");
    const btVector3 device = positionOf(named("DZIW1"));
    putPlayerAt(device.x() - 260, 15.5f);
    picture("chapter14_devices");
    // The door once it has shut, from inside the last room.
    putPlayerOn(holdingWord("CH14DZIW3"));
    steps(200);
    putPlayerAt(positionOf(named("KOK1")).x() + 150, 15.5f);
    picture("chapter14_door");
}

// The check hall after a check that passed: the green markers, the old man on his ledge, the title
// above the way and the open gate.
TEST_F(ChapterScreenshotTest, ChapterFifteenAtItsStartAndAfterTheCheck)
{
    setModifier("SECRETS", "011111111111111");
    start(15, registerChapter15Callbacks);
    picture("chapter15_start");
    putPlayerOn(holdingWord("CH15CHECKSECRET"));
    ASSERT_TRUE(stepUntil([] { return levelState[0] == 15; }, 15 * 59 + 5));
    steps(300);
    putPlayerAt(3110, -184.5f);
    // The camera eases over from the hall's centre first.
    for (int i = 0; i < 60; ++i)
    {
        steps(2);
        graphics->update();
    }
    picture("chapter15_after_check");
}

// Past the title, the tipping shelf, the shield and THING's quiet room.
TEST_F(ChapterScreenshotTest, ChapterEightAtItsStartTheGadgetsTheShieldAndTheQuietRoom)
{
    start(8, registerChapter8Callbacks);
    // Past the title, which would cover the player.
    steps(300);
    picture("chapter8_start");
    putPlayerAt(3300, 15.5f);
    picture("chapter8_shelf");
    putPlayerAt(2450, 15.5f);
    picture("chapter8_shield");
    putPlayerAt(-850, 15.5f);
    picture("chapter8_quiet_room");
}

// The start, the hanging cart, the plate under its lamp and the lower track.
TEST_F(ChapterScreenshotTest, ChapterElevenAtItsStartTheCartThePlateAndTheLowerTrack)
{
    start(11, registerChapter11Callbacks);
    picture("chapter11_start");
    const btVector3 cart = positionOf(named("WOZ"));
    putPlayerAt(cart.x() - 260, 15.5f);
    picture("chapter11_cart");
    const btVector3 lamp = positionOf(named("LAT"));
    putPlayerAt(lamp.x() - 40, 15.5f);
    picture("chapter11_plate");
    putPlayerAt(1700, -284.5f);
    picture("chapter11_track");
}

TEST_F(ChapterScreenshotTest, ChapterTwelveAtItsStartTheLidTheArenaAndTheAltar)
{
    start(12, registerChapter12Callbacks);
    picture("chapter12_start");
    const btVector3 holder = positionOf(holdingWord("CH12PRET"));
    putPlayerAt(holder.x() - 200, 15.5f);
    picture("chapter12_lid");
    const btVector3 flash = positionOf(named("FLASH"));
    putPlayerAt(flash.x() - 100, -384.5f);
    picture("chapter12_arena");
    const btVector3 altar = positionOf(holdingWord("CH12ALTAR"));
    putPlayerAt(altar.x() - 80, -64.5f);
    picture("chapter12_altar");
}

// The wheel at the start, the shaft, the colour cells, the bars and the last hall.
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
