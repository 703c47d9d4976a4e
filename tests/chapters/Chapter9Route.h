#pragma once
#include "chapters/WalkThroughSupport.h"

#include "levels/LevelActions.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <cmath>

// Chapter 9 from its set-up to CH9END on the real map: the wheel lays KOLO down as a bridge, the
// shaft's water rises, the nine cells open the door, the secret off the stairs, the three bars
// and their balls, the second move of the water, the stream, the plug in its socket, the gate and
// the way out. Every save point is reached only after the moves before it have ended. The walk
// must watch SAVEGAME, SECRET9, CH9SPAWN and CH9END.

namespace chapter9Route {
inline bool scriptRunning(const WalkThroughTest& walk, const char* word)
{
    for (So_Addition* script : walk.physics->globalScripts)
        if (scriptHoldsWord(script, word))
            return true;
    return false;
}

// Saves drop the global scripts: a save may only come when none of the chapter's moves runs.
inline bool anyMoveRunning(const WalkThroughTest& walk)
{
    return scriptRunning(walk, "CH9WATERUPI") || scriptRunning(walk, "CH9WATERENDI") || scriptRunning(walk, "CH9DOOR");
}

inline void saveAt(WalkThroughTest& walk, const char* where, float x, float y)
{
    EXPECT_FALSE(anyMoveRunning(walk)) << "a move still runs at the save " << where;
    const int before = walk.timesFired("SAVEGAME");
    walk.putPlayerAt(x, y);
    walk.steps(2);
    EXPECT_EQ(walk.timesFired("SAVEGAME"), before + 1) << "no save at " << where;
    // The save's sequence holds the world still while it writes; the way goes on after it.
    EXPECT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 200));
    walk.steps(60);
}

inline float yawOf(const SceneObject* object)
{
    const btMatrix3x3& basis = object->physics->body->getWorldTransform().getBasis();
    return std::atan2(basis[1][0], basis[0][0]);
}

// The player, standing on the floor just left of the loose object, picks it up; whether it holds it.
inline bool pickUp(WalkThroughTest& walk, SceneObject* load, float floorTop)
{
    const btVector3 at = WalkThroughTest::positionOf(load);
    walk.putPlayerAt(at.x() - 23, floorTop + 15.5f);
    walk.steps(2);
    Hands* hands = walk.character()->hands();
    return hands && hands->tryPick(true) && hands->heldObject == load;
}

// The player walks to x on its own; whether it got there.
inline bool walkTo(WalkThroughTest& walk, float x, int most)
{
    const float y = WalkThroughTest::positionOf(walk.player()).y();
    return walk.stepUntil(
        [&] {
            walk.character()->walkTo(x, y);
            return std::fabs(WalkThroughTest::positionOf(walk.player()).x() - x) < 10;
        },
        most);
}

inline void turnTheWheel(WalkThroughTest& walk)
{
    SceneObject* helm = walk.holdingWord("CH9STER");
    SceneObject* kolo = walk.named("KOLO");
    ASSERT_TRUE(helm && kolo);
    EXPECT_NEAR(yawOf(kolo), 0, 1e-4);
    // Walked on, the wheel spins; at 3 radians a second KOLO turns 0.01 a step, a quarter turn
    // in 157 steps.
    ASSERT_TRUE(walk.stepUntil(
        [&] {
            helm->physics->body->setAngularVelocity(btVector3(0, 0, 3));
            return std::fabs(yawOf(kolo)) >= 1.5608f;
        },
        300));
    helm->physics->body->setAngularVelocity(btVector3(0, 0, 0));
    walk.steps(5);
    EXPECT_NEAR(std::fabs(yawOf(kolo)), 1.5708f, 0.011f);
    EXPECT_FLOAT_EQ(helm->physics->body->getAngularDamping(), 0.7f);
    // The plank bridges the chasm: the player walks over it.
    walk.putPlayerAt(560, 16);
    EXPECT_TRUE(walkTo(walk, 1100, 400)) << "the bridge does not carry the player over";
    walk.steps(30);
    EXPECT_NEAR(WalkThroughTest::positionOf(walk.player()).y(), 15.5f, 3)
        << WalkThroughTest::positionOf(walk.player()).x();
}

inline void riseTheShaft(WalkThroughTest& walk)
{
    SceneObject* shaft = walk.named("WATER2");
    SceneObject* level = walk.named("HEIGHT2");
    ASSERT_TRUE(shaft && level);
    const float start = WalkThroughTest::positionOf(shaft).y();
    const float rise = WalkThroughTest::positionOf(level).y() - start;
    walk.putPlayerAt(1500, -84);
    walk.steps(2);
    EXPECT_TRUE(walk.hasPlayed("bubbling.wav"));
    EXPECT_TRUE(scriptRunning(walk, "CH9WATERUPI"));
    // Out of the water while it rises, at the doorway it rises to.
    walk.putPlayerAt(1780, 226);
    ASSERT_TRUE(walk.stepUntil([&] { return !scriptRunning(walk, "CH9WATERUPI"); }, 700))
        << WalkThroughTest::positionOf(shaft).y() << " " << WalkThroughTest::positionOf(walk.named("WATER1")).y() << " "
        << WalkThroughTest::positionOf(walk.named("WATER3")).y();
    EXPECT_NEAR(WalkThroughTest::positionOf(shaft).y() - start, rise, 0.05f);
    for (const char* tank : {"WATER1", "WATER3"})
        EXPECT_NEAR(WalkThroughTest::positionOf(walk.named(tank)).y(),
                    WalkThroughTest::positionOf(walk.named("HEIGHT1")).y(), 0.05f)
            << tank;
}

inline void sortTheColours(WalkThroughTest& walk)
{
    const char* pairs[][2] = {{"C1", "B1"}, {"C2", "B2"}, {"C3", "G1"}, {"C4", "R1"}, {"C5", "R2"},
                              {"C6", "G2"}, {"C7", "B3"}, {"C8", "G3"}, {"C9", "R3"}};
    SceneObject* checker = walk.holdingWord("CH9CHECKCOLORS");
    SceneObject* door = walk.named("DOOR");
    SceneObject* end = walk.named("DOORDEST");
    SceneObject* cover = walk.named("OBSCUR");
    ASSERT_TRUE(checker && door && end && cover);
    // In the room, in the gap between R3 and G3, touching no block.
    walk.putPlayerAt(2186, 226);
    for (const auto& pair : pairs)
    {
        EXPECT_FALSE(walk.hasPlayed("kick1.wav")) << "solved before " << pair[0] << " was covered";
        const btVector3 cell = WalkThroughTest::positionOf(walk.named(pair[0]));
        walk.putAt(walk.named(pair[1]), cell.x(), cell.y() + 16.0f);
        walk.steps(3);
    }
    EXPECT_TRUE(walk.hasPlayed("kick1.wav"));
    EXPECT_FALSE(carriesWord(checker, "CH9CHECKCOLORS"));
    const btVector3 destination = WalkThroughTest::positionOf(end);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(door, destination.x(), destination.y()); }, 400));
    float r, g, b, a;
    cover->graphics->getColor(r, g, b, a);
    EXPECT_LE(a, 0.0f);
    // Through the doorway under the door.
    walk.putPlayerAt(2880, 226);
    EXPECT_TRUE(walkTo(walk, 2990, 300)) << "the doorway under the door is shut";
}

inline void findTheSecret(WalkThroughTest& walk)
{
    SceneObject* killer = walk.holdingWord("SECRET9KILLPLAYER");
    SceneObject* mutterer = walk.holdingWord("SECRET9TALK");
    ASSERT_TRUE(killer && mutterer);
    ASSERT_EQ(mutterer->kind, SceneObject::kKindEvilPlayer);
    EXPECT_EQ(static_cast<EvilPlayer*>(mutterer)->state, EvilPlayer::kInert);
    // Past the spine on the passage's floor to the nook before the one who mutters.
    walk.putPlayerAt(3560, 606);
    walk.steps(3);
    EXPECT_EQ(walk.timesFired("SECRET9"), 1);
    walk.putPlayerAt(2990, 636);
}

// Each ball carried or dropped onto its bar switches it off; then the bars are safe to walk on.
inline void disarmTheBars(WalkThroughTest& walk)
{
    struct Bar
    {
        const char* word;
        const char* ball;
        float x;
    } bars[] = {
        {"CH9REDBAR", "REDBALL", 2685}, {"CH9GREENBAR", "GREENBALL", 2345}, {"CH9YELLOWBAR", "YELLOWBALL", 2005}};
    for (const Bar& bar : bars)
    {
        SceneObject* owner = walk.holdingWord(bar.word);
        SceneObject* ball = walk.named(bar.ball);
        ASSERT_TRUE(owner && ball);
        EXPECT_NE(owner->getAddition(DamageAdd::kType), nullptr);
        if (bar.ball == bars[0].ball)
        {
            ASSERT_TRUE(pickUp(walk, ball, 620));
            walk.putAt(walk.player(), 2870, 636);
            walk.putAt(ball, 2842, 641);
        }
        else
            walk.putAt(ball, bar.x, 641);
        ASSERT_TRUE(walk.stepUntil([&] { return !SceneManager::getInstance()->hasObject(ball); }, 60)) << bar.ball;
        EXPECT_EQ(walk.character()->hands()->heldObject, nullptr);
        EXPECT_EQ(owner->getAddition(DamageAdd::kType), nullptr);
        EXPECT_EQ(owner->getAddition(SoundSourceAdd::kType), nullptr);
        EXPECT_FALSE(carriesWord(owner, bar.word));
    }
    for (const Bar& bar : bars)
    {
        walk.putPlayerAt(bar.x, 646);
        walk.steps(20);
        ASSERT_NE(walk.player(), nullptr) << "a switched-off bar still kills";
    }
}

inline void floodTheShaft(WalkThroughTest& walk)
{
    SceneObject* shaft = walk.named("WATER2");
    SceneObject* level = walk.named("HEIGHT5");
    SceneObject* blocker = walk.named("ODTRYSK");
    SceneObject* spout = walk.named("TRYSK");
    ASSERT_TRUE(shaft && level && blocker && spout && walk.named("NIE"));
    auto* spray = static_cast<ParticleEmiter*>(spout->getAddition(ParticleEmiter::kType));
    ASSERT_NE(spray, nullptr);
    const float start = WalkThroughTest::positionOf(shaft).y();
    const float rise = WalkThroughTest::positionOf(level).y() - WalkThroughTest::positionOf(walk.named("HEIGHT2")).y();
    walk.putPlayerAt(1780, 636);
    walk.steps(1);
    EXPECT_EQ(SceneManager::getInstance()->getObject("NIE"), nullptr);
    EXPECT_TRUE(walk.near(blocker, -6000, -6000)) << "the stopper is gone in the valve's step";
    EXPECT_FLOAT_EQ(spray->properties.rate, 1);
    ASSERT_TRUE(walk.stepUntil([&] { return !scriptRunning(walk, "CH9WATERENDI"); }, 1000));
    EXPECT_NEAR(WalkThroughTest::positionOf(shaft).y() - start, rise, 0.05f);
    EXPECT_FLOAT_EQ(spray->properties.rate, 0);
    // Swum across, out onto the left balcony.
    walk.putPlayerAt(1260, 636);
    walk.steps(5);
}

inline void plugIn(WalkThroughTest& walk)
{
    SceneObject* stream = walk.named("STREAM");
    SceneObject* plug = walk.holdingWord("CH9LACZ");
    SceneObject* socket = walk.named("LACZ");
    SceneObject* gate = walk.named("GATE");
    ASSERT_TRUE(stream && plug && socket && gate);
    walk.putPlayerAt(1160, 636);
    walk.steps(2);
    auto* push = static_cast<ForcefieldAdd*>(stream->getAddition(ForcefieldAdd::kType));
    ASSERT_NE(push, nullptr) << "the stream is on past the second move";
    EXPECT_FLOAT_EQ(push->strength, 0.1f);
    EXPECT_EQ(jointCount(plug), 1) << "the plug hangs on its cable";
    ASSERT_TRUE(pickUp(walk, plug, 620));
    EXPECT_EQ(jointCount(plug), 2);
    walk.steps(10);
    EXPECT_EQ(jointCount(plug), 2) << "held, it joins nothing";
    walk.character()->releaseHeld(true);
    walk.putPlayerAt(700, 636);
    const size_t enemies = WalkThroughTest::enemyCount();
    walk.steps(2);
    EXPECT_EQ(walk.timesFired("CH9SPAWN"), 1);
    EXPECT_EQ(WalkThroughTest::enemyCount(), enemies + 1) << "one waits in the dark behind the gate";
    const btVector3 hole = WalkThroughTest::positionOf(socket);
    // Dragged over the floor, the plug tumbles: turned a quarter, its cable still lets it down.
    plug->physics->body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));
    walk.putAt(plug, hole.x(), hole.y() + 40);
    ASSERT_TRUE(walk.stepUntil([&] { return jointCount(plug) == 2; }, 60)) << "dropped on LACZ it joins";
    EXPECT_TRUE(walk.hasPlayed("switch.wav"));
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::positionOf(gate).y() < 560; }, 200)) << "the gate falls";
    walk.steps(60);
    EXPECT_NEAR(WalkThroughTest::positionOf(plug).distance(hole + btVector3(0, 30, 0)), 0, 3);
}
} // namespace chapter9Route

inline void playChapter9(WalkThroughTest& walk)
{
    using namespace chapter9Route;
    for (const char* name : {"KOLO",      "WATER1",     "WATER2", "WATER3", "HEIGHT1", "HEIGHT2", "HEIGHT4",  "HEIGHT5",
                             "TRYSK",     "ODTRYSK",    "NIE",    "STREAM", "OBSCUR",  "DOOR",    "DOORDEST", "REDBALL",
                             "GREENBALL", "YELLOWBALL", "LACZ",   "C1",     "R1",      "G1",      "B1"})
        EXPECT_NE(walk.named(name), nullptr) << name;
    // Each stage starts where the one before left the player; a stage that cannot go on ends the walk.
    void (*const stages[])(WalkThroughTest&) = {
        turnTheWheel,
        riseTheShaft,
        [](WalkThroughTest& w) { saveAt(w, "the colour room", 2200, 226); },
        sortTheColours,
        [](WalkThroughTest& w) { saveAt(w, "the landing", 2990, 636); },
        findTheSecret,
        disarmTheBars,
        floodTheShaft,
        [](WalkThroughTest& w) { saveAt(w, "the last hall", 980, 636); },
        plugIn,
    };
    for (auto stage : stages)
    {
        stage(walk);
        if (testing::Test::HasFatalFailure())
            return;
    }
    walk.putPlayerAt(330, 636);
    walk.steps(3);
    EXPECT_EQ(walk.timesFired("CH9END"), 1);
}
