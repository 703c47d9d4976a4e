/*
 * Checks chapter 13 on its map in two tests that share one fixture, which starts the walk anew for
 * each. The first reads the starting state of the objects that the route depends on, without
 * stepping the world itself. The second hands the fixture to playChapter13, which drives the whole
 * route and follows it through the counts of the three watched words.
 */
#include "chapters/Chapter13Route.h"

#include "graphicsModule/LightAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

// Chapter 13 played through on its real map, started by its real set-up word.
class Chapter13WalkThrough : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
        // A skip raised in the base set-up returns only from that function, so it must be asked
        // for here before the walk starts.
        if (!IsSkipped())
            startWalk(13, registerChapter13Callbacks, {"SAVEGAME", "SECRET13", "CH13END"});
    }
};

TEST_F(Chapter13WalkThrough, EveryObjectTheLogicLooksUpIsThereAsItMustBe)
{
    const char* names[] = {"STARTPOS", "KOSZ", "SAVE", "SAVEDEST", "STATEK", "OD1", "OD2",
                           "BAJO",     "SOL1", "SOL2", "SOL3",     "BL1",    "BL2", "BL3",
                           "B0",       "B1",   "B2",   "B3",       "B4",     "B5",  "BARIER"};
    for (const char* name : names)
        EXPECT_NE(named(name), nullptr) << name;
    for (int n = 1; n <= 6; ++n)
        for (const char* end : {"A", "B"})
        {
            // Runs from D1A and D1B to D6A and D6B, a pair for each lift.
            SceneObject* marker = named("D" + std::to_string(n) + end);
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->physics->kind, 0) << "a marker collides with nothing";
        }
    for (const char* word : {"CH13GHOST", "CH13MACH", "CH13STOPMACH", "CH13BOSS", "SECRET13", "CH13STER", "CH13BAJO"})
        EXPECT_NE(holdingWord(word), nullptr) << word;
    for (int n = 1; n <= 6; ++n)
    {
        SceneObject* lift = holdingWord("CH13R" + std::to_string(n));
        ASSERT_NE(lift, nullptr);
        EXPECT_TRUE(lift->physics->isStatic());
        EXPECT_EQ(lift->name(), nullptr) << "a lift starts nameless, bound for its high end";
    }
    EXPECT_NE(named("STATEK")->getAddition(SoundSourceAdd::kType), nullptr);
    // The route moves the ship by spinning its wheel, which a static body would not follow.
    EXPECT_FALSE(named("STATEK")->physics->isStatic());
    for (const char* exhaust : {"OD1", "OD2"})
    {
        auto* stream = static_cast<ParticleEmiter*>(named(exhaust)->getAddition(ParticleEmiter::kType));
        ASSERT_NE(stream, nullptr);
        EXPECT_FLOAT_EQ(stream->properties.rate, 0);
        EXPECT_GT(named(exhaust)->physics->body->getNumConstraintRefs(), 0) << "jointed to the ship";
    }
    SceneObject* worn = holdingWord("CH13BAJO");
    auto* burning = static_cast<ParticleEmiter*>(worn->getAddition(ParticleEmiter::kType));
    ASSERT_NE(burning, nullptr);
    // Burning and harmful at the start; after the three pieces the route expects rate 0 and no
    // DamageAdd.
    EXPECT_FLOAT_EQ(burning->properties.rate, 0.6f);
    EXPECT_NE(worn->getAddition(DamageAdd::kType), nullptr);
    for (const char* lamp : {"BL1", "BL2", "BL3"})
    {
        auto* light = static_cast<LightAdd*>(named(lamp)->getAddition(LightAdd::kType));
        ASSERT_NE(light, nullptr);
        EXPECT_GE(light->properties.flicker, 2) << "its colour fades";
    }
    EXPECT_NE(named("BARIER")->getAddition(ParticleEmiter::kType), nullptr);
    // This single joint is the one the route expects gone, at a count of 0, once CH13MACH fires.
    EXPECT_EQ(named("KOSZ")->physics->body->getNumConstraintRefs(), 1);
}

TEST_F(Chapter13WalkThrough, FromTheGhostsTalkThroughTheMachineAndTheShipToTheBeatenBoss)
{
    playChapter13(*this);
    // A failed ASSERT inside playChapter13 leaves only that function, so this still runs; it also
    // shows that the secret did not fire again later in the route.
    EXPECT_EQ(timesFired("SECRET13"), 1);
}
