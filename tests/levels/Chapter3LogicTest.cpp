#include "chapters/LevelLogicTest.h"

#include "levels/LevelActions.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"

namespace {
class Chapter3Test : public LevelLogicTest
{
protected:
    void SetUp() override
    {
        LevelLogicTest::SetUp();
        if (IsSkipped())
            return;
        player = addPlayer(0, 500);
    }

    static SceneObject* withEmitter(SceneObject* object)
    {
        ParticleProperties properties;
        properties.lifetime = 10;
        object->addAddition(new ParticleEmiter(properties));
        return object;
    }

    // A static anchor joined to the body, the body second.
    void hang(SceneObject* object)
    {
        SceneObject* anchor = box("", originOf(object).x(), originOf(object).y() + 30, 2, 2, 0);
        physics->addJoint(new btPoint2PointConstraint(*anchor->physics->body, *object->physics->body,
                                                      btVector3(0, -20, 0), btVector3(0, 10, 0)));
    }

    static EvilPlayer* inertEnemy(const std::string& name, float x, float y)
    {
        auto* enemy = new EvilPlayer();
        enemy->state = EvilPlayer::kInert;
        enemy->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
        SceneManager::getInstance()->addObject(enemy);
        named(enemy, name);
        return enemy;
    }

    TestPlayer* player = nullptr;
};

TEST_F(Chapter3Test, TheGateShutsIsPoundedAndRisesWhenTheBlockLeavesItsHolders)
{
    listenAt = btVector3(-350, 100, 0);
    SceneObject* gate = box("WGATE", -350, 159, 10, 60);
    box("H1", 200, 0, 20, 5);
    SceneObject* h2 = box("H2", 240, 0, 20, 5);
    box("BLOCK", 220, 16, 30, 10, 2);
    steps(20);
    fire("CH3CL1");
    int s = nextStep();
    stepThrough(s + 21);
    EXPECT_GT(originOf(gate).y(), 33.0f);
    stepThrough(s + 22);
    EXPECT_FLOAT_EQ(originOf(gate).y(), 33.0f);
    stepThrough(s + 58);
    EXPECT_TRUE(enemies().empty());
    stepThrough(s + 59);
    std::vector<EvilPlayer*> six = enemies();
    ASSERT_EQ(six.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(originOf(six[i]).x(), -595.0f + 20 * i);
        EXPECT_FLOAT_EQ(originOf(six[i]).y(), 0.0f);
        ASSERT_EQ(six[i]->waypoints.size(), 3u);
        EXPECT_EQ(six[i]->waypoints[2], btVector3(-185, 1045, 0));
    }
    EXPECT_EQ(linesOf(*player), (std::vector<std::string>{"text 114/180", " /30", "text 115/180"}));
    stepThrough(s + 1046);
    std::vector<int> blows;
    for (int step : stepsOf("stomp.wav"))
        blows.push_back(step - s);
    EXPECT_EQ(blows, (std::vector<int>{118, 197, 296, 355, 374, 493, 592, 651, 670, 789, 888, 947, 1046, 1046}));
    steps(200);
    EXPECT_FLOAT_EQ(originOf(gate).y(), 33.0f) << "the block holds the gate down";
    EXPECT_TRUE(stepsOf("thud.wav").empty());
    h2->physics->body->getWorldTransform().setOrigin(btVector3(2000, 0, 0));
    physics->refreshBounds(h2->physics);
    for (int i = 0; i < 3 && stepsOf("thud.wav").empty(); ++i)
        steps(1);
    EXPECT_EQ(stepsOf("thud.wav").size(), 1u);
    EXPECT_NE(std::find(player->lines.begin(), player->lines.end(), std::make_pair(std::string("text 116"), 100)),
              player->lines.end());
    steps(30);
    EXPECT_FLOAT_EQ(originOf(gate).y(), 159.0f);
}

TEST_F(Chapter3Test, WithoutTheBlockTheCheckGoesOnPoundingEverySeventySteps)
{
    listenAt = btVector3(-350, 100, 0);
    box("WGATE", -350, 33, 10, 60);
    physics->stepCount = 135;
    fire("CH3BLOCKCHECKI");
    steps(200);
    EXPECT_EQ(stepsOf("stomp.wav"), (std::vector<int>{141, 211, 281}));
    EXPECT_FALSE(physics->globalScripts.empty());
}

// Plays the tones as the switches would, one a step.
class TonePuzzleTest : public Chapter3Test
{
protected:
    void SetUp() override
    {
        Chapter3Test::SetUp();
        if (IsSkipped())
            return;
        listenAt = btVector3(0, 0, 0);
        forpar = withEmitter(box("FORPAR", 0, 0, 5, 5));
        drop = box("DROP", 100, 200, 10, 10, 20);
        hang(drop);
        veil = named(box("", 300, 0, 20, 20, 0, 0), "OBSCUR", "OBSCURED -O");
        gateEnd = box("GATEND", 1000, 918, 20, 40);
    }

    int play(const std::vector<int>& tones)
    {
        for (int tone : tones)
        {
            fire("CH3TON" + std::to_string(tone));
            steps(1);
        }
        return levelState[0];
    }

    SceneObject* forpar = nullptr;
    SceneObject* drop = nullptr;
    SceneObject* veil = nullptr;
    SceneObject* gateEnd = nullptr;
};

TEST_F(TonePuzzleTest, TheFirstMelodyReleasesTheWeightAndTheVeilFades)
{
    EXPECT_EQ(play({1, 3, 5, 2}), 4);
    EXPECT_EQ(play({3}), 0) << "a wrong tone starts again";
    EXPECT_EQ(play({1, 1, 3, 5, 2, 4}), 5);
    EXPECT_EQ(drop->physics->body->getNumConstraintRefs(), 0);
    float r, g, b, before, after;
    veil->graphics->getColor(r, g, b, before);
    steps(20);
    veil->graphics->getColor(r, g, b, after);
    EXPECT_LT(after, before - 0.1f) << "the veil fades out";
    EXPECT_FALSE(stepsOf("anxiety1.wav").empty());
    auto* emitter = static_cast<ParticleEmiter*>(forpar->getAddition(ParticleEmiter::kType));
    EXPECT_TRUE(emitter->randomSpeed);
    EXPECT_FLOAT_EQ(emitter->properties.startColor[0], 1) << "tone 4's yellow";
    EXPECT_FLOAT_EQ(emitter->properties.startColor[1], 1);
    EXPECT_FLOAT_EQ(emitter->properties.startColor[2], 0.1f);
}

TEST_F(TonePuzzleTest, TheSecondMelodyOpensTheEndGateAndLightensTurl)
{
    SceneObject* turl = box("TURL", 600, 0, 10, 10, 4);
    play({1, 3, 5, 2, 4});
    struct Case
    {
        std::vector<int> tones;
        int state;
    };
    const Case cases[] = {{{3, 1, 4, 5, 5}, 5}, {{3, 1, 4, 2}, 5}, {{3, 1, 3}, 6}, {{3, 1, 4, 5, 1, 4, 5}, 12}};
    for (const Case& c : cases)
    {
        levelState[0] = 0;
        EXPECT_EQ(play(c.tones), c.state) << c.tones.size();
    }
    EXPECT_TRUE(stepsOf("quake.wav").empty());
    int s = nextStep();
    EXPECT_EQ(play({5}), 13);
    EXPECT_EQ(stepsOf("quake.wav"), std::vector<int>{s});
    setBodyMass(turl, 100);
    steps(1);
    EXPECT_NEAR(originOf(gateEnd).y(), 918.4f, 0.01f);
    steps(9);
    EXPECT_FLOAT_EQ(originOf(gateEnd).y(), 920.0f);
    EXPECT_FLOAT_EQ(turl->physics->body->getInvMass(), 0.25f) << "TURL is light again";
}

TEST_F(Chapter3Test, TheHintsPlayTheirMelodiesAtTheirSteps)
{
    SceneObject* owner = withEmitter(box("HINT", 0, 0, 5, 5));
    struct Hint
    {
        const char* word;
        int period;
        std::vector<std::pair<int, int>> tones;
    };
    const Hint hints[] = {
        {"CH3PLAY", 600, {{79, 1}, {159, 3}, {239, 5}, {319, 2}, {399, 4}, {679, 1}, {759, 3}}},
        {"CH3PLAY2", 700, {{49, 3}, {99, 1}, {149, 4}, {199, 5}, {299, 1}, {349, 4}, {399, 5}, {499, 5}, {749, 3}}},
    };
    for (const Hint& hint : hints)
    {
        std::vector<std::pair<int, int>> heardTones;
        for (int c = 0; c < 760; ++c)
        {
            heard.clear();
            physics->stepCount = c;
            fire(hint.word, owner);
            for (int tone = 1; tone <= 5; ++tone)
                if (heardAnyTime("tone" + std::to_string(tone) + ".wav"))
                    heardTones.push_back({c, tone});
        }
        EXPECT_EQ(heardTones, hint.tones) << hint.word;
    }
}

TEST_F(Chapter3Test, PowerBrightensTheLightsInThreeStepsTheFourthOnlyCracklesAndStopPutsTheLiftLightOut)
{
    SceneObject* liftLight = box("", 6029, 1400, 5, 5, 0, 0);
    LightAdd* lift[2] = {addLight(liftLight, 0, 0, 0, 0), addLight(liftLight, 0, 0, 0, 0)};
    named(liftLight, "WINL");
    SceneObject* circuitLight = box("", 6100, 1400, 5, 5, 0, 0);
    LightAdd* circuit[2] = {addLight(circuitLight, 0, 0, 0, 0), addLight(circuitLight, 0, 0, 0, 0)};
    named(circuitLight, "POWERL");
    SceneObject* socket = withEmitter(box("SOCKET", 6200, 1300, 5, 5));
    listenAt = originOf(socket);
    struct Level
    {
        float first[3];
        float second[3];
    };
    const Level levels[] = {{{0.2333f, 0.2333f, 0}, {0.3f, 0.1f, 0.1f}},
                            {{0.4667f, 0.4667f, 0}, {0.6f, 0.2f, 0.1f}},
                            {{0.7f, 0.7f, 0}, {0.9f, 0.3f, 0.1f}}};
    for (const Level& level : levels)
    {
        fire("CH3POWER1", socket);
        for (LightAdd** pair : {lift, circuit})
        {
            EXPECT_NEAR(pair[0]->properties.red, level.first[0], 1e-4);
            EXPECT_NEAR(pair[0]->properties.green, level.first[1], 1e-4);
            EXPECT_NEAR(pair[0]->properties.blue, level.first[2], 1e-4);
            EXPECT_EQ(pair[0]->properties.flicker, 48);
            EXPECT_NEAR(pair[1]->properties.red, level.second[0], 1e-4);
            EXPECT_NEAR(pair[1]->properties.green, level.second[1], 1e-4);
            EXPECT_NEAR(pair[1]->properties.blue, level.second[2], 1e-4);
            EXPECT_EQ(pair[1]->properties.flicker, 49);
        }
    }
    EXPECT_EQ(levelState[1], 3);
    EXPECT_TRUE(stepsOf("electroend.wav").empty());
    fire("CH3POWER1", socket);
    EXPECT_EQ(levelState[1], 3);
    EXPECT_EQ(stepsOf("electroend.wav").size(), 1u);
    EXPECT_NEAR(lift[1]->properties.red, 0.9f, 1e-4);

    listenAt = originOf(liftLight);
    fire("CH3WINSTOP");
    EXPECT_EQ(stepsOf("electroend.wav").size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(lift[i]->properties.red + lift[i]->properties.green + lift[i]->properties.blue, 0) << i;
        EXPECT_EQ(lift[i]->properties.flicker, 48 + i);
    }
    EXPECT_NEAR(circuit[0]->properties.red, 0.7f, 1e-4) << "the circuit's own light stays";
    EXPECT_EQ(levelState[1], 3);
}

TEST_F(Chapter3Test, AnOwnerWithoutABodySoundsNoToneAndNoStopButStillBurstsAndGoesDark)
{
    auto bodiless = [] {
        auto* object = new SceneObject(nullptr, nullptr, SceneObject::kKindPlain);
        SceneManager::getInstance()->addObject(object);
        return object;
    };
    SceneObject* hint = withEmitter(bodiless());
    physics->stepCount = 79;
    fire("CH3PLAY", hint);
    EXPECT_TRUE(static_cast<ParticleEmiter*>(hint->getAddition(ParticleEmiter::kType))->randomSpeed)
        << "the burst needs no body";
    SceneObject* liftLight = bodiless();
    LightAdd* lights[2] = {addLight(liftLight, 0.7f, 0.7f, 0, 48), addLight(liftLight, 0.9f, 0.3f, 0.1f, 49)};
    named(liftLight, "WINL");
    fire("CH3WINSTOP");
    for (LightAdd* light : lights)
        EXPECT_EQ(light->properties.red + light->properties.green + light->properties.blue, 0);
    EXPECT_TRUE(heard.empty()) << "nothing sounds at the origin";
}

TEST_F(Chapter3Test, TheThirdChargeOfTheSecondCircuitWakesTheBoxedEyes)
{
    std::vector<EvilPlayer*> boxed;
    for (int n = 1; n <= 6; ++n)
        boxed.push_back(inertEnemy("ZL" + std::to_string(n), 40.0f * n, 0));
    SceneObject* socket = box("SOCKET2", 0, -100, 5, 5);
    fire("CH3POWER2", socket);
    fire("CH3POWER2", socket);
    steps(300);
    EXPECT_FALSE(boxed[0]->eyesLit());
    fire("CH3POWER2", socket);
    int s = nextStep();
    stepThrough(s + 223);
    EXPECT_FALSE(boxed[5]->eyesLit());
    stepThrough(s + 224);
    for (EvilPlayer* enemy : boxed)
        EXPECT_TRUE(enemy->eyesLit());
    fire("CH3POWER2", socket);
    EXPECT_TRUE(physics->globalScripts.empty()) << "a fourth charge schedules nothing";
}

class LiftTest : public Chapter3Test
{
protected:
    void SetUp() override
    {
        Chapter3Test::SetUp();
        if (IsSkipped())
            return;
        lift = box("WINDA", 6029, 1180, 40, 5);
        buttons[0] = named(box("", 5900, 1200, 5, 5, 0, 0), "BUTTON1", "LOCK UNLOCK");
        buttons[1] = named(box("", 5900, 1900, 5, 5, 0, 0), "BUTTON2", "LOCK UNLOCK");
    }

    bool latched(int button) const
    {
        return static_cast<LockAdd*>(buttons[button]->getAddition(LockAdd::kType))->latch;
    }

    SceneObject* lift = nullptr;
    SceneObject* buttons[2] = {};
};

TEST_F(LiftTest, AnUnchargedButtonSpeaksAndAChargedOneRidesWithMovementLockedForTheFirstSteps)
{
    levelState[1] = 2;
    fire("CH3WINBUT1", buttons[0]);
    EXPECT_EQ(linesOf(*player), std::vector<std::string>{"text 117/217"});
    steps(1);
    fire("CH3WINBUT1", buttons[0]);
    EXPECT_EQ(player->lines.size(), 0u) << "not while the player is saying a line";
    player->stopTalk();
    levelState[1] = 3;
    levelState[2] = 3;
    fire("CH3WINBUT1", buttons[0]);
    EXPECT_TRUE(latched(0));
    int s = nextStep();
    steps(1);
    EXPECT_NEAR(originOf(lift).y(), 1181.2f, 1e-3);
    fire("CH3WINBUT2", buttons[1]);
    EXPECT_FALSE(latched(1)) << "one ride at a time";
    stepThrough(s + 58);
    EXPECT_NE(movementLocked, 0);
    stepThrough(s + 59);
    EXPECT_EQ(movementLocked, 0);
    stepThrough(s + 100);
    EXPECT_NEAR(originOf(lift).y(), 1300.0f, 0.01f);
    steps(2);
    EXPECT_TRUE(physics->globalScripts.empty());
    fire("CH3WINBUT2", buttons[1]);
    EXPECT_TRUE(latched(1));
    steps(10);
    EXPECT_NEAR(originOf(lift).y(), 1312.0f, 1e-3) << "the second stop's ride runs after the first";
}

TEST_F(LiftTest, ARideShorterThanItsLockLeavesMovementFree)
{
    lift->physics->body->getWorldTransform().setOrigin(btVector3(6029, 1288, 0));
    levelState[1] = 3;
    fire("CH3WINBUT1", buttons[0]);
    steps(9);
    EXPECT_NE(movementLocked, 0);
    steps(2);
    EXPECT_FLOAT_EQ(originOf(lift).y(), 1300.0f);
    EXPECT_EQ(movementLocked, 0);
    steps(100);
    EXPECT_EQ(movementLocked, 0);
}

TEST_F(LiftTest, ARideThatArrivesInItsFirstStepsEndsWithMovementFree)
{
    // At its stop, a fraction of a step below it, one step below it, two steps below it.
    for (float start : {1300.0f, 1299.5f, 1298.8f, 1297.6f})
    {
        SCOPED_TRACE(start);
        lift->physics->body->getWorldTransform().setOrigin(btVector3(6029, start, 0));
        levelState[1] = 3;
        levelState[4] = 0;
        movementLocked = 0;
        static_cast<LockAdd*>(buttons[0]->getAddition(LockAdd::kType))->unlock();
        fire("CH3WINBUT1", buttons[0]);
        steps(5);
        EXPECT_FLOAT_EQ(originOf(lift).y(), 1300.0f);
        EXPECT_EQ(movementLocked, 0);
        EXPECT_TRUE(physics->globalScripts.empty());
        steps(300);
        EXPECT_EQ(movementLocked, 0);
    }
}

TEST_F(LiftTest, AButtonWithoutALockScriptRidesLatchingNothing)
{
    SceneObject* bare = box("BARE", 5800, 1200, 5, 5);
    levelState[1] = 3;
    fire("CH3WINBUT1", bare);
    steps(20);
    EXPECT_NEAR(originOf(lift).y(), 1204.0f, 1e-3);
    levelState[2] = 1;
    fire("CH3WINBUT2");
    fire("CH3POWER2");
    EXPECT_EQ(levelState[2], 1) << "an ownerless socket changes nothing";
    EXPECT_EQ(physics->globalScripts.size(), 1u) << "an ownerless button starts no ride";
}

TEST_F(Chapter3Test, TheBoxesOpenOneByOneAfterTheEyes)
{
    SceneObject* weight = box("WIODD", 500, 300, 10, 10, 2);
    hang(weight);
    EvilPlayer* guard = inertEnemy("WIOD", 500, 100);
    std::vector<EvilPlayer*> boxed;
    std::vector<SceneObject*> lids;
    for (int n = 1; n <= 6; ++n)
    {
        std::string digit = std::to_string(n);
        boxed.push_back(inertEnemy("ZL" + digit, 100.0f * n, 0));
        lids.push_back(box("ZLD" + digit, 100.0f * n, 40, 15, 3, 1));
        hang(lids.back());
        box("ZLD" + digit + "A", 100.0f * n + 20, 40, 3, 3, 1);
    }
    listenAt = btVector3(350, 0, 0);
    fire("CH3OP");
    EXPECT_EQ(weight->physics->body->getNumConstraintRefs(), 0);
    EXPECT_EQ(guard->state, EvilPlayer::kHunting);
    EXPECT_EQ(levelState[3], 0);
    fire("CH3OP");
    EXPECT_EQ(levelState[3], 1);
    fire("CH3OP");
    int s = nextStep();
    stepThrough(s + 68);
    EXPECT_FALSE(boxed[0]->eyesLit());
    stepThrough(s + 69);
    EXPECT_TRUE(boxed[0]->eyesLit());
    for (int n = 1; n <= 6; ++n)
    {
        int opens = s + 69 + 69 * n;
        std::string lid = "ZLD" + std::to_string(n);
        stepThrough(opens - 1);
        EXPECT_EQ(boxed[n - 1]->state, EvilPlayer::kInert) << n;
        stepThrough(opens);
        EXPECT_EQ(boxed[n - 1]->state, EvilPlayer::kHunting) << n;
        EXPECT_EQ(lids[n - 1]->physics->body->getNumConstraintRefs(), 0) << n;
        EXPECT_FALSE(lids[n - 1]->physics->collides()) << n;
        EXPECT_FALSE(findNamedObject(lid + "A")->physics->collides()) << n;
        EXPECT_EQ(stepsOf("clunk.wav").back(), opens) << n;
    }
    stepThrough(s + 69 + 69 * 6 + 70);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(findNamedObject("ZLD" + std::to_string(n)), nullptr) << "lid " << n << " stripped";
    EXPECT_EQ(stepsOf("clunk.wav").size(), 6u) << "the third CH3OP started nothing";
}

TEST_F(Chapter3Test, ALidIsStrippedSixtyStepsAfterItOpens)
{
    inertEnemy("ZL1", 100, 0);
    SceneObject* lid = box("ZLD1", 100, 40, 15, 3, 1);
    hang(lid);
    box("ZLD1A", 120, 40, 3, 3, 1);
    fire("CH3ZL1");
    int s = nextStep();
    stepThrough(s + 58);
    EXPECT_NE(findNamedObject("ZLD1"), nullptr);
    stepThrough(s + 59);
    EXPECT_EQ(findNamedObject("ZLD1"), nullptr);
    EXPECT_TRUE(lid->additions.empty());
}

TEST_F(Chapter3Test, StayHoldsABodyInMidAirWithoutGatheringSpeed)
{
    SceneObject* held = named(box("", 0, 300, 10, 10, 1), "HELD", "CH3STAY");
    steps(600);
    EXPECT_FLOAT_EQ(originOf(held).y(), 300.0f);
    EXPECT_FLOAT_EQ(held->physics->body->getLinearVelocity().length(), 0.0f);
    held->removeAddition(held->additions.back());
    SceneObject* dropped = box("", 100, 300, 10, 10, 1);
    steps(30);
    EXPECT_LT(originOf(held).y(), 299.0f);
    EXPECT_LT(300 - originOf(held).y(), 1.5f * (300 - originOf(dropped).y())) << "let go, it falls about as from rest";
}

TEST_F(Chapter3Test, SwitchesAndPlatesActOnlyWhenAllArePressedAndDisarmTheirOwner)
{
    box("FLOOR", 0, -20, 1000, 20);
    SceneObject* anchor = box("", 0, 400, 2, 2, 0);
    SceneObject* held = box("SCHG", 0, 350, 10, 10, 1);
    physics->addJoint(new btPoint2PointConstraint(*anchor->physics->body, *held->physics->body, btVector3(0, -25, 0),
                                                  btVector3(0, 25, 0)));
    box("BLEND", -1480, 490, 20, 40);
    SceneObject* sw1 = named(box("", -200, 5, 20, 5, 0), "SW1", "DELAY 20 CH3SWITCH");
    box("SW2", -100, 5, 20, 5);
    SceneObject* plate = named(box("", 200, 5, 20, 5, 0), "WCI3", "DELAY 20 CH3WCISK");
    box("WCI1", 300, 5, 20, 5);
    box("WCI2", 400, 5, 20, 5);
    steps(60);
    EXPECT_FALSE(sw1->additions.empty());
    EXPECT_FALSE(plate->additions.empty());
    for (float x : {-200.0f, 200.0f, 300.0f})
        box("", x, 20, 8, 8, 1);
    steps(60);
    EXPECT_FALSE(sw1->additions.empty()) << "one switch pressed";
    EXPECT_FALSE(plate->additions.empty()) << "two plates pressed";
    box("", -100, 20, 8, 8, 1);
    box("", 400, 20, 8, 8, 1);
    steps(60);
    EXPECT_TRUE(sw1->additions.empty());
    EXPECT_TRUE(plate->additions.empty());
    EXPECT_EQ(held->physics->body->getNumConstraintRefs(), 0);
    EXPECT_FALSE(held->physics->collides()) << "SCHG drops through";
    EXPECT_FLOAT_EQ(originOf(findNamedObject("BLEND")).y(), 500.0f);
}

TEST_F(Chapter3Test, TurlIsHeavyWhenTouchedAndTheWaveComesInSixGroups)
{
    box("FLOOR", 0, -20, 1000, 20);
    SceneObject* turl = box("TURL", 0, 10, 10, 10, 4);
    SceneObject* toucher = named(box("", 0, 40, 10, 10, 1), "TOUCHER", "CH3TURL");
    steps(30);
    EXPECT_FLOAT_EQ(turl->physics->body->getInvMass(), 0.01f);
    EXPECT_TRUE(toucher->additions.empty());
    fire("CH3TURLL");
    EXPECT_FLOAT_EQ(turl->physics->body->getInvMass(), 0.25f);

    fire("CH3LSPAWN");
    int s = nextStep();
    std::vector<size_t> counts;
    for (int k = 1; k <= 6; ++k)
    {
        stepThrough(s + 69 * k);
        counts.push_back(enemies().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 3, 4, 5, 6, 7}));
    EvilPlayer* last = enemies().back();
    EXPECT_FLOAT_EQ(originOf(last).x(), 931.0f);
    EXPECT_FLOAT_EQ(originOf(last).y(), 868.0f);
    EXPECT_EQ(last->waypoints, std::vector<btVector3>{btVector3(-185, 1045, 0)});
}

TEST_F(Chapter3Test, TheTalkFreezesMovementForAThousandSteps)
{
    fire("CH3LSPAWNS");
    int s = nextStep();
    steps(1);
    EXPECT_NE(movementLocked, 0);
    EXPECT_EQ(player->lines.size(), 8u);
    stepThrough(s + 998);
    EXPECT_NE(movementLocked, 0);
    stepThrough(s + 999);
    EXPECT_EQ(movementLocked, 0);
}
} // namespace
