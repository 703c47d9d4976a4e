/*
 * Runs the global achievement calls against an installed service, once with the file backend and
 * once with a missing interface, and checks the file and the printed messages. Each test installs
 * a service that lives on its own stack and uninstalls it before returning, so the global pointer
 * never outlasts it.
 */
#include "core/Files.h"
#include "platform/AchievementService.h"
#include "platform/FileAchievementService.h"
#include "platform/MissingAchievementService.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(Achievements, TheFileBackendRecordsEachIdOnce)
{
    TestEnvironment::reset();
    // The starting file mixes line endings, an invalid id and a duplicate; of these only one A3
    // survives the rewrite.
    TestEnvironment::writeFile("achievements.txt", "A3\r\nnot an id!\nA3\n");
    FileAchievementService service;
    installAchievementService(&service);
    testing::internal::CaptureStdout();
    startAchievements();
    setAchievement("A1");
    setAchievement("A14");
    setAchievement("A1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(TestEnvironment::readFile("achievements.txt"), "A3\nA1\nA14\n");

    // A second service knows only what the file holds, so this shows that the ids were stored, in
    // order.
    FileAchievementService again;
    again.init();
    EXPECT_EQ(again.unlocked(), (std::vector<std::string>{"A3", "A1", "A14"}));
    installAchievementService(nullptr);
}

TEST(Achievements, AMissingInterfaceIsReportedAndTheGameGoesOn)
{
    TestEnvironment::reset();
    MissingAchievementService service;
    installAchievementService(&service);
    testing::internal::CaptureStdout();
    startAchievements();
    setAchievement("A2");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SteamAPI_Init() fail\nSteamUserStats fail\nSteamUserStats fail\n");
    installAchievementService(nullptr);
}

TEST(Achievements, AFailedStoreIsReported)
{
    TestEnvironment::reset();
    FileAchievementService service;
    installAchievementService(&service);
    // Started while the folder still exists, so that only the later store fails.
    service.init();
    userPath = TestEnvironment::folder() + "no-such-folder/";
    testing::internal::CaptureStdout();
    setAchievement("A5");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("StoreStats() fail\n"), std::string::npos);
    // Setting the id worked, so only the store may be reported.
    EXPECT_EQ(out.find("SetAchievement fail"), std::string::npos);
    installAchievementService(nullptr);
}
