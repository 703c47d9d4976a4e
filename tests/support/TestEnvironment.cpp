/*
 * Gives each test a new temporary folder and a newly made Engine, and reads and writes files below
 * that folder. The folder path is shared state: reset sets it, and the other file helpers build on
 * it, so reset has to come first.
 */
#include "support/TestEnvironment.h"

#include "core/Engine.h"
#include "core/EngineRandom.h"
#include "core/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
std::string current;

void removeCurrent()
{
    if (!current.empty())
    {
        // With an error code passed in, a failed removal does not throw and the reset goes on.
        std::error_code ignored;
        std::filesystem::remove_all(current, ignored);
    }
}
} // namespace

void TestEnvironment::reset(const std::string& configText)
{
    removeCurrent();
    char pattern[] = "/tmp/umbrane-test-XXXXXX";
    char* made = mkdtemp(pattern);
    current = made ? std::string(made) + "/" : std::string("/tmp/");
    // Both paths are set before the Engine is made, so its start already sees the new folder.
    dataPath = current;
    userPath = current;
    Engine::createWithConfig(configText);
    seedEngineRandom(1);
}

const std::string& TestEnvironment::folder() { return current; }

void TestEnvironment::writeFile(const std::string& relativePath, const std::string& content)
{
    std::filesystem::path path = current + relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string TestEnvironment::readFile(const std::string& relativePath)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(current + relativePath, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string TestEnvironment::gameFolder() { return std::string(UMBRANE_BUILD_DIR) + "/game/"; }

std::string TestEnvironment::buildFolder() { return std::string(UMBRANE_BUILD_DIR) + "/"; }

std::string TestEnvironment::sourceFolder() { return std::string(UMBRANE_SOURCE_DIR) + "/"; }
