#include "chapters/LevelLogicTest.h"

namespace {
// The colour pit: two places on the floor, the two blocks, the platform, the lights and a player
// beside them.
class Chapter2Test : public LevelLogicTest
{
protected:
    void SetUp() override
    {
        LevelLogicTest::SetUp();
        if (IsSkipped())
            return;
        listenAt = btVector3(2672, -800, 0);
        box("", 2600, -1300, 600, 20, 0);
        box("RED", 2500, -1275, 30, 5);
        box("YELLOW", 2700, -1275, 30, 5);
        move = box("MOVE", 2672, -799, 40, 5);
        mainLight = named(box("", 2600, -1100, 5, 5, 0, 0), "MAINL");
        addLight(mainLight, 1, 1, 1, 2);
        lig = named(box("", 2800, -1100, 5, 5, 0, 0), "LIG");
        addLight(lig, 1, 1, 1, 0);
        player = addPlayer(2300, -1264);
    }

    // Puts each block on the place named, or on the bare floor for "".
    void placeBlocks(const std::string& redOn, const std::string& yellowOn)
    {
        auto xOf = [](const std::string& place, float bare) {
            return place == "RED" ? 2500.0f : place == "YELLOW" ? 2700.0f : bare;
        };
        redBlock = named(box("", xOf(redOn, 2400), -1255, 10, 10, 1), "REDC");
        yellowBlock = named(box("", xOf(yellowOn, 2900), -1255, 10, 10, 1), "YELLOWC", "LOCK CH2COLORS UNLOCK");
        steps(60);
    }

    SceneObject* move = nullptr;
    SceneObject* mainLight = nullptr;
    SceneObject* lig = nullptr;
    SceneObject* redBlock = nullptr;
    SceneObject* yellowBlock = nullptr;
    TestPlayer* player = nullptr;
};

TEST_F(Chapter2Test, TheRightAnswerSendsThePlatformDownWithAMysterySound)
{
    placeBlocks("RED", "YELLOW");
    EXPECT_FLOAT_EQ(originOf(move).y(), -809) << "the right answer's slide ran";
    EXPECT_TRUE(heardAnyTime("mystery.wav"));
    EXPECT_TRUE(enemies().empty());
    auto* latch = static_cast<LockAdd*>(yellowBlock->getAddition(LockAdd::kType));
    ASSERT_NE(latch, nullptr);
    EXPECT_TRUE(latch->latch) << "the answer ends the block's repeating check";
}

TEST_F(Chapter2Test, AWrongAnswerDarkensThePitAndLetsFiveDeadlyEnemiesLoose)
{
    struct Case
    {
        float redX;
        float yellowX;
        const char* what;
    };
    for (Case wrong : {Case{2480, 2520, "both on red"}, Case{2680, 2720, "both on yellow"},
                       Case{2700, 2900, "red on yellow, yellow on the floor"}})
    {
        SCOPED_TRACE(wrong.what);
        TearDown();
        SetUp();
        redBlock = named(box("", wrong.redX, -1255, 10, 10, 1), "REDC");
        yellowBlock = named(box("", wrong.yellowX, -1255, 10, 10, 1), "YELLOWC");
        steps(40);
        fire("CH2COLORS");
        EXPECT_EQ(linesOf(*player), std::vector<std::string>{"text 83/60"});
        int first = nextStep();
        steps(69);
        EXPECT_TRUE(enemies().empty());
        steps(1);
        EXPECT_TRUE(heardAt("stomp1.wav", first + 69));
        EXPECT_TRUE(heardAt("anxiety2.wav", first));
        std::vector<EvilPlayer*> loose = enemies();
        const float spawn[5][2] = {{2779, -1197}, {2679, -1217}, {2879, -1257}, {2679, -1197}, {2479, -1397}};
        ASSERT_EQ(loose.size(), 5u);
        for (size_t i = 0; i < loose.size(); ++i)
        {
            EXPECT_NEAR(originOf(loose[i]).x(), spawn[i][0], 1);
            EXPECT_NEAR(originOf(loose[i]).y(), spawn[i][1], 1);
            EXPECT_EQ(loose[i]->statistics.speed, 500);
            EXPECT_EQ(loose[i]->statistics.pushStrength, 12);
            EXPECT_EQ(loose[i]->statistics.attackDamage, 101);
        }
        auto* light = static_cast<LightAdd*>(mainLight->getAddition(LightAdd::kType));
        EXPECT_EQ(light->properties.red, 1);
        EXPECT_EQ(light->properties.green, 0);
        for (const char* name : {"REDC", "YELLOWC", "RED", "YELLOW", "LIG"})
            EXPECT_EQ(findNamedObject(name), nullptr) << name << " keeps its additions";
        EXPECT_FLOAT_EQ(GraphicsModule::getInstance()->ambientTarget[0], 0.1f);
    }
}

TEST_F(Chapter2Test, OneBlockRightAndTheOtherOnTheFloorDoesNothing)
{
    placeBlocks("RED", "");
    fire("CH2COLORS");
    steps(100);
    EXPECT_TRUE(enemies().empty());
    EXPECT_TRUE(player->lines.empty());
    EXPECT_NEAR(originOf(move).y(), -799, 0.01);
    EXPECT_FALSE(heardAnyTime("anxiety2.wav"));
}

TEST_F(Chapter2Test, ATipStopsTheWorldUntilAKeyOrTenThousandSteps)
{
    named(box("", 2300, -1250, 5, 5, 0, 0), "TH1");
    fire("CH2TH1");
    int s = nextStep();
    steps(1);
    EXPECT_FALSE(simulationEnabled);
    EXPECT_EQ(findNamedObject("TH1"), nullptr) << "the pickup is spent";
    InputModule* input = InputModule::getInstance();
    struct Moment
    {
        int step;
        bool tipShown;
        bool simulation;
    };
    const Moment moments[] = {{s + 98, false, false},    {s + 99, true, false},     {s + 10196, true, false},
                              {s + 10197, false, false}, {s + 10295, false, false}, {s + 10296, false, true}};
    for (const Moment& moment : moments)
    {
        steps(moment.step - nextStep() + 1);
        EXPECT_EQ(input->tipFrame != nullptr, moment.tipShown) << moment.step - s;
        EXPECT_EQ(simulationEnabled, moment.simulation) << moment.step - s;
    }
    steps(s + 10344 - nextStep() + 1);
    EXPECT_TRUE(player->lines.empty() && player->textTimer < 0);
    steps(1);
    EXPECT_FALSE(player->lines.empty() && player->textTimer < 0) << "the remark comes 49 steps on";
}

TEST_F(Chapter2Test, OnlyOneOfTheHangingWeightsFalls)
{
    SceneObject* weights[2] = {box("LIA1", 2000, -900, 10, 10, 2), box("LIA2", 2100, -900, 10, 10, 2)};
    for (SceneObject* weight : weights)
        physics->addJoint(new btPoint2PointConstraint(*weight->physics->body, btVector3(0, 10, 0)));
    named(box("", 2100, -1275, 20, 5, 0), "LIA1T", "TRIGGER -P LOCK CH2LIA1");
    named(box("", 2400, -1275, 20, 5, 0), "LIA2T", "TRIGGER -P LOCK CH2LIA2");
    player->physics->body->getWorldTransform().setOrigin(btVector3(2400, -1254, 0));
    steps(20);
    EXPECT_EQ(weights[1]->physics->body->getNumConstraintRefs(), 0) << "the weight over the pressed trigger fell";
    player->physics->body->getWorldTransform().setOrigin(btVector3(2100, -1254, 0));
    steps(20);
    EXPECT_EQ(weights[0]->physics->body->getNumConstraintRefs(), 1) << "the other stays up";
    EXPECT_EQ(stepsOf("clunk2.wav").size(), 1u);
}

TEST_F(Chapter2Test, ThePlatformsFirstJourneyQuakesAndEndsAtItsStop)
{
    move->physics->body->getWorldTransform().setOrigin(btVector3(2779, -1167, 0));
    fire("CH2MOVE1");
    EXPECT_TRUE(heardAnyTime("quake.wav"));
    steps(2);
    EXPECT_FLOAT_EQ(originOf(move).y(), -1172);
    steps(2);
    EXPECT_FLOAT_EQ(originOf(move).y(), -1177);
    steps(1);
    EXPECT_TRUE(physics->globalScripts.empty()) << "the slide ends on arrival";
    EXPECT_FLOAT_EQ(originOf(move).y(), -1177);
}

TEST_F(Chapter2Test, TheSecondWaveComesAtEightThousandTwoHundred)
{
    fire("CH2SPAWNMONSTERS2");
    std::vector<EvilPlayer*> wave = enemies();
    ASSERT_EQ(wave.size(), 5u);
    EXPECT_NEAR(originOf(wave[2]).x(), 8220, 1);
    EXPECT_NEAR(originOf(wave[4]).y(), 150, 1);
    for (EvilPlayer* enemy : wave)
        EXPECT_EQ(enemy->statistics.speed, 220);
}
} // namespace
