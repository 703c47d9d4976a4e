#pragma once
#include "core/Files.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

// A local time as the save clock gives it.
inline std::tm savedAt(int year, int month, int day, int hour, int minute, int second)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

// Whether a save file reads back and writes the very text it was read from.
inline ::testing::AssertionResult reloadsByteForByte(const std::string& path)
{
    std::string text = uncompressScene(readWholeFile(path));
    std::istringstream in(text);
    SceneTail tail;
    SceneData data = readSceneWithTail(in, tail);
    std::ostringstream again;
    writeScene(again, data.objects, data.joints, tail);
    data.discard();
    if (again.str() == text)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rewritten differently:\n" << text << "\n" << again.str();
}

// Expects every save file in the folder to reload byte for byte; how many there are.
inline size_t expectEverySaveReloads(const std::string& folder)
{
    size_t count = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    {
        ++count;
        EXPECT_TRUE(reloadsByteForByte(entry.path().string())) << entry.path();
    }
    return count;
}
