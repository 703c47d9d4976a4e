// The saves a route made, each loaded as the game loads the last save after a death, and the
// player left standing: the first seconds after a load must not kill or bite it.
#include "PlayTest.h"

#include "core/Config.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "menus/MenuPanel.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/TestPlayer.h"
#include "support/SceneEnemies.h"

#include <algorithm>
#include <filesystem>

namespace {
// 5 s of standing still.
constexpr int kStandFrames = 300;
// Three seconds in, once the white of the load has faded, the picture of the load is taken.
constexpr int kLookFrame = 180;
// Continue's fade before the load.
constexpr int kMostFramesToLoad = 600;
// Centres this close are bodies touching.
constexpr float kTouching = TestPlayer::kBodyRadius + EvilPlayer::kBodyRadius + 2.0f;
} // namespace

void PlayTest::expectEverySaveHoldsStill()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(userPath + "save"))
        names.push_back(entry.path().filename().string());
    // Each is loaded on its own: the order only keeps the failures' order the same from run to run.
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty()) << "the route made no save";
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    int shown = 0;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // The player quits and comes back to this save; Continue loads it as a death would.
        setModifier("ACTUAL_SAVE", name);
        saveConfig();
        ASSERT_TRUE(restartGame());
        const auto loadsBefore = std::count(logs->fired.begin(), logs->fired.end(), "LOADLASTSAVE");
        ASSERT_TRUE(clickText(mainMenuFrame, getText(21), false));
        ASSERT_TRUE(waitUntil(
            [&] {
                return std::count(logs->fired.begin(), logs->fired.end(), "LOADLASTSAVE") > loadsBefore && player() &&
                       inGame;
            },
            kMostFramesToLoad))
            << "the save did not load";
        const btVector3 at = playerAt();
        ++shown;
        // What a player sees after the load.
        const StoodStill stood = standStill(kStandFrames, kLookFrame, test + "_load" + std::to_string(shown));
        ASSERT_LT(stood.diedAt, 0) << "the player died " << stood.diedAt << " frames after the load at (" << at.x()
                                   << ", " << at.y() << ")";
        ASSERT_LT(stood.bittenAt, 0) << "bitten " << stood.bittenAt << " frames after the load at (" << at.x() << ", "
                                     << at.y() << ")";
        EXPECT_GT(stood.nearestEnemy, kTouching)
            << "an enemy reached the player within 5 s of the load at (" << at.x() << ", " << at.y() << ")";
    }
}

PlayTest::StoodStill PlayTest::standStill(int frames, int lookFrame, const std::string& lookName)
{
    StoodStill stood;
    const int atStart = health();
    stood.lowestHealth = atStart;
    for (int i = 0; i < frames; ++i)
    {
        if (i == lookFrame && !lookName.empty())
            screenshot(lookName);
        else
            frame();
        if (!player())
        {
            stood.diedAt = i;
            break;
        }
        // A player who is itself one of them stands among its own kind, who do not hunt it.
        if (!dynamic_cast<EvilPlayer*>(player()))
            for (EvilPlayer* enemy : sceneEnemies())
                stood.nearestEnemy =
                    std::min(stood.nearestEnemy, static_cast<float>(where(enemy).distance(playerAt())));
        stood.lowestHealth = std::min(stood.lowestHealth, health());
        if (stood.bittenAt < 0 && health() < atStart)
            stood.bittenAt = i;
    }
    return stood;
}
