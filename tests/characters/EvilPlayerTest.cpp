// The enemy: seeing, chasing, alerting, biting, patrolling, dying in light, and its record.
#include "characters/CharacterTestSupport.h"

#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/RecordCheck.h"
#include "sceneManager/EvilHands.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/RichScene.h"
#include "sceneManager/So_Addons/DialogAdd.h"
#include "sceneManager/TestPlayer.h"

#include <algorithm>
#include <sstream>

namespace {
// Puts enemies and a character into a stepped physics world and checks what the enemies see, hear
// of, bite and follow. Enemies search at step numbers divisible by 20, so the tests use stepTo to
// stop just before such a step, run it alone and compare the state on both sides. The sound log,
// the step counter and the scene are shared by the helpers and the tests; a test that counts
// sounds over a span clears the log first. Objects belong to the scene once added, so a pointer to
// one must not be followed after it has left.
class EvilPlayerTest : public CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        startSounds();
        SoundManager::listenerPosition = [](float& x, float& y) { x = y = 0; };
    }

    // The person's character standing on the floor at x.
    TestPlayer* addTestPlayer(float x)
    {
        auto* player = new TestPlayer();
        player->move(x - TestPlayer::kStartX, kFloorTop + TestPlayer::kBodyRadius + 0.5f - TestPlayer::kStartY);
        SceneManager::getInstance()->addObject(player);
        SceneManager::getInstance()->currentPlayer = player;
        return player;
    }
    // An enemy standing on a floor whose top is at floorTop.
    static EvilPlayer* addEnemy(float x, float floorTop = kFloorTop, int32_t state = EvilPlayer::kHunting)
    {
        auto* enemy = new EvilPlayer();
        // The move is a shift, and unlike the person's character an enemy needs no start position
        // taken off.
        enemy->move(x, floorTop + EvilPlayer::kBodyRadius + 0.5f);
        // Set before the enemy joins the scene, so its first step already runs in this state.
        enemy->state = state;
        SceneManager::getInstance()->addObject(enemy);
        return enemy;
    }
    // Steps until the step about to run is the given one.
    static void stepTo(int step)
    {
        // A count of 20 means that steps 0 to 19 have run, so stepTo(20) followed by steps(1) runs
        // step 20 itself. Nothing happens when the count is already there or beyond.
        while (physicsModule->stepCount < step)
            steps(1);
    }
    // Counts logged sounds whose name starts with the prefix; rfind with position 0 can match at
    // the front only.
    int heard(const std::string& prefix) const
    {
        int count = 0;
        for (const SoundEvent& event : sounds)
            // A sound its owner already plays is only turned to the new volume.
            count += (event.kind == SoundEvent::Play || event.kind == SoundEvent::Volume) &&
                     event.name.rfind(prefix, 0) == 0;
        return count;
    }
    // Counts the light additions themselves, so that a test can compare them with what eyesLit
    // reports.
    static int eyeLights(const SceneObject* object)
    {
        int count = 0;
        for (const So_Addition* addition : object->additions)
            count += addition->type == LightAdd::kType;
        return count;
    }
};
} // namespace

TEST_F(EvilPlayerTest, ANewEnemyIsBuiltAsDescribed)
{
    EvilPlayer enemy;
    EXPECT_EQ(enemy.kind, SceneObject::kKindEvilPlayer);
    EXPECT_EQ(enemy.state, EvilPlayer::kHunting);
    EXPECT_EQ(enemy.inventory->current->getKind(), EvilHands::kKind);
    // The assertion guards the indexing below. Lit eyes are put in front of these two additions,
    // so the positions hold for an enemy with dark eyes.
    ASSERT_EQ(enemy.additions.size(), 2u);
    EXPECT_EQ(enemy.additions[0]->type, 13) << "the lap sound";
    EXPECT_EQ(enemy.additions[1]->type, LightReaderAdd::kType);
    EXPECT_FLOAT_EQ(enemy.physics->body->getLinearDamping(), 0.5f);
    ASSERT_EQ(enemy.graphics->type, kGraphicsMulti);
    auto* drawing = static_cast<MultiGraphics*>(enemy.graphics);
    ASSERT_EQ(drawing->children.size(), 5u);
    float r, g, b, a;
    drawing->children[1]->getColor(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 0.8f);
    EXPECT_FLOAT_EQ(drawing->children[1]->getCenter().x(), -5);
    EXPECT_FLOAT_EQ(drawing->children[2]->getCenter().x(), 5);
    EXPECT_NEAR(drawing->children[4]->getCenter().y(), 13, 1e-4f);
    EXPECT_EQ(drawing->children[0]->getDepth(), -0.4f);
}

TEST_F(EvilPlayerTest, ItSeesThePlayerAtTheNextTwentiethStepWithinFourHundredUnits)
{
    struct Case
    {
        float distance;
        bool sees;
    };
    // The two distances lie on either side of the limit of 400.
    for (const Case& c : {Case{350, true}, Case{450, false}})
    {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        addFloor();
        TestPlayer* player = addTestPlayer(0);
        stepTo(physicsModule->stepCount + 5);
        EvilPlayer* enemy = addEnemy(-c.distance);
        // The next multiple of 20 strictly after the current count: 5 gives 20, 56 gives 60, and
        // 20 itself would give 40.
        const int next = (physicsModule->stepCount / 20 + 1) * 20;
        // The searching step is now the next to run, so the enemy must still know nothing.
        stepTo(next);
        EXPECT_EQ(enemy->target, nullptr);
        EXPECT_FALSE(enemy->eyesLit());
        sounds.clear();
        steps(1);
        EXPECT_EQ(enemy->target, c.sees ? player : nullptr);
        EXPECT_EQ(enemy->eyesLit(), c.sees);
        EXPECT_EQ(eyeLights(enemy), c.sees ? 2 : 0);
        EXPECT_EQ(heard("zom"), c.sees ? 1 : 0);
        if (c.sees)
        {
            EXPECT_EQ(enemy->additions[0]->type, LightAdd::kType);
            EXPECT_EQ(enemy->additions[1]->type, LightAdd::kType);
            // The enemy stands to the left of the player, so chasing means walking right.
            EXPECT_TRUE(enemy->flags & Player::kRight);
            const float start = xOf(enemy);
            steps(30);
            EXPECT_GT(xOf(enemy), start + 5) << "it comes for the player";
        }
        // Both cases use one scene; objects left over from the first would be seen in the second.
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(EvilPlayerTest, TheOneThatSeesCallsTheOtherToWhereThePlayerWas)
{
    addFloor(0, 2000);
    TestPlayer* player = addTestPlayer(0);
    stepTo(5);
    // Updated before the one that sees; one updated after it searches in the same step, finds
    // nothing and drops the marker at once, though it still walks where it was sent.
    EvilPlayer* called = addEnemy(-700);
    // The seer is 350 from the player, within sight. The called one is 700 away and the inert one
    // 550, both too far to see the player themselves, but they are 350 and 200 from the seer.
    EvilPlayer* seer = addEnemy(-350);
    EvilPlayer* inert = addEnemy(-550, kFloorTop, EvilPlayer::kInert);
    stepTo(20);
    sounds.clear();
    steps(1);
    ASSERT_EQ(seer->target, player);
    // The marker fills the target without being the player: the called enemy has a place to walk
    // to but has seen nobody, so its eyes stay dark.
    EXPECT_EQ(called->target, EvilPlayer::kAlertMarker);
    EXPECT_FALSE(called->eyesLit());
    EXPECT_EQ(heard("zom"), 1) << "only the one that saw groans";
    EXPECT_NEAR(called->walkTarget.x(), xOf(player), 1e-3f);
    EXPECT_EQ(inert->target, nullptr);
    EXPECT_TRUE(inert->walkTarget.isZero());
    const float start = xOf(called);
    steps(60);
    EXPECT_GT(xOf(called), start + 20);
}

TEST_F(EvilPlayerTest, BitesComeEveryTwentyOneStepsAndTheFifthKills)
{
    addFloor();
    // A wall behind the player, so the enemy cannot push it away.
    addBox(40, 60, 10, 50, 0);
    // The wall's near face is at x = 30, with the player between it and the enemy.
    TestPlayer* player = addTestPlayer(15);
    EvilPlayer* enemy = addEnemy(-20);
    std::vector<int> bites;
    int health = player->statistics.health;
    auto* scene = SceneManager::getInstance();
    for (int step = 0; step < 400 && scene->hasObject(player); ++step)
    {
        steps(1);
        // The player may have died in this step, so this check must come before its health is
        // read.
        if (!scene->hasObject(player))
            break;
        if (player->statistics.health != health)
        {
            EXPECT_EQ(health - player->statistics.health, 25);
            health = player->statistics.health;
            // The counter already names the step to come, so the bite fell in the one before.
            bites.push_back(physicsModule->stepCount - 1);
        }
    }
    // Health goes from 100 to 75, 50, 25, 0 and -25. At 0 the player lives on until the next bite,
    // and the fifth is still recorded because the player leaves the scene in a later step than the
    // one that takes its health below zero.
    ASSERT_EQ(bites.size(), 5u);
    for (size_t i = 1; i < bites.size(); ++i)
        EXPECT_EQ(bites[i] - bites[i - 1], 21);
    EXPECT_EQ(health, -25);
    EXPECT_FALSE(scene->hasObject(player)) << "the fifth bite kills";
    EXPECT_GE(heard("chomp.wav"), 5);
    EXPECT_TRUE(scene->hasObject(enemy));
    // The enemy notes its last bite by the same step numbers as the list.
    EXPECT_EQ(enemy->lastBiteTick, bites.back());
}

TEST_F(EvilPlayerTest, LightAboveAMeanOf128Kills)
{
    struct Case
    {
        uint8_t r, g, b;
        bool dies;
    };
    // The mean is rounded down: 130, 129 and 128 add up to 387, a mean of 129, which kills, while
    // 129, 128 and 128 add up to 385, which is 128 and a third and does not. One dark channel does
    // not save the enemy: 255, 0 and 200 have a mean of 151.
    const Case cases[] = {{129, 129, 129, true}, {128, 128, 128, false}, {130, 129, 128, true},
                          {129, 128, 128, false}, {255, 0, 200, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.r) << " " << int(c.g) << " " << int(c.b));
        addFloor();
        EvilPlayer* enemy = addEnemy(0);
        steps(2);
        auto* reader = static_cast<LightReaderAdd*>(enemy->getAddition(LightReaderAdd::kType));
        // The colour is written straight into the reader, so no light has to be drawn; the next
        // step acts on it.
        reader->red = c.r;
        reader->green = c.g;
        reader->blue = c.b;
        sounds.clear();
        steps(1);
        auto* scene = SceneManager::getInstance();
        EXPECT_EQ(scene->hasObject(enemy), !c.dies);
        EXPECT_EQ(heard("evildie"), c.dies ? 1 : 0);
        EXPECT_EQ(heard("syk"), c.dies ? 1 : 0);
        EXPECT_EQ(scene->debris.empty(), !c.dies);
        scene->removeAllObjects();
        // Debris is kept in a list of its own. Pieces left in it would fail the next case that
        // expects none, and they have to be discarded before the list forgets them.
        for (SceneObject* piece : scene->debris)
            SceneObject::discard(piece);
        scene->debris.clear();
    }
}

TEST_F(EvilPlayerTest, APatrolVisitsItsWaypointsInOrderAndMovesWithTheEnemy)
{
    // The waypoints lie at height 0, so the floor is put below that instead of at kFloorTop.
    const float floorTop = -9.5f;
    addBox(0, floorTop - 10, 1000, 10, 0);
    EvilPlayer* enemy = addEnemy(-30, floorTop, EvilPlayer::kPatrolling);
    // Set after addEnemy has placed the enemy, because a move shifts the waypoints as well.
    enemy->setWaypoints({btVector3(0, 0, 0), btVector3(100, 0, 0), btVector3(200, 0, 0)});
    // Starts with the present index and then records changes only, so a long walk to one waypoint
    // counts once. Five entries are enough to show the wrap from 2 back to 0.
    std::vector<int> visits{enemy->waypointIndex};
    for (int step = 0; step < 1500 && visits.size() < 5; ++step)
    {
        steps(1);
        if (enemy->waypointIndex != visits.back())
            visits.push_back(enemy->waypointIndex);
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1}));

    // A shift of 50 carries the whole route along: 0 becomes 50 and 200 becomes 250.
    enemy->move(50, 0);
    EXPECT_EQ(enemy->waypoints[0].x(), 50);
    EXPECT_EQ(enemy->waypoints[2].x(), 250);
    // Without waypoints an enemy with nothing to chase stands.
    EvilPlayer* idle = addEnemy(-500, floorTop, EvilPlayer::kPatrolling);
    // Lets the enemy come to rest first, so that settling is not taken for walking.
    steps(30);
    const float still = xOf(idle);
    steps(120);
    EXPECT_NEAR(xOf(idle), still, 0.5f);
    EXPECT_EQ(idle->flags & Player::kMoveFlags, 0u);
}

TEST_F(EvilPlayerTest, AnObjectThatLeftIsForgottenSoOneMadeAtItsAddressIsNotTakenForIt)
{
    addFloor();
    TestPlayer* player = addTestPlayer(0);
    EvilPlayer* enemy = addEnemy(-200);
    // Step 20, the searching one, has now run.
    stepTo(21);
    ASSERT_EQ(enemy->target, player);
    ASSERT_NE(std::find(enemy->nearby.begin(), enemy->nearby.end(), player), enemy->nearby.end());
    // Kept for comparing addresses; it must not be followed after the removal.
    const SceneObject* gone = player;
    const btVector3 lastSeen = enemy->walkTarget;
    SceneManager::getInstance()->removeObject(player);
    EXPECT_NE(enemy->target, gone) << "no reference to the freed object";
    // The target is now neither the old address nor null. Null would make the next sighting a
    // first one, with a groan.
    EXPECT_TRUE(enemy->hasTarget()) << "it had a target: the next sighting is no first one";
    EXPECT_EQ(std::find(enemy->nearby.begin(), enemy->nearby.end(), gone), enemy->nearby.end());

    // A new character, likely at the freed address, beside the enemy: not chased before it is seen,
    // and the sighting that finds it is no first one, so no groan.
    sounds.clear();
    // It stands 100 from the enemy, well within sight, yet it must go unnoticed until the search
    // of step 40.
    TestPlayer* next = addTestPlayer(-300);
    stepTo(40);
    EXPECT_EQ(enemy->walkTarget, lastSeen);
    EXPECT_EQ(next->statistics.health, 100);
    steps(1);
    EXPECT_EQ(enemy->target, next);
    EXPECT_EQ(heard("zom"), 0);
}

TEST_F(EvilPlayerTest, AnEnemyWhoseTargetLeftStopsChasingAndPatrolsAfterItsNextSearch)
{
    addFloor();
    TestPlayer* player = addTestPlayer(0);
    EvilPlayer* enemy = addEnemy(-200);
    // The waypoint lies to the left and the player to the right, so the direction of walking tells
    // patrol from chase.
    enemy->setWaypoints({btVector3(-600, 20, 0)});
    stepTo(21);
    ASSERT_EQ(enemy->target, player);
    const btVector3 lastSeen = enemy->walkTarget;
    SceneManager::getInstance()->removeObject(player);
    EXPECT_EQ(SceneManager::getInstance()->currentPlayer, nullptr);
    stepTo(40);
    EXPECT_NE(enemy->target, nullptr) << "kept until the next search, but not chased";
    EXPECT_EQ(enemy->walkTarget, lastSeen);
    // Step 40 searches, finds nobody and drops the target; the step after it takes up the
    // waypoint. The change therefore needs two steps.
    steps(1);
    EXPECT_EQ(enemy->target, nullptr);
    steps(1);
    EXPECT_EQ(enemy->walkTarget, btVector3(-600, 20, 0));
    EXPECT_TRUE(enemy->flags & Player::kLeft);
}

TEST_F(EvilPlayerTest, AHuntedPlayerHearsItsHeartAtFullVolume)
{
    addFloor();
    addTestPlayer(0);
    addEnemy(-100);
    stepTo(21);
    SoundManager* sound = SoundManager::getInstance();
    EXPECT_EQ(sound->heartVolume, 128.0f);
    EXPECT_GE(sound->heartbeatSources, 1);
}

TEST_F(EvilPlayerTest, EyesComeOnOnceAndGoOutAfterTwoHundredUnseenSteps)
{
    addFloor();
    // With no player in the scene, no sighting can light the eyes again.
    EvilPlayer* enemy = addEnemy(0, kFloorTop, EvilPlayer::kPatrolling);
    enemy->eyesOn();
    enemy->eyesOn();
    EXPECT_EQ(eyeLights(enemy), 2);
    // The eyes last through 200 steps and go out in the next. The second eyesOn above added no
    // further lights, and the two additions the enemy was built with remain.
    steps(200);
    EXPECT_TRUE(enemy->eyesLit());
    steps(1);
    EXPECT_FALSE(enemy->eyesLit());
    EXPECT_EQ(eyeLights(enemy), 0);
    EXPECT_EQ(enemy->additions.size(), 2u);
}

TEST_F(EvilPlayerTest, TheRecordReadsBackAsWrittenAndBrokenTailsAreCorrupt)
{
    auto* enemy = new EvilPlayer();
    enemy->move(30, 40);
    // Set after the move, so the record holds these very numbers. They survive being written and
    // read as text exactly.
    enemy->setWaypoints({btVector3(1.5f, 2, 0), btVector3(-3, 4.25f, 0)});
    enemy->waypointIndex = 1;
    enemy->state = EvilPlayer::kInert;
    enemy->statistics.speed = 120;
    enemy->eyesOn();
    std::ostringstream out;
    enemy->save(out);
    const std::string text = out.str();
    SceneObject::discard(enemy);
    // From the third number on this is the waypoint count, the x and y of both points and the
    // current index; z is not kept.
    const std::string tail = "1 3 2 1.5 2 -3 4.25 1 ";
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail);

    std::istringstream in(text);
    SceneObject* read = SceneObject::read(in);
    auto* back = dynamic_cast<EvilPlayer*>(read);
    ASSERT_NE(back, nullptr);
    std::ostringstream again;
    back->save(again);
    // Comparing the second writing with the first also covers fields that are not checked one by
    // one below.
    EXPECT_EQ(again.str(), text);
    EXPECT_TRUE(back->eyesLit());
    // Two lights, not four: reading the eyes back as lit must not add a second pair.
    EXPECT_EQ(eyeLights(back), 2);
    EXPECT_EQ(back->state, EvilPlayer::kInert);
    EXPECT_EQ(back->target, nullptr);
    EXPECT_EQ(back->statistics.speed, 120);
    SceneObject::discard(back);

    const std::string head = text.substr(0, text.size() - tail.size());
    // With two waypoints the index may be 0 or 1, so 2 and -1 are corrupt, as is 1 with no
    // waypoints. The others have a first number of 2, a huge or negative count, a coordinate that
    // is not a number, or an end in the middle of a point.
    for (const std::string& bad : {head + "1 3 2 1.5 2 -3 4.25 2 ", head + "1 3 2 1.5 2 -3 4.25 -1 ",
                                   head + "1 3 0 1 ", head + "2 3 0 0 ", head + "1 3 99999999 0 ",
                                   head + "1 3 -2 0 ", head + "1 3 2 1.5 2 -3 nan 1 ", head + "1 3 2 1.5 "})
    {
        // Whatever might be read is discarded, so that a record wrongly accepted leaks no object.
        recordCheck::expectCorrupt(bad, [](std::istream& stream) { SceneObject::discard(SceneObject::read(stream)); });
    }
}

TEST_F(EvilPlayerTest, AnEnemyPlayedByThePersonCallsTheOthersWithItsHands)
{
    addFloor();
    EvilPlayer* leader = addEnemy(0, kFloorTop, EvilPlayer::kInert);
    EvilPlayer* follower = addEnemy(-200, kFloorTop, EvilPlayer::kPatrolling);
    EvilPlayer* sleeper = addEnemy(200, kFloorTop, EvilPlayer::kInert);
    steps(3);
    // The aim point is where the called enemies are sent.
    leader->aimPoint = btVector3(150, 30, 0);
    sounds.clear();
    // No step runs between the press and the checks, so the call has to take effect within the
    // press itself.
    leader->inventory->current->onPrimaryPress();
    // The leader counts itself among the objects near it.
    EXPECT_EQ(leader->nearbyObjects().size(), 4u) << "the three enemies and the floor";
    EXPECT_EQ(follower->target, EvilPlayer::kAlertMarker);
    EXPECT_EQ(follower->walkTarget, btVector3(150, 30, 0));
    EXPECT_EQ(sleeper->target, nullptr) << "an inert one is not sent";
    EXPECT_TRUE(follower->eyesLit());
    // An inert enemy lights its eyes at the call although it is not sent anywhere.
    EXPECT_TRUE(sleeper->eyesLit());
    EXPECT_TRUE(leader->eyesLit());
    EXPECT_EQ(heard("zom"), 2) << "the leader and the first it called";
    // Letting go of the secondary button puts the leader's eyes out at once, without waiting for
    // them to time out.
    leader->inventory->current->onSecondaryRelease();
    EXPECT_FALSE(leader->eyesLit());
}

TEST_F(EvilPlayerTest, ThePatrolFixtureHoldsItsEnemiesAndItsNote)
{
    SceneData data = loadSceneFile(TestEnvironment::gameFolder() + "maps/fixtures/patrol.kdm", true);
    SceneManager* scene = SceneManager::getInstance();
    scene->addObjects(data);
    std::vector<EvilPlayer*> enemies;
    DialogAdd* note = nullptr;
    TestPlayer* player = nullptr;
    for (SceneObject* object : scene->sceneObjects)
    {
        if (auto* enemy = dynamic_cast<EvilPlayer*>(object))
            enemies.push_back(enemy);
        // A dynamic_cast passes null on as null, so an object for which no dialog is found is
        // skipped.
        if (auto* dialog = dynamic_cast<DialogAdd*>(object->getAddition(DialogAdd::kType)))
            note = dialog;
        if (auto* person = dynamic_cast<TestPlayer*>(object))
            player = person;
    }
    ASSERT_EQ(enemies.size(), 2u);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(note->once);
    ASSERT_EQ(note->lines.size(), 2u);
    EXPECT_EQ(note->lines[0], (DialogAdd::Line{"qq12", 200}));
    EXPECT_EQ(note->lines[1].first, "Something walks in the dark ahead.");
    // The enemies were gathered in scene order, which makes the first one the patrolling one and
    // the second the hunter.
    EvilPlayer* walker = enemies[0];
    EXPECT_EQ(walker->state, EvilPlayer::kPatrolling);
    EXPECT_EQ(walker->statistics.speed, 120);
    ASSERT_EQ(walker->waypoints.size(), 3u);
    EXPECT_EQ(enemies[1]->state, EvilPlayer::kHunting);

    scene->currentPlayer = player;
    // Four entries cover one full round of the three waypoints and the return to the first.
    std::vector<int> visits{walker->waypointIndex};
    for (int step = 0; step < 2400 && visits.size() < 4; ++step)
    {
        steps(1);
        if (walker->waypointIndex != visits.back())
            visits.push_back(walker->waypointIndex);
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(enemies[1]->target, nullptr) << "the player is far beyond its sight";
}
