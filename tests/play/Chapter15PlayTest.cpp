// Chapter 15 played with the controls alone, twice, from the chapter list: along the corridor past
// its tips and its gate, down into the check hall and onto the trapdoor. With the fourteen secrets
// of the earlier chapters found the check passes, the far gate opens, the old man speaks and the
// way out ends the game in black; with one missing the floor gives way and the bad ending leads
// back to the menu.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/Text.h"
#include "input/InputModule.h"
#include "menus/MenuPanel.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <algorithm>

namespace {
class ChapterFifteenPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterFifteenPlay()
    {
        for (const char* word : {"CH15TE1", "CH15TE2", "CH15TE3", "CH15TE4", "CH15TE5", "CH15BRAMA1I",
                                 "CH15CHECKSECRET", "SECRET15", "CH15END", "BADENDING1"})
            watchedWords.push_back(word);
    }

    // Every chapter before the last one finished, and the secrets as given (in the whole game,
    // those the routes before found).
    bool start(const std::string& secrets)
    {
        setProgress("SECRETS", secrets);
        return chapterFromList(15);
    }

    // Along the corridor, through its tips and under its rising gate, and off its end into the
    // hall, onto the trapdoor's middle where the check waits.
    void downIntoTheHall()
    {
        ASSERT_NE(find("LVL15"), nullptr);
        EXPECT_EQ(armour(), 0);
        EXPECT_EQ(health(), 100);
        ASSERT_TRUE(walkTo(2800, 3000)) << state();
        for (const char* word : {"CH15TE1", "CH15TE5", "CH15TE3", "CH15TE4", "CH15BRAMA1I"})
            EXPECT_EQ(timesFired(word), 1) << word;
        EXPECT_LT(playerAt().y(), -150) << "down in the hall: " << state();
        EXPECT_EQ(timesFired("CH15CHECKSECRET"), 1) << state();
        EXPECT_EQ(lowestHealth(), 100) << "the drop does not hurt";
    }

    // Kicks heard so far: each marker of the check lights with one.
    int kicks() const { return timesPlayed("kick1.wav") + timesPlayed("kick2.wav"); }

    // The markers light one after another, each with its kick, while the player stands frozen
    // under them; the verdict follows the last.
    void sitOutTheCheck(int kicksBefore)
    {
        ASSERT_TRUE(waitUntil([&] { return kicks() > kicksBefore; }, 400)) << state();
        EXPECT_NE(movementLocked, 0) << "frozen under the markers";
        screenshot("play15_check");
        ASSERT_TRUE(waitUntil([&] { return kicks() == kicksBefore + kSecretsChecked; }, 14 * 60 + 400)) << state();
        frames(100);
    }

    static constexpr int kSecretsChecked = 14;
};

void ChapterFifteenPlay::playByTheControls()
{
    ASSERT_TRUE(start("011111111111111"));
    screenshot("play15_start");
    const int kicksBefore = kicks();
    ASSERT_NO_FATAL_FAILURE(downIntoTheHall());
    ASSERT_NO_FATAL_FAILURE(sitOutTheCheck(kicksBefore));
    EXPECT_EQ(timesFired("SECRET15"), 1) << "the last secret is the verdict";
    screenshot("play15_verdict");

    // The far gate rises: up to it, and through once its foot has gone up over the player's head.
    SceneObject* gate = find("BRAMA");
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(walkTo(3200, 900)) << state();
    constexpr float kGateHalfHeight = 250;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<btVector3> at = seen(gate);
            return !at || at->y() - kGateHalfHeight > playerAt().y() + 60;
        },
        600))
        << "the gate opens";
    ASSERT_TRUE(walkTo(3560, 900)) << state();
    // The bell and the tip by the old man.
    ASSERT_TRUE(waitUntil([this] { return tipShown().find(getText(171)) != std::string::npos; }, 120)) << state();
    EXPECT_EQ(timesFired("CH15TE2"), 1) << state();
    bool oldManSpoke = false, answered = false;
    SceneObject* old = find("OLDCHAR");
    ASSERT_NE(old, nullptr);
    waitUntil(
        [&] {
            if (Player* man = old->asPlayer())
            {
                oldManSpoke = oldManSpoke || (man->speechText && man->speechText->text == getText(379));
                for (const auto& line : man->lines)
                    oldManSpoke = oldManSpoke || line.first == getText(379);
            }
            const std::vector<std::string> said = speech();
            answered = answered || std::find(said.begin(), said.end(), getText(380)) != said.end();
            return answered;
        },
        900);
    EXPECT_TRUE(oldManSpoke);
    EXPECT_TRUE(answered);
    screenshot("play15_oldman");

    // On to the way out, under the old man's ledge.
    walkTo(4500, 900);
    ASSERT_TRUE(waitUntil([this] { return !fadeClear(); }, 600)) << state();
    frames(120);
    EXPECT_FALSE(inGame) << state();
    EXPECT_EQ(timesFired("CH15END"), 1);
    frames(600);
    EXPECT_EQ(graphics->fullScreenFadeTarget[3], 1.0f) << "the ending is black for good";
    EXPECT_EQ(lowestHealth(), 100);
    EXPECT_EQ(deaths(), 0);
}

TEST_F(ChapterFifteenPlay, WithEveryEarlierSecretTheWayOutEndsTheGameInBlack)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

TEST_F(ChapterFifteenPlay, WithOneSecretMissingTheFloorGivesWayIntoTheBadEnding)
{
    ASSERT_TRUE(start("001111111111111"));
    const int kicksBefore = kicks();
    ASSERT_NO_FATAL_FAILURE(downIntoTheHall());
    ASSERT_NO_FATAL_FAILURE(sitOutTheCheck(kicksBefore));
    EXPECT_EQ(timesFired("SECRET15"), 0);
    EXPECT_TRUE(hasPlayed("clunk1.wav")) << "the trapdoor gives way";
    ASSERT_TRUE(waitUntil([this] { return tipShown() == getText(332); }, 1500)) << state();
    EXPECT_EQ(player(), nullptr) << "the pit kills";
    screenshot("play15_bad");
    // A key cuts each of the ending's waits short.
    frames(200);
    tap(kKeySpace);
    ASSERT_TRUE(waitUntil([this] { return tipShown() == getText(333); }, 600));
    frames(200);
    tap(kKeySpace);
    ASSERT_TRUE(
        waitUntil([] { return mainMenuFrame != nullptr && InputModule::getInstance()->hasFrame(mainMenuFrame); }, 900));
    EXPECT_EQ(timesFired("CH15END"), 0);
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(15, playInTheRow<ChapterFifteenPlay>);
} // namespace
