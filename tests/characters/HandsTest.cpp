// Picking, carrying, throwing and dropping with the hands, and the inventory that holds them.
#include "characters/CharacterTestSupport.h"

#include "callbacks/CallbackTable.h"
#include "sceneManager/EvilHands.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"

#include <cmath>

namespace {
constexpr float kBoxHalf = 10.0f;
// Just overlapping the character's right side, so the two touch from the first step.
constexpr float kBoxX = CharacterTest::kRadius + kBoxHalf - 1.0f;
} // namespace

class HandsTest : public CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        sounds.clear();
        startSounds();
        SoundManager::listenerPosition = [](float& x, float& y) { x = 0, y = 25; };
        addFloor();
        player = addPlayer(0);
        hands = giveHands(player);
    }

    SceneObject* addLoad(float mass, int physicsKind = 1)
    {
        return addBox(kBoxX, kFloorTop + kBoxHalf, kBoxHalf, kBoxHalf, mass, physicsKind);
    }

    // The button press as the controls deliver it.
    void pressPrimary()
    {
        hands->onPrimaryPress();
        player->flags |= Player::kPrimaryButton;
    }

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
        steps(25);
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
    steps(2);
    ASSERT_EQ(hands->heldObject, box);
    EXPECT_NE(hands->joint, nullptr);
    EXPECT_EQ(played("pick.wav"), 1);
    // The carried box travels with the walking character that aims ahead.
    player->flags |= Player::kRight;
    for (int i = 0; i < 60; ++i)
    {
        player->aimPoint = player->origin() + btVector3(100, 0, 0);
        steps(1);
    }
    EXPECT_GT(xOf(player), 30.0f);
    EXPECT_NEAR(xOf(box) - xOf(player), kBoxX, 8.0f);
    // Letting go drops it with a sound, and no new pick happens for 20 steps.
    player->flags &= ~(Player::kRight | Player::kPrimaryButton);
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
    const Case cases[] = {
        {2, 1, true}, {3, 1, true}, {4, 1, false}, {4, 2, true}, {0.005f, 1, false}, {0.005f, 2, false},
    };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        SceneObject* load = addLoad(c.mass, c.physicsKind);
        pressPrimary();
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
    for (Case c : {Case{2, 500}, Case{1, 500}, Case{0.5f, 250}})
    {
        TearDown();
        SetUp();
        SceneObject* box = addLoad(c.mass);
        ASSERT_NO_FATAL_FAILURE(carryAbove(box));
        player->flags |= Player::kSecondaryButton;
        steps(1);
        EXPECT_EQ(hands->heldObject, nullptr);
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
        player->aimPoint = player->origin() + btVector3(side * 300, 0, 0);
        player->flags |= Player::kSecondaryButton;
        steps(1);
        btVector3 v = velocityOf(box);
        EXPECT_NEAR(v.x() * 2, side * 500 * std::sin(0.7853982f), 40.0f) << side;
        EXPECT_NEAR(v.y() * 2, 500 * std::cos(0.7853982f), 40.0f) << side;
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
        if (std::string(script) == "REMOVEJOINT")
            box->removeAddition(chain);
        else
            physicsModule->removeScript(chain);
        steps(5);
        EXPECT_EQ(hands->heldObject, box) << script;
        EXPECT_EQ(physicsModule->joints.size(), 1u) << script;
    }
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
    delete eleventh;
    EXPECT_FALSE(owner.inventory->add(owner.inventory->items.front()));
    // Selecting puts the previous current item (none) where the new one was.
    EqItem* chosen = owner.inventory->items[3];
    chosen->select();
    EXPECT_EQ(owner.inventory->current, chosen);
    EXPECT_EQ(owner.inventory->items[3], nullptr);
    owner.inventory->items[5]->select();
    EXPECT_EQ(owner.inventory->items[5], chosen);
}
