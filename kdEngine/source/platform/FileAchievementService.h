#pragma once
#include "platform/AchievementService.h"

#include <string>
#include <vector>

// Unlocked achievements kept in userPath + "achievements.txt", one id a line, each once.
class FileAchievementService : public AchievementService
{
public:
    bool init() override;
    bool hasUserStats() override { return started; }
    void runCallbacks() override {}
    bool setAchievement(const std::string& id) override;
    bool storeStats() override;
    void shutdown() override { started = false; }

    const std::vector<std::string>& unlocked() const { return ids; }
    static std::string filePath();

private:
    bool started = false;
    std::vector<std::string> ids;
};
