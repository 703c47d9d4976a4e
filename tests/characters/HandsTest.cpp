// Picking, carrying, throwing and dropping with the hands, and the inventory that holds them.
#include "characters/CharacterTestSupport.h"

#include "callbacks/CallbackTable.h"
#include "sceneManager/EvilHands.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kBoxHalf = 10.0f;
// Just overlapping the character's right side, so the two touch from the first step.
constexpr float kBoxX = CharacterTest::kRadius + kBoxHalf - 1.0f;
} // namespace

// Each test starts from a fresh world with a floor, a player at x = 0 and hands given to it. Tests
// that loop over cases call TearDown and SetUp themselves, which replaces `player` and `hands`, so
// pointers taken in one round must not be used in the next.
class HandsTest : public CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // SetUp can run several times within one test, so the record is emptied here to let each
        // round count its sounds from zero.
        sounds.clear();
        startSounds();
        // A fixed listener keeps the sound code from depending on where the character has moved.
        SoundManager::listenerPosition = [](float& x, float& y) { x = 0, y = 25; };
        addFloor();
        player = addPlayer(0);
        hands = giveHands(player);
    }

    // The box is placed with its centre half a side above the floor, so it rests there at once and
    // needs no time to fall into reach.
    SceneObject* addLoad(float mass, int physicsKind = 1)
    {
        return addBox(kBoxX, kFloorTop + kBoxHalf, kBoxHalf, kBoxHalf, mass, physicsKind);
    }

    // The button press as the controls deliver it.
    void pressPrimary()
    {
        // A press has two halves: the call tells the hands about the moment, the flag tells later
        // steps that the button is still down. A release has to undo both, by clearing the flag
        // and calling onPrimaryRelease.
        hands->onPrimaryPress();
        player->flags |= Player::kPrimaryButton;
    }

    // Counts only Play events with exactly this name; other kinds of sound event are ignored.
    int played(const std::string& name) const
    {
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const SoundEvent& e) {
            return e.kind == SoundEvent::Play && e.name == name;
        }));
    }

    // Picks the load once the cooldown allows and swings it straight above the character.
    void carryAbove(SceneObject* load)
    {
        pressPrimary();
        // 25 steps outlast the pick cooldown: after 19 steps nothing is held yet, after 21 the
        // load is.
        steps(25);
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(hands->heldObject, load);
        player->aimPoint = player->origin() + btVector3(0, 200, 0);
        steps(90);
        ASSERT_NEAR(xOf(load), xOf(player), 3.0f);
        ASSERT_GT(yOf(load), yOf(player) + 20.0f);
    }

    Player* player = nullptr;
    Hands* hands = nullptr;
};

TEST_F(HandsTest, APickWaitsForTheCooldownThenCarriesTheBody)
{
    SceneObject* box = addLoad(2);
    pressPrimary();
    steps(19);
    EXPECT_EQ(hands->heldObject, nullptr);
    EXPECT_EQ(played("pick.wav"), 0);
    // The pick falls on the 20th or 21st step after the press; together with the check after 19
    // steps this pins the cooldown from both sides.
    steps(2);
    ASSERT_EQ(hands->heldObject, box);
    EXPECT_NE(hands->joint, nullptr);
    EXPECT_EQ(played("pick.wav"), 1);
    // The carried box travels with the walking character that aims ahead.
    player->flags |= Player::kRight;
    for (int i = 0; i < 60; ++i)
    {
        // The aim is a point in the world, not a direction, so it is renewed before each step; a
        // fixed point would be overtaken by the walking character and turn the load around.
        player->aimPoint = player->origin() + btVector3(100, 0, 0);
        steps(1);
    }
    EXPECT_GT(xOf(player), 30.0f);
    EXPECT_NEAR(xOf(box) - xOf(player), kBoxX, 8.0f);
    // Letting go drops it with a sound, and no new pick happens for 20 steps.
    player->flags &= ~(Player::kRight | Player::kPrimaryButton);
    // The hands let go inside this call: the object, the joint and the sound are checked before
    // another step runs.
    hands->onPrimaryRelease();
    EXPECT_EQ(hands->heldObject, nullptr);
    EXPECT_EQ(hands->joint, nullptr);
    EXPECT_EQ(played("put.wav"), 1);
    pressPrimary();
    steps(19);
    EXPECT_EQ(hands->heldObject, nullptr);
}

TEST_F(HandsTest, WhatCanBePickedDependsOnMassAndPhysicsKind)
{
    struct Case
    {
        float mass;
        int physicsKind;
        bool picked;
    };
    // For kind 1 the upper limit lies between 3, which is picked, and 4, which is not; kind 2
    // still takes 4. A mass of 0.005 is refused for both kinds, so there is a lower limit too.
    const Case cases[] = {
        {2, 1, true}, {3, 1, true}, {4, 1, false}, {4, 2, true}, {0.005f, 1, false}, {0.005f, 2, false},
    };
    for (const Case& c : cases)
    {
        // The framework has already run SetUp before the test body, so each round first tears down
        // the world before it; the last world is left to the framework's own TearDown.
        TearDown();
        SetUp();
        SceneObject* load = addLoad(c.mass, c.physicsKind);
        pressPrimary();
        // About twice the cooldown, so a load still not held was refused and not merely waited
        // for.
        steps(40);
        EXPECT_EQ(hands->heldObject == load, c.picked) << "mass " << c.mass << " kind " << c.physicsKind;
    }
}

TEST_F(HandsTest, AnUpwardThrowGivesFiveHundredScaledBelowMassOne)
{
    struct Case
    {
        float mass;
        float impulse;
    };
    // The impulse is 500 from mass 1 upward and 500 times the mass below it. Mass 2 thus leaves at
    // 250 units a second, mass 1 at 500, and mass 0.5 at 250 / 0.5 = 500 as well, so light loads
    // fly no faster than that.
    for (Case c : {Case{2, 500}, Case{1, 500}, Case{0.5f, 250}})
    {
        TearDown();
        SetUp();
        SceneObject* box = addLoad(c.mass);
        ASSERT_NO_FATAL_FAILURE(carryAbove(box));
        player->flags |= Player::kSecondaryButton;
        steps(1);
        EXPECT_EQ(hands->heldObject, nullptr);
        // Speed times mass gives the impulse back. The tolerance is a tenth of it, so 50 for an
        // impulse of 500 and 25 for one of 250.
        EXPECT_NEAR(velocityOf(box).y() * c.mass, c.impulse, 0.1f * c.impulse) << "mass " << c.mass;
        EXPECT_NEAR(velocityOf(box).x(), 0.0f, 20.0f);
        // One throw per press: the flag is taken back.
        EXPECT_FALSE(player->flags & Player::kSecondaryButton);
        EXPECT_EQ(played("put.wav"), 1);
    }
}

TEST_F(HandsTest, AThrowAimedFarFromTheBodyGoesFortyFiveDegreesOff)
{
    for (float side : {1.0f, -1.0f})
    {
        TearDown();
        SetUp();
        SceneObject* box = addLoad(2);
        ASSERT_NO_FATAL_FAILURE(carryAbove(box));
        // The aim jumps to the side in the same step as the throw, so the load is still overhead,
        // a right angle away from the aim, when it is let go.
        player->aimPoint = player->origin() + btVector3(side * 300, 0, 0);
        player->flags |= Player::kSecondaryButton;
        steps(1);
        btVector3 v = velocityOf(box);
        // The 500 splits evenly at 45 degrees: 500 * sin(0.785) is about 354 on each axis, or a
        // speed of about 177 for mass 2. The sign of `side` decides only the horizontal part.
        EXPECT_NEAR(v.x() * 2, side * 500 * std::sin(0.7853982f), 40.0f) << side;
        EXPECT_NEAR(v.y() * 2, 500 * std::cos(0.7853982f), 40.0f) << side;
    }
}

TEST_F(HandsTest, TheAimTurnsTheLoadOnlyWithinTheRangeItsPickAllows)
{
    // Aim angles from straight up, positive to the left: the range reaches a quarter turn toward
    // the far side and as far as the pick angle toward the side the load was picked from.
    constexpr float kQuarter = 0.7853982f;
    constexpr float kPi = 3.1415927f;
    const float aims[] = {0, 0.5f, -0.5f, 1.0471976f, -1.0471976f, kPi / 2, -kPi / 2, 2.2f, -2.2f, 3.0f, -3.0f};
    for (float side : {1.0f, -1.0f})
    {
        SCOPED_TRACE(side > 0 ? "picked on the right" : "picked on the left");
        TearDown();
        SetUp();
        SceneObject* load = addBox(side * kBoxX, kFloorTop + kBoxHalf, kBoxHalf, kBoxHalf, 2);
        pressPrimary();
        steps(25);
        ASSERT_EQ(hands->heldObject, load);
        const float q = hands->pickAngle;
        // The pick angle is positive for a load on the right, while an aim to the right is
        // negative; that is why q changes sign when the range is built from it.
        ASSERT_GT(q * side, 1.0f) << "picked from beside the character";
        // With q = 1.3, picked on the right, the range is -1.3 to 0.785; with q = -1.3 it is
        // -0.785 to 1.3. The 0.785 is 45 degrees.
        const float low = q < 0 ? -kQuarter : -std::max(q, kQuarter);
        const float high = q < 0 ? std::max(-q, kQuarter) : kQuarter;
        int clamped = 0;
        for (float aim : aims)
        {
            // Angle 0 gives a point 200 units straight up; 0.5 gives x = -96, to the left.
            player->aimPoint = player->origin() + 200 * btVector3(-std::sin(aim), std::cos(aim), 0);
            // Calling update directly sets the joint without stepping the world, so the limits are
            // read before either body moves.
            hands->update();
            const float allowed = std::clamp(aim, low, high);
            // Counts the aims that were really cut back, so the test cannot pass on aims that all
            // lie inside the range. With q = 1.3 it is seven of the eleven.
            clamped += allowed != aim;
            const float want = btNormalizeAngle(hands->baseAngle + allowed);
            // Both limits must equal the wanted angle, which locks the joint there. The difference
            // is normalized because angles a full turn apart mean the same position.
            EXPECT_NEAR(btNormalizeAngle(hands->joint->getLowerLimit() - want), 0, 1e-4f) << "aim " << aim;
            EXPECT_NEAR(btNormalizeAngle(hands->joint->getUpperLimit() - want), 0, 1e-4f) << "aim " << aim;
        }
        EXPECT_GE(clamped, 4) << "aims beyond the range on both sides";
    }
}

TEST_F(HandsTest, AJointRemovedByAScriptEmptiesTheHandsAndTheNextPickWorks)
{
    installCallbackTable();
    for (const char* script : {"REMOVEJOINTAT box", "REMOVEJOINT"})
    {
        TearDown();
        SetUp();
        SceneObject* box = addLoad(2);
        // REMOVEJOINTAT finds its object by this name. REMOVEJOINT carries no name and is attached
        // to the box itself further down.
        box->addAddition(new ObjectNameAdd("box"));
        pressPrimary();
        steps(25);
        ASSERT_EQ(hands->heldObject, box);
        So_Addition* chain = parseScript(script);
        if (std::string(script) == "REMOVEJOINT")
            box->addAddition(chain);
        else
            physicsModule->addScript(chain);
        steps(1);
        EXPECT_EQ(hands->joint, nullptr) << script;
        EXPECT_EQ(hands->heldObject, nullptr) << script;
        EXPECT_TRUE(physicsModule->joints.empty()) << script;
        // The script has to go before the next steps, or it could take away the joint of the new
        // pick as well.
        if (std::string(script) == "REMOVEJOINT")
            box->removeAddition(chain);
        else
            physicsModule->removeScript(chain);
        steps(5);
        // The primary flag was never cleared, so the hands pick again without a new press, and
        // within 5 steps instead of the usual cooldown.
        EXPECT_EQ(hands->heldObject, box) << script;
        EXPECT_EQ(physicsModule->joints.size(), 1u) << script;
    }
    // The hook is static and would otherwise outlast this test.
    SceneManager::registerCallbacks = nullptr;
}

TEST_F(HandsTest, RemovingTheCarriedObjectEmptiesTheHands)
{
    SceneObject* box = addLoad(2);
    pressPrimary();
    steps(25);
    ASSERT_EQ(hands->heldObject, box);
    SceneManager::getInstance()->removeObject(box);
    EXPECT_EQ(hands->heldObject, nullptr);
    EXPECT_EQ(hands->joint, nullptr);
    // The button is still held, so these steps run the hands' update after the object has gone.
    steps(10);
    float angle = 0;
    EXPECT_FALSE(hands->carryAngle(angle));
}

TEST_F(HandsTest, AnInventoryHoldsTenItemsAndEachOnce)
{
    Player owner(nullptr, nullptr, SceneObject::kKindPlayer);
    for (int i = 0; i < Player::kInventoryCapacity; ++i)
        EXPECT_TRUE(owner.inventory->add(i % 2 ? static_cast<EqItem*>(new Hands()) : new EvilHands()));
    auto* eleventh = new Hands();
    EXPECT_FALSE(owner.inventory->add(eleventh));
    // A refused item stays with the caller, who has to delete it.
    delete eleventh;
    EXPECT_FALSE(owner.inventory->add(owner.inventory->items.front()));
    // Selecting puts the previous current item (none) where the new one was.
    EqItem* chosen = owner.inventory->items[3];
    chosen->select();
    EXPECT_EQ(owner.inventory->current, chosen);
    EXPECT_EQ(owner.inventory->items[3], nullptr);
    // Selecting swaps, so the former current item lands in slot 5 while slot 3 stays null. Code
    // that walks `items` has to expect null entries.
    owner.inventory->items[5]->select();
    EXPECT_EQ(owner.inventory->items[5], chosen);
}

TEST_F(HandsTest, WhatTheCharacterStandsOnIsNotPicked)
{
    // The player stands on a light box instead of the floor.
    SceneObject* stand = addBox(200, kFloorTop + kBoxHalf, kBoxHalf * 3, kBoxHalf, 2);
    // move takes an offset, not a position: it brings the player to x = 200 and just over the box,
    // to settle on it.
    player->move(200 - xOf(player), 2 * kBoxHalf + 1);
    steps(30);
    ASSERT_EQ(player->groundObject, stand);
    pressPrimary();
    steps(30);
    EXPECT_EQ(hands->heldObject, nullptr);
}

TEST_F(HandsTest, AJumpInMidAirPushesOffAFloatingLoadOnly)
{
    struct Case
    {
        int physicsKind;
        bool pushesOff;
    };
    for (Case c : {Case{2, true}, Case{1, false}})
    {
        TearDown();
        SetUp();
        SceneObject* load = addLoad(2, c.physicsKind);
        pressPrimary();
        steps(25);
        ASSERT_EQ(hands->heldObject, load);
        // Carried up into the air, far from any ground.
        player->move(0, 400);
        // The load is shifted by the same offset as the player, so the joint between them is not
        // stretched.
        load->move(0, 400);
        // Long enough for the remembered ground to lapse; otherwise the jump could be an ordinary
        // late one from the floor.
        steps(25);
        ASSERT_EQ(player->rememberedGround, nullptr);
        sounds.clear();
        // Both are falling by now, so the push shows in the change of velocity, not in its value.
        const float playerBefore = velocityOf(player).y();
        player->flags |= Player::kUp;
        steps(1);
        EXPECT_EQ(hands->heldObject == nullptr, c.pushesOff) << c.physicsKind;
        if (c.pushesOff)
        {
            // The character gets the jump strength, the load half of it the other way.
            EXPECT_GT(velocityOf(player).y() - playerBefore, 140.0f);
            EXPECT_EQ(hands->joint, nullptr);
            EXPECT_TRUE(hands->pickRequested);
            EXPECT_EQ(played("put.wav"), 1);
            // The step counter has already moved on when the step returns, so the jump's tick is
            // one less.
            EXPECT_EQ(player->lastJumpTick, physicsModule->stepCount - 1);
        }
    }
}

namespace {
// An enemy as the hands see it: the enemy logic's answers are scripted and its calls counted.
class ScriptedEnemy : public Player
{
public:
    // The enemies share one list of calls, so the order between different enemies can be checked
    // too.
    ScriptedEnemy(std::vector<std::string>& calls, const std::string& name)
        : Player(PhysicsObject::makeCircleBody(0, 0, 10, 0, 1, 1), nullptr, kKindEvilPlayer), calls(calls), name(name)
    {
        kind = kKindEvilPlayer;
    }
    void groan() override { calls.push_back(name + " groans"); }
    void searchTarget() override { calls.push_back(name + " searches"); }
    void eyesOn() override
    {
        lit = true;
        calls.push_back(name + " eyes on");
    }
    void eyesOff() override
    {
        lit = false;
        calls.push_back(name + " eyes off");
    }
    bool eyesLit() const override { return lit; }
    bool hasTarget() const override { return target; }
    bool isInert() const override { return inert; }
    void followAlert(const btVector3& point) override
    {
        calls.push_back(name + " follows to " + std::to_string(static_cast<int>(point.x())));
    }
    const std::vector<SceneObject*>& nearbyObjects() const override { return nearby; }

    std::vector<std::string>& calls;
    std::string name;
    bool lit = false;
    bool target = false;
    bool inert = false;
    std::vector<SceneObject*> nearby;
};
} // namespace

TEST_F(HandsTest, EnemyHandsCallTheEnemiesAroundAndLightTheEyes)
{
    std::vector<std::string> calls;
    auto* self = new ScriptedEnemy(calls, "self");
    auto* free = new ScriptedEnemy(calls, "free");
    auto* busy = new ScriptedEnemy(calls, "busy");
    auto* inert = new ScriptedEnemy(calls, "inert");
    busy->target = true;
    inert->inert = true;
    SceneManager* scene = SceneManager::getInstance();
    for (ScriptedEnemy* enemy : {self, free, busy, inert})
        scene->addObject(enemy);
    // The list holds the caller itself and the player as well, to show that neither is called as a
    // neighbour.
    self->nearby = {self, player, busy, free, inert};
    self->aimPoint = btVector3(77, 0, 0);
    auto* evil = new EvilHands();
    self->inventory->add(evil);
    evil->select();

    evil->onPrimaryPress();
    // Neighbours are handled in list order. One with a target lights up and groans, a free one is
    // sent to the caller's aim at x = 77, an inert one only lights up. The caller's own eyes come
    // last.
    EXPECT_EQ(calls, (std::vector<std::string>{"self groans", "self searches", "busy eyes on", "busy groans",
                                               "free follows to 77", "free eyes on", "inert eyes on", "self eyes on"}));
    calls.clear();
    evil->onSecondaryRelease();
    // The eyes are already off, so the second release adds no call.
    evil->onSecondaryRelease();
    EXPECT_EQ(calls, (std::vector<std::string>{"self eyes off"}));
    calls.clear();
    evil->onSecondaryPress();
    EXPECT_EQ(calls, (std::vector<std::string>{"self eyes on"}));

    // In hands of a character that is no enemy, they do nothing.
    calls.clear();
    auto* held = new EvilHands();
    player->inventory->add(held);
    held->select();
    held->onPrimaryPress();
    held->onSecondaryPress();
    EXPECT_TRUE(calls.empty());
}

TEST_F(HandsTest, ReleasingByTheCharacterIsSilentWhenAsked)
{
    for (bool silent : {true, false})
    {
        TearDown();
        SetUp();
        addLoad(2);
        pressPrimary();
        steps(25);
        ASSERT_NE(hands->heldObject, nullptr);
        player->releaseHeld(silent);
        EXPECT_EQ(hands->heldObject, nullptr);
        EXPECT_TRUE(physicsModule->joints.empty());
        EXPECT_EQ(played("put.wav"), silent ? 0 : 1);
        // Nothing held: a second release changes nothing.
        player->releaseHeld(false);
        EXPECT_EQ(played("put.wav"), silent ? 0 : 1);
    }
}
