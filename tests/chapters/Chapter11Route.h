#pragma once
#include "chapters/WalkThroughSupport.h"

#include "levels/LevelActions.h"
#include "graphicsModule/LightAdd.h"
#include "sceneManager/Hands.h"
#include "sceneManager/So_Addons/DamageAdd.h"

// Chapter 11 from its set-up to CH11END: the player's remark, the wheel carried onto the hanging
// cart's socket, the cart dropping into the spike pit as a step, the plate held for ten seconds,
// the trapdoor, the secret chamber on the lower track and the way out.
// The walk must watch CH11TALKI, CH11WAGA, SECRET11 and CH11END.
inline void playChapter11(WalkThroughTest& walk)
{
    SceneObject* cart = walk.named("WOZ");
    SceneObject* wheel = walk.named("KOLO");
    SceneObject* holder = walk.named("TRZYM");
    SceneObject* spikes = walk.named("KOLCE");
    SceneObject* trapdoor = walk.named("ZAPAD");
    SceneObject* lamp = walk.named("LAT");
    ASSERT_TRUE(cart && wheel && holder && spikes && trapdoor && lamp);
    EXPECT_EQ(jointCount(cart), 4) << "the cart waits on its front wheel and the holder's grips";
    EXPECT_EQ(jointCount(trapdoor), 2);
    EXPECT_EQ(spikes->getAddition(DamageAdd::kType), nullptr) << "the spikes are blunt until the cart drops";

    walk.putPlayerOn(walk.holdingWord("CH11TALKI"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH11TALKI") == 1; }, 3));
    walk.steps(2);
    const std::vector<std::string> said = WalkThroughTest::speechOf(walk.character());
    EXPECT_NE(std::find(said.begin(), said.end(), getText(266)), said.end());

    // The wheel is picked up beside it and carried up onto the hanging cart, to its socket.
    const btVector3 lying = WalkThroughTest::positionOf(wheel);
    walk.putPlayerAt(lying.x() - 26, 15.5f);
    walk.steps(2);
    Hands* hands = walk.character()->hands();
    ASSERT_NE(hands, nullptr);
    ASSERT_TRUE(hands->tryPick(true));
    EXPECT_EQ(hands->heldObject, wheel);
    SceneObject* socket = walk.holdingWord("CH11KOLO");
    ASSERT_NE(socket, nullptr);
    const btVector3 top = WalkThroughTest::positionOf(cart);
    walk.putPlayerAt(top.x() - 40, top.y() + 8 + 15.5f);
    const btVector3 at = WalkThroughTest::positionOf(socket);
    walk.putAt(wheel, at.x(), at.y());
    ASSERT_TRUE(walk.stepUntil([&] { return !carriesWord(socket, "CH11KOLO"); }, 5)) << "the wheel went on";
    EXPECT_EQ(hands->heldObject, nullptr) << "the player let go of the wheel";
    EXPECT_TRUE(walk.hasPlayed("switch.wav"));
    EXPECT_EQ(jointCount(cart), 5);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH11WAGA") == 1; }, 60));
    EXPECT_EQ(jointCount(holder), 0);
    auto* sharp = dynamic_cast<DamageAdd*>(spikes->getAddition(DamageAdd::kType));
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->damage, 1000);

    // The cart drops into the pit with the player on it and comes to rest across the spikes.
    walk.steps(240);
    const btVector3 fallen = WalkThroughTest::positionOf(cart);
    const btVector3 spikeTop = WalkThroughTest::positionOf(spikes);
    EXPECT_NEAR(fallen.x(), spikeTop.x(), 40.0f);
    EXPECT_LT(fallen.y(), -60.0f);
    EXPECT_GT(fallen.y(), spikeTop.y());
    const btVector3 axle = cart->physics->body->getWorldTransform() * btVector3(-60, -12, 0);
    EXPECT_LT(WalkThroughTest::positionOf(wheel).distance(axle), 3.0f) << "the wheel stays on its axle";
    EXPECT_EQ(walk.character()->statistics.health, 100);
    const btVector3 standing = WalkThroughTest::positionOf(walk.player());
    EXPECT_GT(standing.y(), fallen.y()) << "the player rode the cart down";

    // Up onto the far side, then ten seconds on the plate: LAT turns blue and the trapdoor drops.
    SceneObject* plate = walk.holdingWord("CH11PUSH");
    ASSERT_NE(plate, nullptr);
    walk.standOn(plate);
    walk.steps(300);
    EXPECT_NEAR(dynamic_cast<LightAdd*>(lamp->getAddition(LightAdd::kType))->properties.blue, 0.5f, 0.02f);
    ASSERT_TRUE(walk.stepUntil([&] { return jointCount(trapdoor) == 1; }, 320));
    walk.steps(2);
    EXPECT_TRUE(walk.hasPlayed("wocreak.wav"));
    walk.steps(120);
    EXPECT_LT(WalkThroughTest::positionOf(trapdoor).y(), -40.0f) << "the trapdoor swung open";

    // Down through the trapdoor onto the lower track, where the power ball lies dark.
    const btVector3 hole = WalkThroughTest::positionOf(trapdoor);
    walk.putPlayerAt(hole.x() + 40, 40);
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::positionOf(walk.player()).y() < -270; }, 200));
    SceneObject* ball = walk.holdingWord("CH11POWBALL");
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<LightAdd*>(ball->getAddition(LightAdd::kType))->properties.red, 0.5f);

    // The secret chamber through the low gap, with its mutterer.
    SceneObject* mutterer = walk.holdingWord("SECRET11TALK");
    ASSERT_NE(mutterer, nullptr);
    EXPECT_NE(mutterer->asPlayer(), nullptr);
    walk.putPlayerOn(walk.holdingWord("SECRET11"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET11") == 1; }, 3));

    walk.putPlayerOn(walk.holdingWord("CH11END"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH11END") == 1; }, 3));
}
