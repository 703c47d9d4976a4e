/*
 * Routes achievement calls to the installed service, or to a file-backed one when none is set.
 * Failures the service reports are printed and not passed back to the caller.
 */
#include "platform/AchievementService.h"

#include "platform/FileAchievementService.h"

#include <cstdio>

namespace
{
AchievementService* installed = nullptr;
}

AchievementService& achievements()
{
    static FileAchievementService fileService;
    return installed ? *installed : fileService;
}

// The pointer is not owned, so the service must outlive its use; null returns to the file one.
void installAchievementService(AchievementService* service) { installed = service; }

void startAchievements()
{
    if (!achievements().init())
        std::printf("SteamAPI_Init() fail\n");
    if (!achievements().hasUserStats())
        std::printf("SteamUserStats fail\n");
}

void setAchievement(const std::string& id)
{
    if (!achievements().hasUserStats())
    {
        std::printf("SteamUserStats fail\n");
        return;
    }
    if (!achievements().setAchievement(id))
        std::printf("SetAchievement fail\n");
    if (!achievements().storeStats())
        std::printf("StoreStats() fail\n");
}
