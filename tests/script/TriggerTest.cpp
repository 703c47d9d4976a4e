#include "script/ScriptTestSupport.h"

#include "sceneManager/So_Addition.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <memory>

namespace {
// Sets the distance of every contact point its owner collected this step, so a real touch can be
// placed exactly at a reach. It stands before the gate among the additions.
class ContactDistance : public So_Addition
{
public:
    explicit ContactDistance(float distance) : So_Addition(0), distance(distance) {}
    void update(SceneObject* owner) override
    {
        for (btPersistentManifold* manifold : owner->physics->contacts)
            for (int i = 0; i < manifold->getNumContacts(); ++i)
                manifold->getContactPoint(i).m_distance1 = distance;
    }
    float distance;
};

// A static floor that carries the script and a crate resting on it.
class TriggerTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        floor = addBox(0, 0, 100, 5, 0);
        crate = addBox(0, 10, 5, 5, 1);
    }

    void lift() { placeAt(crate, 0, 300); }
    void putBack() { placeAt(crate, 0, 10); }

    SceneObject* floor = nullptr;
    SceneObject* crate = nullptr;
};

struct ReachCase
{
    const char* script;
    float beyondMargin;
    int fires;
};

const ReachCase kReachCases[] = {
    {"TRIGGER A", 1.0f, 1},   {"TRIGGER A", 1.01f, 0},   {"TRIGGER A", -2.0f, 1},
    {"STRIGGER A", 10.0f, 1}, {"STRIGGER A", 10.05f, 0},
};
} // namespace

TEST_F(TriggerTest, AContactCountsUpToTheOtherShapesMarginPlusTheReach)
{
    for (const ReachCase& c : kReachCases)
    {
        floor->clearAdditions();
        firedLog().clear();
        putBack();
        float margin = crate->physics->body->getCollisionShape()->getMargin();
        floor->addAddition(new ContactDistance(margin + c.beyondMargin));
        floor->addAddition(parseScript(c.script));
        steps(20);
        EXPECT_EQ(static_cast<int>(firedLog().size()), c.fires) << c.script << " at margin + " << c.beyondMargin;
    }
}

TEST_F(TriggerTest, ALongTouchFiresOnceAndAgainAfterAStepWithoutIt)
{
    floor->addAddition(parseScript("TRIGGER A"));
    steps(30);
    ASSERT_EQ(firedLog().size(), 1u);
    lift();
    steps(1);
    putBack();
    steps(30);
    EXPECT_EQ(firedLog().size(), 2u);
}

TEST_F(TriggerTest, StaticBodiesAndOthersThanThePlayerDoNotCount)
{
    // The crate's own trigger sees only the static floor.
    crate->addAddition(parseScript("TRIGGER A"));
    floor->addAddition(parseScript("TRIGGER -P B"));
    steps(30);
    EXPECT_EQ(firedText(), "");
    SceneManager::getInstance()->currentPlayer = crate;
    steps(1);
    EXPECT_EQ(firedText(), "B@31");
}

TEST_F(TriggerTest, ASwitchPassesOnAtTheStartAndTheEndOfATouch)
{
    startSounds();
    floor->addAddition(parseScript("STRIGGER A"));
    steps(30);
    lift();
    steps(5);
    ASSERT_EQ(firedLog().size(), 2u);
    std::vector<std::string> played;
    for (const SoundEvent& event : sounds)
        if (event.kind == SoundEvent::Play)
            played.push_back(event.name);
    EXPECT_EQ(played, (std::vector<std::string>{"switch.wav", "switchoff.wav"}));
}

TEST_F(TriggerTest, ASwitchWithNothingBehindItStaysSilent)
{
    startSounds();
    floor->addAddition(parseScript("STRIGGER"));
    steps(30);
    lift();
    steps(5);
    EXPECT_TRUE(
        std::none_of(sounds.begin(), sounds.end(), [](const SoundEvent& e) { return e.kind == SoundEvent::Play; }));
}

TEST_F(TriggerTest, APassedLockIsSavedLatchedAndStaysShutAfterLoading)
{
    SceneManager::getInstance()->currentPlayer = crate;
    std::unique_ptr<CallbackAdd> fresh(parseScript("TRIGGER -P LOCK CH2TH1"));
    EXPECT_EQ(recordOf(fresh.get()), "4 0 1 1 9 0 1 3 6 CH2TH1 0 ");
    floor->addAddition(fresh.release());
    steps(5);
    EXPECT_EQ(recordOf(floor->additions.back()), "4 1 1 1 9 1 1 3 6 CH2TH1 0 ");

    // The same chain with a recorder behind the LOCK, passed and read back.
    floor->clearAdditions();
    floor->addAddition(parseScript("TRIGGER -P LOCK A"));
    steps(5);
    ASSERT_EQ(firedLog().size(), 1u);
    std::istringstream saved(recordOf(floor->additions.back()));
    floor->clearAdditions();
    floor->addAddition(So_Addition::read(saved));
    lift();
    steps(1);
    putBack();
    steps(10);
    EXPECT_EQ(firedLog().size(), 1u);
}
