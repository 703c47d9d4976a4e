/*
 * Loads ids from a text file into memory, adds to that list, and writes the whole list back in
 * storeStats. init must come first, since adding and storing both refuse until started is set.
 * Adding an id does not touch the disk, so it lasts only once storeStats has succeeded.
 */
#include "platform/FileAchievementService.h"

#include "core/EngineError.h"
#include "core/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{
// An id is a short word; anything else in the file is ignored rather than trusted.
bool isAchievementId(const std::string& id)
{
    return !id.empty() && id.size() <= 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}
} // namespace

std::string FileAchievementService::filePath() { return userPath + "achievements.txt"; }

bool FileAchievementService::init()
{
    // A repeated init reloads from the file instead of merging with the old list.
    ids.clear();
    std::string content;
    try
    {
        content = readWholeFile(filePath());
    }
    catch (const EngineError&)
    {
        // No file yet: nothing unlocked.
    }
    size_t start = 0;
    while (start < content.size())
    {
        size_t end = content.find('\n', start);
        // A last line without a newline ends at content.size(), which puts start past the end and
        // stops the loop.
        if (end == std::string::npos)
            end = content.size();
        std::string id = content.substr(start, end - start);
        if (!id.empty() && id.back() == '\r')
            id.pop_back();
        if (isAchievementId(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        start = end + 1;
    }
    started = true;
    return true;
}

bool FileAchievementService::setAchievement(const std::string& id)
{
    if (!started || !isAchievementId(id))
        return false;
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
    // An id that was already unlocked also counts as success.
    return true;
}

bool FileAchievementService::storeStats()
{
    if (!started)
        return false;
    std::string content;
    for (const std::string& id : ids)
        content += id + "\n";
    try
    {
        return writeWholeFile(content, filePath());
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
        return false;
    }
}
