#pragma once
#include <string>

// The achievements and user-stats service the game reports to. The storefront's own service is
// not on Linux; a backend of ours stands in, chosen at start.
class AchievementService
{
public:
    virtual ~AchievementService() = default;
    // False when the service cannot start; the game goes on without it.
    virtual bool init() = 0;
    // False when the user-stats interface is missing.
    virtual bool hasUserStats() = 0;
    // Once a frame, so the service can deliver its callbacks.
    virtual void runCallbacks() = 0;
    virtual bool setAchievement(const std::string& id) = 0;
    virtual bool storeStats() = 0;
    virtual void shutdown() = 0;
};

// The service in force: the file backend unless another was installed (tests install theirs).
AchievementService& achievements();
void installAchievementService(AchievementService* service);

// Start-up of the service, printing "SteamAPI_Init() fail" / "SteamUserStats fail" as the game
// always has; neither stops the program.
void startAchievements();
// Unlocks one achievement ("A1" to "A14") and stores the stats, printing failures.
void setAchievement(const std::string& id);
