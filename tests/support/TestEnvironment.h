#pragma once
#include <string>

// Puts the process-wide state back to how a fresh start leaves it: an Engine made from the
// given config text, engineRandom at seed 1, and data and user paths in a new temporary folder
// (empty, so a test creates what it reads). The folder is removed by the next reset.
struct TestEnvironment
{
    static void reset(const std::string& configText = std::string());
    // The temporary folder of the current reset, with a trailing slash.
    static const std::string& folder();
    // Writes a file under the temporary folder, making its folders.
    static void writeFile(const std::string& relativePath, const std::string& content);
    static std::string readFile(const std::string& relativePath);
    // The generated game folder (build/game/), for tests that use the shipped data.
    static std::string gameFolder();
    // The build folder and the source tree, each with a trailing slash.
    static std::string buildFolder();
    static std::string sourceFolder();
};
