// Loading and saving the 5,000-object fixture map, against a plain baseline that only uncompresses
// the same file and walks its text once from blank to blank, with no streams and no objects.
#include "core/Engine.h"
#include "core/Files.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {
// Each timing keeps its smallest value over these rounds, so a round slowed by other work on the
// machine or by a cold file cache does not spoil the result.
constexpr int kRounds = 15;

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The number of blanks in the uncompressed file: one per value.
size_t walkValues(const std::string& path)
{
    const std::string text = uncompressScene(readWholeFile(path));
    size_t values = 0;
    // memchr returns null once no blank is left, which ends the loop. The ++p steps past the blank
    // just found; if that was the last character, the remaining length is 0 and memchr again gives
    // null. "1 2 3 " counts 3 values, "1 2 3" only 2.
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, ' ', end - p))); ++p)
        ++values;
    return values;
}
} // namespace

int main(int argc, char** argv)
{
    std::string path = argc > 1 ? argv[1] : "maps/fixtures/bench5000.kdm";
    std::string savePath = (std::filesystem::temp_directory_path() / "umbrane_map_bench.kdm").string();
    Engine::createWithConfig("RENDER_MODE 0\r\n");
    // Larger than a real timing could be, so the first round replaces it.
    double load = 1e30, baseline = 1e30, save = 1e30;
    size_t objects = 0, values = 0;
    try
    {
        for (int round = 0; round < kRounds; ++round)
        {
            auto start = std::chrono::steady_clock::now();
            values = walkValues(path);
            baseline = std::min(baseline, seconds(std::chrono::steady_clock::now() - start));

            start = std::chrono::steady_clock::now();
            SceneData data = loadSceneFile(path, true);
            load = std::min(load, seconds(std::chrono::steady_clock::now() - start));
            objects = data.objects.size();

            start = std::chrono::steady_clock::now();
            bool saved = writeSceneFile(savePath, data.objects, data.joints, SceneTail());
            save = std::min(save, seconds(std::chrono::steady_clock::now() - start));
            // Outside the timed spans, so releasing the objects counts neither as load nor as
            // save. It must follow the save, which reads them, and it comes before the check so
            // that a failed round discards them too.
            data.discard();
            if (!saved || values == 0)
                return 1;
        }
    }
    catch (const std::exception& error)
    {
        std::printf("%s\n", error.what());
        return 1;
    }
    std::filesystem::remove(savePath);
    // Times are held in seconds: a load of 0.010 and a baseline of 0.004 print as 10.0 ms, 4.0 ms
    // and a ratio of 2.50.
    std::printf("%zu objects, %zu values: load %.1f ms, save %.1f ms, baseline %.1f ms; load/baseline %.2f, "
                "save/baseline %.2f, save/load %.2f\n",
                objects, values, load * 1000, save * 1000, baseline * 1000, load / baseline, save / baseline,
                save / load);
    Engine::destroy();
    return 0;
}
