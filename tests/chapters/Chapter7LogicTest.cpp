/*
 * Runs the chapter's script words on small hand-built scenes and checks what they do to bodies,
 * sounds, speech and attached additions. A word is either attached as a script and run by steps(),
 * or called at once with fire(), which lets a test look at the result before physics moves
 * anything. Slides cover a fixed distance per step and delays are counted in steps, so adding or
 * dropping a steps() call shifts the expectations after it. Objects are paired by name and number,
 * such as SW1 with SWEET1 or GHOST3 with W3, so the names are part of each set-up.
 */
#include "chapters/ChapterObjects.h"

// Chapter 7's words one at a time, on hand-built objects: the lock of four pieces, the teleporters,
// the second switch, the lift, the trap and the ghost that leads out of it.

namespace {
// Tolerance for a place that should be reached exactly. It is far below the 0.4 and 1.2 units the
// slides cover per step, so a slide that stops a whole step short still fails.
constexpr float kNear = 0.01f;
} // namespace

class Chapter7LogicTest : public ChapterObjectsTest
{
protected:
    // A switch and its piece, the piece `gap` to the right; both static, so only the test moves them.
    SceneObject* switchWithPiece(int n, float gap)
    {
        // Switch n stands at 100 * n, so the fourth is at 400. Tests that move a piece afterwards
        // rely on this spacing for their absolute positions.
        const float x = 100.0f * n;
        box("SW" + std::to_string(n), x, 0, 5, 0, false);
        return box("SWEET" + std::to_string(n), x + gap, 0, 5, 0, false);
    }

    // The script is itself an addition of the returned object, so tests read the lock's state from
    // it: additions still present means shut, an empty list means the lock opened and the script
    // removed itself.
    SceneObject* mechanism()
    {
        SceneObject* lock = box("", -500, 0);
        script(lock, "CH7LOCKMECH");
        return lock;
    }

    // Moves the piece as a step would: where it stood at the step's start stays its previous place.
    // The mechanism is asked at once, and the step that follows plays what it started.
    void movePiece(SceneObject* piece, float x, SceneObject* lock)
    {
        piece->physics->body->getWorldTransform().setOrigin({x, 0, 0});
        fire("CH7LOCKMECH", lock);
        steps(1);
    }
};

TEST_F(Chapter7LogicTest, APieceCountsStrictlyWithinTenOfItsSwitchAndClicksOnChange)
{
    // The gap is signed and the limit is strict: 9.9 puts the piece at 109.9 and counts, exactly
    // 10 does not, and -9.9 shows that the side makes no difference.
    struct Case
    {
        float gap;
        bool on;
    } cases[] = {{9.9f, true}, {10.0f, false}, {0, true}, {-9.9f, true}, {10.5f, false}};
    SceneObject* pieces[4];
    // At a gap of 50 each piece lies 50 from its own switch and 50 from the next one, so none
    // starts out counted.
    for (int n = 1; n <= 4; ++n)
        pieces[n - 1] = switchWithPiece(n, 50);
    SceneObject* lock = mechanism();
    steps(2);
    EXPECT_TRUE(played.empty()) << "resting off the switch plays nothing";
    for (const Case& c : cases)
    {
        played.clear();
        movePiece(pieces[0], 100 + c.gap, lock);
        EXPECT_EQ(timesPlayed("switch.wav"), c.on ? 1 : 0) << c.gap;
        // The mechanism keeps running in these steps. The count must stay as it was, because the
        // click belongs to the change and not to the state.
        steps(5);
        EXPECT_EQ(timesPlayed("switch.wav"), c.on ? 1 : 0) << "resting on it plays nothing";
        // Going back to 50 away is a change only for a piece that was on. For the gaps 10 and 10.5
        // it moves from off to off, so no sound is due.
        movePiece(pieces[0], 100 + 50, lock);
        steps(1);
        EXPECT_EQ(timesPlayed("switchoff.wav"), c.on ? 1 : 0) << c.gap;
    }
    // One piece was moved and the other three stayed off their switches, so the lock must still be
    // waiting.
    EXPECT_FALSE(lock->additions.empty());
}

TEST_F(Chapter7LogicTest, TheLockOpensOnlyWithAllFourPiecesOnTheirSwitches)
{
    SceneObject* pieces[4];
    for (int n = 1; n <= 4; ++n)
        pieces[n - 1] = switchWithPiece(n, 50);
    // Nine damaging strips are built although the lock disarms five, so that the check at the end
    // can also catch it disarming too many.
    for (int n = 1; n <= 9; ++n)
        box("H" + std::to_string(n), 0, 500 + 50.0f * n)->addAddition(new DamageAdd(100, 0));
    SceneObject* door = box("ZSOWA", 1004, 400);
    SceneObject* lock = mechanism();
    steps(1);
    for (int n = 1; n <= 3; ++n)
        movePiece(pieces[n - 1], 100.0f * n, lock);
    // Piece 4 lands at 411, 11 from its switch and just past the limit of 10. This is the near
    // miss: three clicks, no disarming, no door.
    movePiece(pieces[3], 400 + 11.0f, lock);
    steps(2);
    EXPECT_EQ(timesPlayed("switch.wav"), 3);
    EXPECT_FALSE(lock->additions.empty());
    EXPECT_NE(named("H1")->getAddition(DamageAdd::kType), nullptr);
    EXPECT_TRUE(physics->globalScripts.empty());
    EXPECT_NEAR(distance(door, 1004, 400), 0, kNear);
    movePiece(pieces[3], 400 + 9.0f, lock);
    EXPECT_EQ(timesPlayed("switch.wav"), 4);
    EXPECT_TRUE(lock->additions.empty());
    // One comparison covers both halves: H1 to H5 must have lost their DamageAdd, and H6 to H9
    // must still have it.
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(named("H" + std::to_string(n))->getAddition(DamageAdd::kType) == nullptr, n <= 5) << n;
    // The door slides down to its place at 1.2 a step and the slide ends there.
    EXPECT_NEAR(distance(door, 1004, 200), 200 - 1.2f, 0.05f);
    // 200 units at 1.2 a step take 167 steps. One was run inside movePiece, so 170 more leave a
    // little to spare and also show that the door does not overshoot.
    steps(170);
    EXPECT_NEAR(distance(door, 1004, 200), 0, kNear);
    // The slide runs as a global script, so an empty list means it removed itself on arrival.
    EXPECT_TRUE(physics->globalScripts.empty());
}

// The three pieces present lie exactly on their switches and SW4 has no SWEET4. The script has to
// get through the failed lookup on every step and treat it as a piece that is not in place.
TEST_F(Chapter7LogicTest, AMissingPieceKeepsTheLockShut)
{
    for (int n = 1; n <= 3; ++n)
        switchWithPiece(n, 0);
    box("SW4", 400, 0, 5, 0, false);
    SceneObject* lock = mechanism();
    steps(3);
    EXPECT_FALSE(lock->additions.empty());
}

TEST_F(Chapter7LogicTest, ABoxOnAPadArrivesAtTheEndWithItsVelocitySilently)
{
    SceneObject* pad = box("", 0, 0, 20, 0, false);
    // With a rate of 0 the emitters add nothing themselves, so the twenty particles counted below
    // come from the teleport. The same holds for the emitter at the end.
    auto* padEmitter = new ParticleEmiter(emitterAtRate(0));
    pad->addAddition(padEmitter);
    script(pad, "CH7TELE");
    SceneObject* end = box("TELEND", 2000, 500, 5, 0, false);
    end->physics->kind = 0;
    auto* endEmitter = new ParticleEmiter(emitterAtRate(0));
    end->addAddition(endEmitter);
    SceneObject* crate = box("", 0, 0, 5, 1.0f);
    // Without this, gravity would change the vertical speed during the step, and -7 could not be
    // compared before and after.
    crate->physics->body->setGravity(btVector3(0, 0, 0));
    crate->physics->body->setLinearVelocity(btVector3(30, -7, 0));
    const size_t glowBefore = graphics->glowEmitter->particles.size();
    steps(1);
    // The crate keeps its speed of 30 through the step, so it may already have drifted a little
    // from the exact arrival point.
    EXPECT_NEAR(distance(crate, 2000, 500), 0, 1.0f);
    EXPECT_NEAR(crate->physics->body->getLinearVelocity().x(), 30, 0.5f);
    EXPECT_NEAR(crate->physics->body->getLinearVelocity().y(), -7, 0.5f);
    // The previous place must jump along with the body. Left at the pad, it would be about 2060
    // units behind and the teleport would look like one huge movement.
    EXPECT_TRUE(crate->physics->previousTransform.getOrigin().distance(btVector3(2000, 500, 0)) < 1.0f);
    EXPECT_TRUE(padEmitter->randomSpeed);
    EXPECT_TRUE(endEmitter->randomSpeed);
    // Twenty more from each end: still waiting in the accumulator or already out.
    for (const ParticleEmiter* emitter : {padEmitter, endEmitter})
        EXPECT_NEAR(emitter->accumulator + static_cast<float>(emitter->particles.size()), 20.0f, 1.0f);
    const float blue[4] = {0.5f, 0.5f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(padEmitter->properties.startColor[i], blue[i]);
    EXPECT_FLOAT_EQ(endEmitter->properties.startColor[2], 0.0f) << "the end keeps its colour";
    // The explosion and the glow belong to a person's arrival, which the next test covers. A plain
    // box must cause neither.
    EXPECT_FALSE(hasPlayed("explosion.wav"));
    EXPECT_EQ(graphics->glowEmitter->particles.size(), glowBefore);
}

TEST_F(Chapter7LogicTest, APersonOnAPadIsCarriedButDiesAndDropsWhatTheyHold)
{
    SceneObject* pad = box("", 0, 0, 20, 0, false);
    auto* padEmitter = new ParticleEmiter(emitterAtRate(0));
    pad->addAddition(padEmitter);
    SceneObject* end = box("TELEND", 2000, 500, 5, 0, false);
    end->physics->kind = 0;
    auto* endEmitter = new ParticleEmiter(emitterAtRate(0));
    end->addAddition(endEmitter);
    TestPlayer* who = person(0, 0);
    // A crate held by the hands' hinge.
    SceneObject* crate = box("", 30, 0, 5, 1.0f);
    Hands* hands = who->hands();
    ASSERT_NE(hands, nullptr);
    // The hold is built by hand instead of by grabbing: the hinge, its registration with physics
    // and heldObject together make up the state that the drop has to undo.
    hands->joint = new btHingeConstraint(*who->physics->body, *crate->physics->body, btVector3(15, 0, 0),
                                         btVector3(-5, 0, 0), btVector3(0, 0, 1), btVector3(0, 0, 1));
    physics->addJoint(hands->joint);
    hands->heldObject = crate;
    steps(1);
    // The baselines are taken after the step above, so whatever that step emitted is not counted
    // as the teleport's.
    const size_t glowBefore = graphics->glowEmitter->particles.size();
    const float accumulatorBefore = endEmitter->accumulator;
    fire("CH7TELE", pad);
    EXPECT_TRUE(hasPlayed("put.wav")) << "the drop is heard";
    EXPECT_EQ(hands->heldObject, nullptr);
    EXPECT_EQ(graphics->glowEmitter->particles.size() - glowBefore, 100u);
    // The word only sets the health below zero. The person still exists here, which is why the
    // position can be checked before the step in which the death is carried out.
    EXPECT_EQ(who->statistics.health, -1);
    EXPECT_NEAR(distance(who, 2000, 500), 0, kNear);
    // No step has run since the word fired, so all twenty particles are still in the accumulator
    // and the sum is exact.
    EXPECT_FLOAT_EQ(endEmitter->accumulator, accumulatorBefore + 20);
    // The character dies in its next update; the explosion's script sounds in the same step.
    steps(1);
    EXPECT_TRUE(hasPlayed("explosion.wav"));
    EXPECT_EQ(SceneManager::getInstance()->currentPlayer, nullptr);
}

TEST_F(Chapter7LogicTest, TheSecondSwitchDisarmsSavesAndSlidesTheBolt)
{
    // H6 to H9 are the strips the lock of four pieces leaves armed, and they are this switch's
    // share.
    for (int n = 6; n <= 9; ++n)
        box("H" + std::to_string(n), 0, 500 + 50.0f * n)->addAddition(new DamageAdd(100, 0));
    SceneObject* bolt = box("ZAMK", 1700, 837 + 150);
    SceneObject* follower = box("OOOO", 0, 0);
    SceneObject* leader = box("OOO", 300, 0, 5, 0, false);
    watch("SAVEGAME");
    physics->addScript(parseScript("LOCK CH7WYTEL REMOVESCRIPT"));
    steps(1);
    for (int n = 6; n <= 9; ++n)
        EXPECT_EQ(named("H" + std::to_string(n))->getAddition(DamageAdd::kType), nullptr) << n;
    EXPECT_EQ(volumeOf("switchoff.wav"), 60);
    // The follower closes in on OOO by 100.4 a step: 300 away at first, 199.6 after this step. The
    // third step would carry it to 301.2, so it has to stop at 300 instead of passing its target.
    EXPECT_NEAR(distance(follower, 300, 0), 300 - 100.4f, kNear);
    steps(2);
    EXPECT_NEAR(distance(follower, 300, 0), 0, kNear);
    // The save's DELAY 60 was reached in the first step: it saves 59 steps later.
    steps(56);
    EXPECT_EQ(timesFired("SAVEGAME"), 0);
    // This is the 60th step of the test: 1, 2 and 56 before it. Checking on both sides of it pins
    // the save to that exact step.
    steps(1);
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    steps(50);
    EXPECT_NEAR(distance(bolt, 1700, 837), 0, kNear) << "150 away: there within 100 steps";
    (void)leader;
}

TEST_F(Chapter7LogicTest, TheLiftHeadsForTheFlaggedHeight)
{
    // The start at 975 lies between the two ends, so the first step shows the direction. With the
    // flag not yet toggled the lift goes down.
    SceneObject* lift = box("", 2474, 975);
    script(lift, "CH7JAZDA");
    steps(1);
    EXPECT_NEAR(lift->physics->body->getWorldTransform().getOrigin().y(), 975 - 1.2f, kNear);
    fire("CH7TOGLE");
    // From 973.8 two steps of 1.2 up give 976.2, which is 1.2 above the start.
    steps(2);
    EXPECT_NEAR(lift->physics->body->getWorldTransform().getOrigin().y(), 975 + 1.2f, kNear);
    fire("CH7TOGLE");
    // Down from 976.2 to 950 takes 22 steps. The rest of the hundred show that the lift stays at
    // its end.
    steps(100);
    EXPECT_NEAR(lift->physics->body->getWorldTransform().getOrigin().y(), 950, kNear);
}

TEST_F(Chapter7LogicTest, TheSpeedCapHoldsFastBodiesAt300)
{
    // {180, 240} has length 300 and sits exactly on the cap, so it stays as it is. {360, 480} has
    // length 600 and must be halved to {180, 240}.
    struct Case
    {
        btVector3 velocity;
        float after;
    } cases[] = {{{600, 0, 0}, 300}, {{0, -300, 0}, 300}, {{180, 240, 0}, 300}, {{360, 480, 0}, 300}, {{10, 0, 0}, 10}};
    SceneObject* body = box("", 0, 0, 5, 1.0f);
    for (const Case& c : cases)
    {
        body->physics->body->setLinearVelocity(c.velocity);
        fire("CH7CAPVEL", body);
        const btVector3 v = body->physics->body->getLinearVelocity();
        EXPECT_NEAR(v.length(), c.after, 1e-3);
        // The direction must survive the cap. Limiting each axis separately would turn {360, 480}
        // into {300, 300} and fail here.
        EXPECT_NEAR(v.normalized().dot(c.velocity.normalized()), 1, 1e-5);
    }
    fire("CH7DAMP", body);
    EXPECT_FLOAT_EQ(body->physics->body->getLinearDamping(), 0.9f);
    EXPECT_FLOAT_EQ(body->physics->body->getAngularDamping(), 0.9f);
}

TEST_F(Chapter7LogicTest, StrongMakesOnlyCharactersFasterAndStronger)
{
    Player* enemy = talker("", 0, 0, 1.0f, false);
    SceneObject* crate = box("", 50, 0);
    fire("CH7STRONG", enemy);
    // The crate and the null call have no expectations of their own: the word has to ignore an
    // object that is no character, and no object at all, without crashing.
    fire("CH7STRONG", crate);
    fire("CH7STRONG", nullptr);
    EXPECT_FLOAT_EQ(enemy->statistics.speed, 400);
    EXPECT_FLOAT_EQ(enemy->statistics.pushStrength, 40);
}

TEST_F(Chapter7LogicTest, TheTrapGivesWayCatchesAndReleases)
{
    TestPlayer* who = person(8000, -1000);
    SceneObject* trapdoor = box("", 8000, -1100, 50, 1.0f);
    // Hinged to the world rather than to another body, the trapdoor hangs in place until the word
    // removes the joint. The count of constraint references shows whether it did.
    physics->addJoint(new btHingeConstraint(*trapdoor->physics->body, btVector3(0, 0, 0), btVector3(0, 0, 1)));
    fire("CH7ZAPAD", trapdoor);
    EXPECT_EQ(trapdoor->physics->body->getNumConstraintRefs(), 0);
    // Freeing the hinge is not enough: with contact response off, the falling trapdoor no longer
    // holds up or pushes whoever stood on it.
    EXPECT_TRUE(trapdoor->physics->body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    EXPECT_EQ(speechOf(who).front(), getText(193));
    fire("CH7TRAPED");
    steps(1);
    EXPECT_TRUE(hasPlayed("anxiety12.wav"));
    EXPECT_EQ(graphics->ambientTarget[0], 0.0f);

    SceneObject* weight = box("SPADAJ", 8200, -700, 20, 5.0f);
    physics->addJoint(new btHingeConstraint(*weight->physics->body, btVector3(0, 0, 0), btVector3(0, 0, 1)));
    // The two slides start 40 and 20 above their ends. At 0.4 a step they need 100 and 50 steps,
    // so one arrives while the other is still on its way.
    SceneObject* left = box("SLID1", 7906, -1250 + 40);
    SceneObject* right = box("SLID2", 8506, -1250 + 20);
    // W1 marks where the ghost appears at the end of this test.
    box("W1", 7000, -900, 5, 0, false);
    const size_t before = SceneManager::getInstance()->sceneObjects.size();
    watch("CH7CRGHOST");
    fire("CH7UNTRAP");
    const std::vector<std::string> says = speechOf(who);
    ASSERT_EQ(says.size(), 6u);
    EXPECT_EQ(says[1], getText(198));
    EXPECT_EQ(weight->physics->body->getNumConstraintRefs(), 0);
    auto& objects = SceneManager::getInstance()->sceneObjects;
    // New enemies go to the end of the list, so the old size is the index of the first one. The
    // assertion also protects the indexing in the loop below.
    ASSERT_EQ(objects.size(), before + 4);
    const btVector3 spawns[] = {{7250, -950, 0}, {7250, -950, 0}, {9123, -987, 0}, {9123, -987, 0}};
    for (int i = 0; i < 4; ++i)
    {
        auto* enemy = dynamic_cast<EvilPlayer*>(objects[before + i]);
        ASSERT_NE(enemy, nullptr);
        EXPECT_NEAR(positionOf(enemy).distance(spawns[i]), 0, kNear) << i;
        ASSERT_EQ(enemy->waypoints.size(), 1u);
        EXPECT_NEAR(enemy->waypoints[0].distance(btVector3(8216, -870, 0)), 0, kNear);
        EXPECT_FLOAT_EQ(enemy->statistics.jumpStrength, 120);
    }
    // The slides run in every step and end when both are there.
    steps(51);
    // After 51 steps the left slide has covered 20.4 and has 19.6 to go, while the right one
    // finished a step earlier and must hold its place.
    EXPECT_NEAR(distance(left, 7906, -1250), 40 - 0.4f * 51, 0.05f);
    EXPECT_NEAR(distance(right, 8506, -1250), 0, kNear);
    steps(50);
    EXPECT_NEAR(distance(left, 7906, -1250), 0, kNear);
    // Fired between steps, its script first runs in the next one: the ghost comes 499 steps after it.
    steps(499 - 101);
    EXPECT_EQ(timesFired("CH7CRGHOST"), 0);
    EXPECT_EQ(SceneManager::getInstance()->getObject("GHOST2"), nullptr);
    // 51, 50 and 398 steps have passed, 499 in all. This one is the 500th since the word was
    // fired.
    steps(1);
    EXPECT_EQ(timesFired("CH7CRGHOST"), 1);
    SceneObject* ghost = named("GHOST2");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->kind, SceneObject::kKindPlayer);
    EXPECT_EQ(ghost->physics->kind, 2);
    // The tolerance is wider than kNear because the ghost may already have moved in the step that
    // created it.
    EXPECT_NEAR(distance(ghost, 7000, -900), 0, 3.0f);
}

TEST_F(Chapter7LogicTest, AtTheEighthWaypointThePlayerSpeaksOnlyWhenNear)
{
    // The cases place the limit somewhere between 399 and 500. In each of them the ghost speaks
    // its five lines, and only the player's answer depends on the distance.
    struct Case
    {
        float playerAway;
        bool playerSpeaks;
    } cases[] = {{300, true}, {500, false}, {399, true}};
    for (const Case& c : cases)
    {
        // Each case needs a scene of its own, as a ghost or player left from the case before would
        // share names and places with the new ones.
        SceneManager::destroy();
        Player* ghost = talker("GHOST8", 1000, 0);
        ghost->addAddition(parseScript("CH7GHOST"));
        // W8 lies where the ghost already stands, so it arrives in the first step. The number in
        // its name is its progress: reaching W8 turns GHOST8 into GHOST9.
        box("W8", 1000, 0, 5, 0, false);
        TestPlayer* who = person(1000 + c.playerAway, 0);
        steps(1);
        EXPECT_EQ(nameOf(ghost), "GHOST9");
        const std::vector<std::string> ghostSays = speechOf(ghost);
        ASSERT_EQ(ghostSays.size(), 5u);
        EXPECT_EQ(ghostSays[1], getText(204));
        const std::vector<std::string> playerSays = speechOf(who);
        if (c.playerSpeaks)
        {
            ASSERT_EQ(playerSays.size(), 3u) << c.playerAway;
            EXPECT_EQ(playerSays[0], getText(203));
        }
        else
            EXPECT_TRUE(playerSays.empty()) << c.playerAway;
    }
}

TEST_F(Chapter7LogicTest, TheGhostWaitsForAMissingWaypointAndRestsAtTheLast)
{
    Player* ghost = talker("GHOST3", 0, 0);
    ghost->addAddition(parseScript("CH7GHOST"));
    steps(3);
    // Without a W3 there is nowhere to go, and the name must not advance past a waypoint that was
    // never reached.
    EXPECT_EQ(nameOf(ghost), "GHOST3");
    box("W3", 5, 0, 5, 0, false);
    steps(3);
    // After W3 the ghost is GHOST4 and finds no W4, so it waits again. That is why it still stands
    // exactly at W3 after three steps.
    EXPECT_EQ(nameOf(ghost), "GHOST4");
    EXPECT_NEAR(distance(ghost, 5, 0), 0, kNear);
    ObjectNameAdd* name = static_cast<ObjectNameAdd*>(ghost->getAddition(ObjectNameAdd::kType));
    // Setting the name directly skips the walk through the waypoints between, since the ghost's
    // progress is kept in its name.
    name->setName("GHOST13");
    steps(3);
    EXPECT_EQ(nameOf(ghost), "GHOST13");
}

TEST_F(Chapter7LogicTest, EnemiesComeSixAtATimeAndPassSoundsDrawEvenUnheard)
{
    fire("CH7ENE");
    fire("CH7ENE");
    int enemies = 0;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (auto* enemy = dynamic_cast<EvilPlayer*>(object))
        {
            ++enemies;
            EXPECT_NEAR(positionOf(enemy).distance(btVector3(8100, 1610, 0)), 0, kNear);
            ASSERT_EQ(enemy->waypoints.size(), 2u);
        }
    // Firing twice must add six each time: the second call neither replaces the first six nor is
    // refused.
    EXPECT_EQ(enemies, 12);
    SceneObject* far = box("", 50000, 0);
    // The random state has to advance even when the sound is too far away to be heard. Otherwise
    // later draws would depend on where the listener happened to be.
    const uint32_t before = engineRandomState;
    played.clear();
    fire("CH7PASSS", far);
    EXPECT_NE(engineRandomState, before);
    EXPECT_TRUE(played.empty());
    fire("CH7PASSS", box("", 0, 0));
    ASSERT_EQ(played.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // "pass", whichever of the sounds was drawn.
    EXPECT_EQ(played[0].rfind("pass", 0), 0u);
}
