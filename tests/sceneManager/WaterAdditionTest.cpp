/*
 * Drives pools of water through world steps and checks what they do to bodies, sounds and
 * surfaces. Most tests place a floater without gravity, so a change of speed comes from the water,
 * and then read three things: the pool's tracked list, the body's waterCounter and the splashes a
 * RecordingSurface collected. Contact is noticed a step after a body has moved and a push is felt
 * a step after it is given, so step counts here are part of what is tested. The later tests use
 * the real WaterGraphics, loaded from text or from a map.
 */
#include "sceneManager/RichScene.h"
#include "sceneManager/SceneTestSupport.h"

#include "graphicsModule/RecordCheck.h"
#include "graphicsModule/StaticWaterGraphics.h"
#include "graphicsModule/WaterGraphics.h"
#include "sceneManager/Player.h"
#include "sceneManager/TestPlayer.h"
#include "sceneManager/So_Addons/WaterAddition.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {
// A moving surface that only records what the water asks of it.
class RecordingSurface : public StaticWaterGraphics
{
public:
    // The arguments of one splash call; x is measured from the pool's body, not from the world's
    // origin.
    struct Splash
    {
        float x, width, strength;
    };

    RecordingSurface(float left, float bottom, float right, float surface)
        : StaticWaterGraphics(left, bottom, right, surface, -1, 0.5f, 1, kTextureFitBounds, 0.2f, 0.3f, 0.8f, 0.7f)
    {
        // The base class is still water, so the type is overwritten to have this surface treated
        // as a moving one.
        type = kGraphicsWater;
    }
    // No wave is worked out, so the surface stays flat and the expected numbers stay simple.
    void updateWaves() override { ++waveSteps; }
    void splash(float x, float width, float strength) override { splashes.push_back({x, width, strength}); }

    std::vector<Splash> splashes;
    int waveSteps = 0;
};

class WaterAdditionTest : public SceneTest
{
protected:
    // A pool of recording or still water in the world box (left, bottom) to (right, surface).
    static SceneObject* addPool(float left, float bottom, float right, float surface, bool moving = true)
    {
        // The pool calls this factory with the bounds its drawing needs, and these are passed on
        // unchanged.
        SceneObject* pool = WaterAddition::makePool(left, bottom, right, surface, [moving](float l, float b, float r,
                                                                                           float s) {
            return moving ? new RecordingSurface(l, b, r, s)
                          : new StaticWaterGraphics(l, b, r, s, -1, 0.5f, 1, kTextureFitBounds, 1, 1, 1, 1);
        });
        SceneManager::getInstance()->addObject(pool);
        return pool;
    }
    // Valid just for pools made with moving left true; a still pool's drawing is not a
    // RecordingSurface.
    static RecordingSurface& surfaceOf(SceneObject* pool) { return *static_cast<RecordingSurface*>(pool->graphics); }
    static WaterAddition& waterOf(SceneObject* pool)
    {
        return *static_cast<WaterAddition*>(pool->getAddition(WaterAddition::kType));
    }
    // A box floating free of gravity, so only the water moves it.
    static SceneObject* addFloater(float x, float y, float half = 5, float mass = 1)
    {
        SceneObject* box = addBox(x, y, half, half, mass);
        // Set after the box has joined the world, because Bullet gives a body the world's gravity
        // when it is added.
        box->physics->body->setGravity(btVector3(0, 0, 0));
        return box;
    }
    static float vyOf(const SceneObject* object) { return object->physics->body->getLinearVelocity().y(); }

    // The listener follows the object, so its sounds play at their full volume.
    void listenAt(const SceneObject* object)
    {
        startSounds();
        // Captures the bare pointer, so the object must be alive whenever a sound asks for the
        // listener's place. Set after startSounds, which also starts the recording.
        SoundManager::listenerPosition = [object](float& x, float& y) {
            x = xOf(object);
            y = yOf(object);
        };
    }
    std::vector<SoundEvent> played(const std::string& prefix) const
    {
        std::vector<SoundEvent> found;
        // Searching backwards from position 0 can match only at the start of the name, so plum
        // does not also find unplum.
        for (const SoundEvent& event : sounds)
            if (event.kind == SoundEvent::Play && event.name.rfind(prefix, 0) == 0)
                found.push_back(event);
        return found;
    }
};
} // namespace

TEST_F(WaterAdditionTest, TheRecordKeepsItsParameterAndRefusesBrokenValues)
{
    // Type code 17, then the parameter. Zero, a fraction and a negative value must all come back
    // in the same text.
    for (const char* text : {"17 0 ", "17 0.5 ", "17 -12.25 "})
        recordCheck::expectAdditionRoundTrip(text);
    // A missing parameter, a nan and a word in place of a number are each refused.
    for (const char* text : {"17 ", "17 nan ", "17 x "})
        recordCheck::expectCorruptAddition(text);
}

TEST_F(WaterAdditionTest, OnlyAPenetrationOfATenthEntersTheWater)
{
    struct Case
    {
        float depth;
        bool tracked;
    };
    const Case cases[] = {{0.05f, false}, {0.5f, true}, {4, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "penetration " << c.depth);
        SceneObject* pool = addPool(-100, -100, 100, 0);
        // The box reaches 5 below its centre, so its lower edge lies exactly the given depth under
        // the surface at 0.
        SceneObject* box = addFloater(0, 5 - c.depth);
        steps(1);
        // The list, the counter and the damping must agree: a body touching by 0.05 shows in none
        // of them.
        EXPECT_EQ(waterOf(pool).tracked.size(), c.tracked ? 1u : 0u);
        EXPECT_EQ(box->waterCounter, c.tracked ? 1 : 0);
        // In water a body is slowed down.
        EXPECT_FLOAT_EQ(box->physics->body->getLinearDamping(), c.tracked ? 0.9f : 0.0f);
        // Empties the scene, so the next case's box meets one pool and not the last one as well.
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(WaterAdditionTest, AnObjectThatLeavesTheSceneLeavesTheWaterAtOnce)
{
    SceneObject* pool = addPool(-100, -100, 100, 0);
    SceneObject* box = addFloater(0, -50);
    steps(1);
    ASSERT_EQ(waterOf(pool).tracked.size(), 1u);
    // No step follows before the check: the removal itself must take the box off the list, as the
    // next update would otherwise reach a freed object.
    SceneManager::getInstance()->removeObject(box);
    EXPECT_TRUE(waterOf(pool).tracked.empty()) << "no reference to the freed object";
    // A box made next, likely at the freed address, lies outside the water: none of it is this water's.
    SceneObject* dry = addFloater(500, 500);
    // Two steps give a stale entry time to show, either as a count on the new box or in the list.
    steps(2);
    EXPECT_EQ(dry->waterCounter, 0);
    EXPECT_TRUE(waterOf(pool).tracked.empty());
}

TEST_F(WaterAdditionTest, InTwoOverlappingWatersOnlyTheFirstPushesAndTheSecondTakesOverWhenItGoes)
{
    // The first two pools share x from -80 to 100, and the box at 0 lies in both. The third stands
    // far off and gives the speed that a single water produces.
    SceneObject* first = addPool(-100, -100, 100, 0, false);
    SceneObject* second = addPool(-80, -100, 120, 0, false);
    SceneObject* single = addPool(900, -100, 1100, 0, false);
    SceneObject* both = addFloater(0, -50);
    SceneObject* alone = addFloater(1000, -50);
    steps(5);
    EXPECT_EQ(both->waterCounter, 2);
    EXPECT_EQ(alone->waterCounter, 1);
    EXPECT_GT(vyOf(alone), 1.0f);
    // Equal speeds show that the second water adds no push of its own; the counter of 2 alone
    // would not.
    EXPECT_FLOAT_EQ(vyOf(both), vyOf(alone));
    EXPECT_EQ(waterOf(first).tracked[0].second, WaterAddition::kPrimary);
    EXPECT_EQ(waterOf(second).tracked[0].second, WaterAddition::kSecondary);

    // The first water goes: only its share of the count goes with it.
    SceneManager::getInstance()->removeObject(first);
    EXPECT_EQ(both->waterCounter, 1);
    both->physics->body->setLinearVelocity(btVector3(0, 0, 0));
    // Drops the push the first water has already given, which would otherwise still move the box
    // in the next step.
    both->physics->body->clearForces();
    steps(1);
    // The role changes during this update, but the push starts with the following one, hence the
    // further steps below.
    EXPECT_EQ(waterOf(second).tracked[0].second, WaterAddition::kPrimary);
    // A push is felt one world step after it is given.
    steps(1);
    EXPECT_EQ(vyOf(both), 0.0f) << "the step of the change pushes nothing";
    steps(1);
    EXPECT_GT(vyOf(both), 1.0f);

    // Out of every water the count is 0, never below.
    both->move(0, 500);
    steps(2);
    EXPECT_EQ(both->waterCounter, 0);
    EXPECT_TRUE(waterOf(second).tracked.empty());
    SceneManager::getInstance()->removeObject(second);
    SceneManager::getInstance()->removeObject(single);
    // Removing a water the box has already left must not lower its count again, while the box
    // still inside the third pool goes from 1 to 0.
    EXPECT_EQ(both->waterCounter, 0);
    EXPECT_EQ(alone->waterCounter, 0);
}

TEST_F(WaterAdditionTest, SplashStrengthAndVolumeFollowTheSpeedAndAreClamped)
{
    struct Case
    {
        float vx, vy;
        int kind;
        float strength;
        int volume;
    };
    // Strength is the speed divided by 6, with the sign of the vertical motion, and volume is the
    // speed times 128 / 1500, cut to a whole number. For 300, -400 the speed is 500: -83.33 and
    // 42. Kind 1 stops at 250 and kind 2 at a sixth of that, 41.67; volume stops at 128. Purely
    // sideways motion counts as downward.
    const Case cases[] = {
        {0, -3000, 1, -250, 128},     {0, -3000, 2, -41.666668f, 128}, {0, 3000, 2, 41.666668f, 128},
        {0, -750, 1, -125, 64},       {0, 1500, 1, 250, 128},          {300, -400, 1, -83.333336f, 42},
        {3000, 0, 1, -250, 128},      {0, 0, 1, 0, 0},                 {0, -120, 2, -20, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "velocity " << c.vx << ", " << c.vy << " kind " << c.kind);
        EXPECT_FLOAT_EQ(WaterAddition::splashStrength(c.vx, c.vy, c.kind), c.strength);
        // Volume is given the whole speed, with the sideways part, and takes no account of the
        // body's kind.
        EXPECT_EQ(WaterAddition::splashVolume(std::sqrt(c.vx * c.vx + c.vy * c.vy)), c.volume);
    }
}

TEST_F(WaterAdditionTest, AFallingBodySplashesAndPlumsWithItsSpeed)
{
    struct Case
    {
        float vy;
        int kind;
        float strength;
        int volume;
    };
    const Case cases[] = {{-3000, 1, -250, 128}, {-3000, 2, -41.666668f, 128}, {-750, 1, -125, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "falling at " << c.vy << " kind " << c.kind);
        // The recorder keeps adding to one list, so the last case's sounds would be counted again.
        sounds.clear();
        // The water's body stands at x 100: splashes are placed from there.
        SceneObject* pool = addPool(-100, -200, 300, 0);
        SceneObject* box = addFloater(30, 400, 8);
        listenAt(box);
        // Changed on the finished body, since addFloater has no parameter for it; the strength
        // depends on it at the moment of entry.
        box->physics->kind = c.kind;
        steps(3);
        // High above the water nothing may happen yet. These 3 steps count toward the 5 wave steps
        // checked at the end.
        ASSERT_TRUE(surfaceOf(pool).splashes.empty());
        // Just above the surface: the next step moves it in, the one after finds it there.
        box->physics->body->getWorldTransform().setOrigin(btVector3(30, 8 - c.vy / 60 / 2, 0));
        // The box starts half a step's travel above the surface. At -3000 a step covers 50, so its
        // lower edge goes from 25 above to 25 below; at -750 it goes from 6.25 above to 6.25
        // below.
        box->physics->body->setLinearVelocity(btVector3(0, c.vy, 0));
        steps(1);
        // The step that carries the box in still found it outside, so nothing is counted until the
        // next one.
        ASSERT_EQ(box->waterCounter, 0);
        steps(1);
        ASSERT_EQ(box->waterCounter, 1);
        ASSERT_EQ(surfaceOf(pool).splashes.size(), 1u);
        const RecordingSurface::Splash& splash = surfaceOf(pool).splashes[0];
        // The box is at x 30 and the pool's body at 100, the middle of -100 and 300, which gives
        // -70.
        EXPECT_FLOAT_EQ(splash.x, -70);
        // The width of the box, twice its half width of 8; the tolerance leaves room for a
        // collision margin.
        EXPECT_NEAR(splash.width, 16, 0.2f);
        EXPECT_FLOAT_EQ(splash.strength, c.strength);
        const std::vector<SoundEvent> plums = played("plum");
        ASSERT_EQ(plums.size(), 1u);
        EXPECT_EQ(plums[0].volume, c.volume);
        // The splash sound has no owner, unlike the player's underwater loop, which is tied to the
        // player.
        EXPECT_EQ(plums[0].owner, kNoOwner);
        EXPECT_EQ(surfaceOf(pool).waveSteps, 5);
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(WaterAdditionTest, LeavingFastSplashesUpAtFullVolumeAndFreesTheDamping)
{
    SceneObject* pool = addPool(-200, -200, 200, 0);
    SceneObject* box = addFloater(0, -100, 8);
    listenAt(box);
    // The box is made inside the water, so it goes in without a splash; the one counted below is
    // from leaving.
    steps(3);
    ASSERT_EQ(box->waterCounter, 1);
    // At 3000 a step covers about 50, which takes the box from -5 clear of the surface even after
    // the water's damping.
    box->physics->body->getWorldTransform().setOrigin(btVector3(0, -5, 0));
    box->physics->body->setLinearVelocity(btVector3(0, 3000, 0));
    // The first step carries it out and the second finds it gone.
    steps(2);
    EXPECT_EQ(box->waterCounter, 0);
    ASSERT_EQ(surfaceOf(pool).splashes.size(), 1u);
    // Positive for upward motion, and at the cap for kind 1 because the speed is still well above
    // 1500.
    EXPECT_FLOAT_EQ(surfaceOf(pool).splashes[0].strength, 250);
    const std::vector<SoundEvent> unplums = played("unplum");
    ASSERT_EQ(unplums.size(), 1u);
    EXPECT_EQ(unplums[0].volume, 128);
    // Both dampings must be back at exactly 0, or the body would go on being slowed in the air.
    EXPECT_EQ(box->physics->body->getLinearDamping(), 0.0f);
    EXPECT_EQ(box->physics->body->getAngularDamping(), 0.0f);
}

TEST_F(WaterAdditionTest, BodiesInTheWaterAtLoadOrMadeInItGoInQuietly)
{
    startSounds();
    // Written and read back as a map: the first update takes the box in without a splash.
    SceneData built;
    built.objects.push_back(WaterAddition::makePool(-200, -200, 200, 0, [](float l, float b, float r, float s) {
        return new WaterGraphics(l, b, r, s, -1, 0.5f, 1, kTextureFitBounds, 0.2f, 0.3f, 0.8f, 0.7f);
    }));
    PhysicsObject* crateBody = PhysicsObject::makeBoxBody(0, -20, 8, 8, 0, 0.5f, 1);
    built.objects.push_back(new SceneObject(crateBody, boxDrawing(8, 8, crateBody), 0));
    const std::string text = sceneText(built, SceneTail());
    // The built objects were never given to the scene manager, so the test frees them once their
    // text is taken.
    built.discard();
    std::istringstream in(text);
    SceneTail tail;
    SceneData loaded = readSceneWithTail(in, tail);
    SceneManager::getInstance()->addObjects(loaded);
    // Objects come back in the order they were written: the pool first, then the crate.
    SceneObject* pool = loaded.objects[0];
    SceneObject* crate = loaded.objects[1];
    // An age well past new, so staying quiet cannot be put down to the crate being young; this is
    // about the pool's first update.
    crate->age = 50;
    // A speed that would give a splash at full strength if the entry counted as a fall.
    crate->physics->body->setLinearVelocity(btVector3(0, -3000, 0));
    steps(1);
    EXPECT_EQ(crate->waterCounter, 1);
    auto* surface = static_cast<WaterGraphics*>(pool->graphics);
    EXPECT_TRUE(surface->spray.particles.empty());
    EXPECT_TRUE(played("plum").empty());
    EXPECT_EQ(surface->stepCount, 1) << "the water moves its own waves";

    // Made inside it later, young: no splash either.
    SceneObject* young = addBox(100, -20, 8, 8, 1);
    // The pool has already had its first update, so here it must be the box's youth that keeps the
    // entry quiet.
    young->physics->body->setLinearVelocity(btVector3(0, -3000, 0));
    steps(1);
    EXPECT_EQ(young->waterCounter, 1);
    EXPECT_TRUE(surface->spray.particles.empty());
    EXPECT_TRUE(played("plum").empty());
}

TEST_F(WaterAdditionTest, AFloatingBoxIsPushedByItsSubmergedShareAtALever)
{
    // A box standing half out of a moving surface is pushed up by half its floating force; a still
    // surface pushes it as if it were under.
    struct Case
    {
        bool moving;
        float gained; // vertical speed in one step, added after the damping of the old
    };
    // Comes to about 7.47 of speed in one step; half of it, about 3.73, is expected from the
    // moving surface.
    const float full = 0.7f * 640 / 60;
    const Case cases[] = {{true, full / 2}, {false, full}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.moving ? "moving" : "still");
        addPool(-200, -200, 200, 0, c.moving);
        // Centred on the surface, so the upper 10 are out and the lower 10 are in.
        SceneObject* box = addFloater(0, 0, 10);
        steps(1);
        const float before = vyOf(box);
        steps(1);
        // Bullet multiplies speed by (1 - damping) to the power of the step's time, here about
        // 0.962.
        const float damping = std::pow(1 - 0.9f, 1.0f / 60);
        // Taking off the old speed after damping leaves just what this step's push added.
        EXPECT_NEAR(vyOf(box) - before * damping, c.gained, 1e-3f);
        // Square and upright, it is not turned.
        EXPECT_NEAR(box->physics->body->getAngularVelocity().z(), 0, 1e-4f);
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(WaterAdditionTest, ALongBodyLyingTiltedIsTurnedTowardFlatAtTheLeverPoint)
{
    // A plank 80 by 10 lying half out of a moving surface at a tilt. The push is vertical, so only
    // the lever point's x turns it: the turn over the rise of one step is (1 - f) x P.x x m / I,
    // whatever the step and the damping, with P.x from the areas of its box turned a radian
    // either way.
    const float halfLength = 40, halfThickness = 5;
    // Width and height of the upright box around the plank at a given angle. At 0 that is 80 by
    // 10, at a quarter turn 10 by 80.
    auto boxSides = [&](float yaw, float& w, float& h) {
        const float c = std::fabs(std::cos(yaw)), s = std::fabs(std::sin(yaw));
        w = 2 * (halfLength * c + halfThickness * s);
        h = 2 * (halfLength * s + halfThickness * c);
    };
    struct Case
    {
        float tilt;
        bool towardFlat; // nearly on end, the lever stands it up
    };
    const Case cases[] = {{0.3f, true}, {-0.3f, true}, {0.6f, true}, {1.2f, false}};
    for (const Case& c : cases)
    {
        const float tilt = c.tilt;
        SCOPED_TRACE(testing::Message() << "tilt " << tilt);
        addPool(-400, -200, 400, 0);
        SceneObject* plank = addBox(0, 0, halfLength, halfThickness, 1);
        btRigidBody* body = plank->physics->body;
        body->setGravity(btVector3(0, 0, 0));
        // Turned directly in the body's transform, before any step, so the first contact already
        // sees the tilt.
        body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), tilt));

        float w, h, wa, ha, wb, hb;
        boxSides(tilt, w, h);
        boxSides(tilt - 1, wa, ha);
        boxSides(tilt + 1, wb, hb);
        const float a = wa * ha, b = wb * hb;
        // The lever lies on the side whose turned box has the smaller area. At tilt 0.3 the areas
        // are about 4003 and 2476, so px is about -39.7 x 0.617 = -24.5. An upward push left of
        // the centre turns the plank clockwise, toward flat.
        const float px = b > a ? w * (b / a - 1) : -(w / 2) * (a / b - 1);
        const float f = 0.5f;
        // The first step gives the push and the second lets the body feel it.
        steps(2);
        const float rise = vyOf(plank);
        const float turn = body->getAngularVelocity().z();
        ASSERT_GT(rise, 1.0f);
        // The plank's mass is 1, so m drops out and the inverse inertia about z does the rest.
        const float expected = (1 - f) * px * body->getInvInertiaTensorWorld()[2][2];
        // Dividing by the rise removes the size of the push, which acts on both. The allowance is
        // 3 percent of the expected value.
        EXPECT_NEAR(turn / rise, expected, 0.03f * std::fabs(expected));
        // Opposite signs mean the turn reduces the tilt. At 1.2 they agree, and the plank is
        // raised on end.
        EXPECT_EQ(turn * tilt < 0, c.towardFlat);
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(WaterAdditionTest, ThePlayerHearsTheWaterWhileInItAndJumpsFreshWhenOut)
{
    startSounds();
    addPool(-200, -200, 200, 0);
    PhysicsObject* body = PhysicsObject::makeCircleBody(0, 60, 15, 0, 1, 1);
    auto* player = new Player(body, boxDrawing(15, 15, body), SceneObject::kKindPlayer);
    SceneManager::getInstance()->addObject(player);
    // Set by hand, as adding the object does not go through the game's own choice of player.
    SceneManager::getInstance()->currentPlayer = player;
    body->body->setGravity(btVector3(0, 0, 0));
    body->body->setLinearVelocity(btVector3(0, -600, 0));
    // At 600 the player falls 10 a step and needs several steps from y 60. The limit of 20 ends
    // the test with a failure instead of a hang if it never enters.
    for (int i = 0; i < 20 && player->waterCounter == 0; ++i)
        steps(1);
    ASSERT_EQ(player->waterCounter, 1);
    const std::vector<SoundEvent> loop = played("uwater.wav");
    ASSERT_EQ(loop.size(), 1u);
    // The loop is tied to the player, which is what lets the later stop be matched to this sound.
    EXPECT_EQ(loop[0].owner, soundOwnerOf(player));
    EXPECT_FLOAT_EQ(body->body->getLinearDamping(), 0.9f);

    player->move(0, 500);
    for (int i = 0; i < 5 && player->waterCounter != 0; ++i)
    {
        steps(1);
    }
    // The counter has already moved past the step in which the player left, so that step's number
    // is one less.
    const int left = physicsModule->stepCount - 1;
    EXPECT_EQ(player->waterCounter, 0);
    // Leaving the water counts as a jump made at that moment, so the wait before the next jump
    // starts anew.
    EXPECT_EQ(player->lastJumpTick, left);
    bool stopped = false;
    for (const SoundEvent& event : sounds)
        stopped |= event.kind == SoundEvent::Stop && event.name == "uwater.wav" && event.owner == soundOwnerOf(player);
    EXPECT_TRUE(stopped);
}

TEST_F(WaterAdditionTest, ThePlayersHeadAboveTheSurfaceStopsTheLoopAndDrawsItsBreath)
{
    SceneObject* pool = addPool(-200, -200, 200, 0);
    auto* player = new TestPlayer();
    SceneManager::getInstance()->addObject(player);
    SceneManager::getInstance()->currentPlayer = player;
    listenAt(player);
    player->physics->body->setGravity(btVector3(0, 0, 0));
    player->move(-500, -600);
    steps(3);
    ASSERT_EQ(player->waterCounter, 1);
    EXPECT_EQ(played("uwater.wav").size(), 1u);
    EXPECT_GE(player->underWaterSteps, 2);

    // Long under, then the head comes out while the body is still in.
    player->underWaterSteps = 300;
    // Forgets the entry, so the breath and the stop found below belong to the step in which the
    // head comes out.
    sounds.clear();
    // The centre is 5 above the surface: the head is out while the lower part is still in, so the
    // water keeps tracking the player.
    player->physics->body->getWorldTransform().setOrigin(btVector3(0, 5, 0));
    player->physics->body->setLinearVelocity(btVector3(0, 0, 0));
    steps(1);
    ASSERT_EQ(waterOf(pool).tracked.size(), 1u);
    const std::vector<SoundEvent> breath = played("breath.wav");
    ASSERT_EQ(breath.size(), 1u);
    EXPECT_EQ(breath[0].volume, 64);
    // The water comes first in the scene; the character counts its own step after it.
    EXPECT_EQ(player->underWaterSteps, 1);
    bool stopped = false;
    for (const SoundEvent& event : sounds)
        stopped |= event.kind == SoundEvent::Stop && event.name == "uwater.wav";
    EXPECT_TRUE(stopped);
}

TEST_F(WaterAdditionTest, ACrateDroppedIntoTheFixturePoolMakesTheSurfaceWaveAndSettle)
{
    // Pool and crate come from a map file, so the reader, the scene manager and the real wave
    // surface work together here.
    SceneData data = loadSceneFile(TestEnvironment::gameFolder() + "maps/fixtures/pool.kdm", true);
    SceneManager::getInstance()->addObjects(data);
    SceneObject* pool = nullptr;
    SceneObject* crate = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
    {
        // The fixture's objects are told apart by what they are: the pool carries the water
        // addition, and the crate is the movable body that starts above 250.
        if (object->getAddition(WaterAddition::kType))
            pool = object;
        else if (object->physics && !object->physics->isStatic() && yOf(object) > 250)
            crate = object;
    }
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(crate, nullptr);
    // A checked cast, so a fixture with another kind of surface fails below instead of being read
    // as waves.
    auto* surface = dynamic_cast<WaterGraphics*>(pool->graphics);
    ASSERT_NE(surface, nullptr);
    auto swing = [&] {
        float most = 0;
        // Positions are stored as x, y pairs, so 2k + 1 is the height of point k. The result is
        // the largest distance from rest, up or down.
        for (int k = 0; k < surface->points(); ++k)
            most = std::max(most, std::fabs(surface->polygon.positions[2 * k + 1] - surface->surfaceY));
        return most;
    };
    int entered = -1;
    float early = 0;
    for (int step = 0; step < 300; ++step)
    {
        steps(1);
        // Keeps the first step of contact; bobbing out and in again does not change it.
        if (entered < 0 && crate->waterCounter > 0)
            entered = step;
        if (entered >= 0)
            early = std::max(early, swing());
    }
    ASSERT_GE(entered, 40) << "it falls for about a second";
    EXPECT_GT(early, 8.0f);
    // Another 30 seconds at 60 steps a second for the waves to die down.
    for (int step = 0; step < 1800; ++step)
        steps(1);
    EXPECT_LT(swing(), early / 3);
    // It floats: at the surface, at rest.
    EXPECT_EQ(crate->waterCounter, 1);
    // The surface height is relative to the pool's body, so the body's height is added to compare
    // it with the crate in the world.
    EXPECT_NEAR(yOf(crate), surface->surfaceY + yOf(pool), 15.0f);
    EXPECT_LT(std::fabs(crate->physics->body->getLinearVelocity().y()), 5.0f);
}

TEST_F(WaterAdditionTest, LeavingTheFirstOfTwoWatersMakesNoSplashAndTheSecondTakesOver)
{
    startSounds();
    // The pools overlap from x 50 to 100, and the box at 75 with its half width of 5 lies inside
    // both.
    SceneObject* first = addPool(-100, -100, 100, 0);
    SceneObject* second = addPool(50, -100, 250, 0);
    SceneObject* box = addFloater(75, -50);
    steps(3);
    ASSERT_EQ(box->waterCounter, 2);
    // At 200 the box is outside the first pool but 50 deep in the second, so it changes waters
    // without crossing a surface.
    box->physics->body->getWorldTransform().setOrigin(btVector3(200, -50, 0));
    box->physics->body->setLinearVelocity(btVector3(0, 0, 0));
    // Without old speed or a waiting push, the box stays where it was put for the two steps.
    box->physics->body->clearForces();
    steps(2);
    // The count goes from 2 to 1 and not to 0, which is why leaving the first pool must make
    // neither splash nor sound.
    EXPECT_EQ(box->waterCounter, 1);
    EXPECT_TRUE(waterOf(first).tracked.empty());
    EXPECT_TRUE(surfaceOf(first).splashes.empty());
    EXPECT_TRUE(surfaceOf(second).splashes.empty());
    EXPECT_TRUE(played("unplum").empty());
    ASSERT_EQ(waterOf(second).tracked.size(), 1u);
    EXPECT_EQ(waterOf(second).tracked[0].second, WaterAddition::kPrimary);
    EXPECT_FLOAT_EQ(box->physics->body->getLinearDamping(), 0.9f) << "still in water";
}
