#include "chapters/Chapter5Route.h"

#include "flow/ChapterSequence.h"
#include "flow/ProgressBits.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/DamageCallAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace {
const char* const kNames[] = {"KOLO", "LIGM1",  "LIGM2",  "SOCK",     "PCRYS",     "SSAK",   "PRZ1",   "PRZ2",
                              "PRZ3", "PRZER1", "RURA",   "RURA2",    "PRZER2",    "TRYSK1", "TRYSK2", "SIK1",
                              "SIK2", "SIK3",   "LEJ1",   "LEJ1DEST", "LEJ1DEST2", "WODA",   "SPAD",   "GAS1",
                              "GAS2", "SCARY",  "SCARY1", "SCARY2",   "SCARY3"};
} // namespace

class Chapter5WalkTest : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        if (IsSkipped())
            return;
        prepareWalk(5, registerChapter5Callbacks, {"CH5TH", "CH5SPAD", "CH5SC", "CH5ANGAS", "CH5END", "SECRET5"});
        ASSERT_TRUE(startChapter(5));
        character()->statistics.armour = 100;
    }
};

TEST_F(Chapter5WalkTest, EveryNameIsThereAndThePlayerStartsInTheHall)
{
    for (const char* name : kNames)
        EXPECT_NE(named(name), nullptr);
    EXPECT_EQ(positionOf(player()), btVector3(-500, 90, 0));
    steps(60);
    EXPECT_NEAR(positionOf(player()).y(), 75.5f, 2.0f);
    EXPECT_EQ(chapter5route::streams(*this), 0u);
    EXPECT_FALSE(chapter5route::motorOf(*this, "KOLO")->m_enableMotor);
}

TEST_F(Chapter5WalkTest, TheMachineStageByStageThenTheBasinTheScaresAndTheGas)
{
    settleWalk();
    playChapter5(*this);
}

TEST_F(Chapter5WalkTest, TheNookBehindTheWestWallHoldsTheSecretAndItsMutterer)
{
    std::vector<EvilPlayer*> dwellers;
    for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            dwellers.push_back(static_cast<EvilPlayer*>(object));
    ASSERT_EQ(dwellers.size(), 1u);
    // A patroller without a beat stands still and outlives the scares.
    EXPECT_EQ(dwellers[0]->state, EvilPlayer::kPatrolling);
    // Up the steps and onto the top of the wall.
    putPlayerAt(-920, 515.5f);
    character()->flags = 1;
    EXPECT_TRUE(stepUntil([this] { return timesFired("SECRET5") == 1; }, 400)) << positionOf(player()).x();
    character()->flags = 0;
    physics->addScript(parseScript("LOCK CH5DELENEMIES REMOVESCRIPT"));
    steps(2);
    EXPECT_TRUE(SceneManager::getInstance()->hasObject(dwellers[0]));
}
