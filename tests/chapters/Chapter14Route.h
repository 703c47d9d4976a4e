#pragma once
#include "chapters/WalkThroughSupport.h"

#include "levels/LevelActions.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

// Chapter 14 from right after its set-up to its end: the remark, the secret passage, the first
// pack, the switch and the bar, the save, two more packs, the devices shut down one by one and
// the finale behind the closing door, until CH14END has run. Each trigger is found by the word its
// script holds and the player is put on it; every stage's effect is checked.

namespace chapter14 {
// The enemies that are not in the set, in the scene's order.
inline std::vector<EvilPlayer*> newEnemies(const std::set<SceneObject*>& known)
{
    std::vector<EvilPlayer*> found;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer && !known.count(object))
            found.push_back(static_cast<EvilPlayer*>(object));
    return found;
}

inline std::set<SceneObject*> allEnemies()
{
    const std::vector<EvilPlayer*> all = newEnemies({});
    return std::set<SceneObject*>(all.begin(), all.end());
}

// Onto the trigger of the word, a few steps, and whether its one-shot gate has shut.
inline bool touchWord(WalkThroughTest& walk, const std::string& word)
{
    SceneObject* trigger = walk.holdingWord(word);
    if (!trigger)
        return false;
    walk.putPlayerOn(trigger);
    walk.steps(3);
    const LockAdd* gate = firstLockOf(trigger);
    return gate && gate->latch;
}

// The trigger brings a pack of `count` at the marker, `spacing` apart, hunting at `speed`.
inline void expectPack(WalkThroughTest& walk, const std::string& word, const char* marker, size_t count, float spacing,
                       float speed)
{
    SCOPED_TRACE(word);
    SceneObject* at = walk.named(marker);
    ASSERT_NE(at, nullptr);
    const btVector3 origin = WalkThroughTest::positionOf(at);
    const std::set<SceneObject*> known = allEnemies();
    ASSERT_TRUE(touchWord(walk, word));
    const std::vector<EvilPlayer*> pack = newEnemies(known);
    ASSERT_EQ(pack.size(), count);
    // Packed this close, bodies of radius 10 shove one another aside at once.
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_LT(std::abs(WalkThroughTest::positionOf(pack[i]).x() - (origin.x() + spacing * i)), 30.0f) << i;
        EXPECT_EQ(pack[i]->statistics.speed, speed);
    }
}

inline void expectSaid(WalkThroughTest& walk, std::initializer_list<unsigned> texts)
{
    const std::vector<std::string> said = WalkThroughTest::speechOf(walk.character());
    for (unsigned n : texts)
        EXPECT_NE(std::find(said.begin(), said.end(), getText(n)), said.end()) << "text " << n;
}

// Touching the device shuts it down: it is found by name no more, only its emitter stays, silent.
inline void shutDevice(WalkThroughTest& walk, const std::string& name, const std::string& word)
{
    SCOPED_TRACE(name);
    SceneObject* device = walk.named(name);
    ASSERT_NE(device, nullptr);
    // Onto its top: the devices are 60 high.
    const btVector3 at = WalkThroughTest::positionOf(device);
    walk.putPlayerAt(at.x(), at.y() + 30 + 15.5f);
    walk.steps(3);
    EXPECT_EQ(findNamed(name), nullptr);
    ASSERT_EQ(device->additions.size(), 1u);
    auto* emitter = dynamic_cast<ParticleEmiter*>(device->additions[0]);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->properties.rate, 0);
    EXPECT_FALSE(carriesWord(device, word));
}
} // namespace chapter14

inline void playChapter14(WalkThroughTest& walk)
{
    using namespace chapter14;
    for (const char* name : {"STARTPOS", "POTDEST", "SPAWN1", "SS", "ENDSP1", "ENDSP", "BAR", "KOK1", "KOK2"})
        ASSERT_NE(walk.named(name), nullptr) << name;

    // The first remark, with its sting.
    ASSERT_TRUE(touchWord(walk, "CH14MUZ"));
    expectSaid(walk, {322, 323});
    EXPECT_TRUE(walk.hasPlayed("anxiety7.wav"));

    // West from the start, under the gatehouse wall and along the low tunnel to its dark end, on foot.
    SceneObject* secret = walk.holdingWord("SECRET14");
    ASSERT_NE(secret, nullptr);
    walk.character()->flags = Player::kLeft;
    const bool found = walk.stepUntil([&] { return firstLockOf(secret)->latch; }, 600);
    walk.character()->flags = 0;
    ASSERT_TRUE(found) << "the secret at the tunnel's end";

    // The first pack waits in the dark of the long hall.
    expectPack(walk, "CH14SPAWN2", "POTDEST", 6, 20, 200);

    // The switch on its pillar kills the bar.
    SceneObject* bar = walk.named("BAR");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->getAddition(DamageAdd::kType), nullptr);
    ASSERT_TRUE(touchWord(walk, "CH14DZK"));
    EXPECT_EQ(findNamed("BAR"), nullptr);
    EXPECT_TRUE(walk.hasPlayed("electroend.wav"));

    // Past it the game is saved, with no chapter script running; the yard's packs, the one behind silent.
    ASSERT_TRUE(touchWord(walk, "SAVEGAME"));
    // The save holds the world still through its flashes.
    ASSERT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 200));
    expectPack(walk, "CH14SPAWN", "SPAWN1", 6, 10, 200);
    expectPack(walk, "CH14SS", "SS", 4, 10, 250);

    // The machine hall: the first device, the remark on its silence, then the second device, which
    // brings the last pack, four of them heading for the two by the door.
    shutDevice(walk, "DZIW1", "CH14DZIW1");
    ASSERT_TRUE(touchWord(walk, "CH14DZIW"));
    expectSaid(walk, {324});
    const btVector3 door = WalkThroughTest::positionOf(walk.named("ENDSP"));
    const std::set<SceneObject*> known = allEnemies();
    shutDevice(walk, "DZIW2", "CH14DZIW2");
    const std::vector<EvilPlayer*> last = newEnemies(known);
    ASSERT_EQ(last.size(), 6u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(last[i]->waypoints.size() == 1 && last[i]->waypoints[0].distance(door) < 0.01f) << i;

    // Into the last room: the door's halves close behind, the lines are said in the fading light.
    SceneObject* upper = walk.named("KOK1");
    SceneObject* lower = walk.named("KOK2");
    ASSERT_TRUE(touchWord(walk, "CH14DZIW3"));
    EXPECT_EQ(jointCount(lower), 1);
    expectSaid(walk, {325, 326, 327, 328, 329, 330, 331});
    ASSERT_TRUE(walk.stepUntil(
        [&] { return WalkThroughTest::positionOf(lower).distance(WalkThroughTest::positionOf(upper)) < 3.0f; }, 300));
    ASSERT_TRUE(walk.stepUntil([] { return !inGame; }, 2300)) << "CH14END ends the chapter";
    EXPECT_FLOAT_EQ(walk.graphics->ambientTarget[0], 0);
}
