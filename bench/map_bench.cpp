// Loading the 5,000-object fixture map: objects per second through the scene reader, against a
// plain baseline that only uncompresses the same file and splits its text into values.
#include "core/Engine.h"
#include "core/Files.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

namespace {
constexpr int kRounds = 5;

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}
} // namespace

int main(int argc, char** argv)
{
    std::string path = argc > 1 ? argv[1] : "maps/fixtures/bench5000.kdm";
    Engine::createWithConfig("RENDER_MODE 0\r\n");
    double load = 1e30, baseline = 1e30;
    size_t objects = 0;
    try
    {
        for (int round = 0; round < kRounds; ++round)
        {
            auto start = std::chrono::steady_clock::now();
            SceneData data = loadSceneFile(path, true);
            load = std::min(load, seconds(std::chrono::steady_clock::now() - start));
            objects = data.objects.size();
            data.discard();

            start = std::chrono::steady_clock::now();
            std::istringstream in(uncompressScene(readWholeFile(path)));
            std::string value;
            size_t values = 0;
            while (in >> value)
                ++values;
            baseline = std::min(baseline, seconds(std::chrono::steady_clock::now() - start));
            if (values == 0)
                return 1;
        }
    }
    catch (const std::exception& error)
    {
        std::printf("%s\n", error.what());
        return 1;
    }
    std::printf("%zu objects: load %.1f ms (%.0f objects/s), baseline %.1f ms, ratio %.2f\n", objects, load * 1000,
                static_cast<double>(objects) / load, baseline * 1000, load / baseline);
    Engine::destroy();
    return 0;
}
