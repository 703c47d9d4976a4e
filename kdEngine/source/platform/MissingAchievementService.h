#pragma once
#include "platform/AchievementService.h"

// A service that is not there: every call reports the interface missing.
class MissingAchievementService : public AchievementService
{
public:
    bool init() override { return false; }
    bool hasUserStats() override { return false; }
    void runCallbacks() override {}
    bool setAchievement(const std::string&) override { return false; }
    bool storeStats() override { return false; }
    void shutdown() override {}
};
