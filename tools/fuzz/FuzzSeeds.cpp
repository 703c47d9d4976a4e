// Writes the map seeds of the scene targets: a handler's first byte picks text (even) or a
// compressed block (odd), so each map gives one seed of each kind to the reader target, and the
// run target gets the maps small enough to step many times a second.
//
// fuzz_seeds CORPUS_FOLDER MAP.kdm [MAP.kdm ...]
#include "core/EngineError.h"
#include "core/Files.h"
#include "sceneManager/SceneFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// A map larger than this (the benchmark's thousands of bodies) is a seed for the reader only.
constexpr size_t kMaxRunSeedBytes = 64u << 10;

void write(const std::string& path, char kind, const std::string& bytes)
{
    if (!writeWholeFile(std::string(1, kind) + bytes, path))
        throw EngineError(path + ": cannot be written");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS_FOLDER MAP.kdm ...\n");
        return 2;
    }
    std::string corpus = argv[1];
    try
    {
        for (int i = 2; i < argc; ++i)
        {
            std::string block = readWholeFile(argv[i]);
            std::string text = uncompressScene(block);
            std::string name = std::filesystem::path(argv[i]).stem().string();
            write(corpus + "/scene/" + name + ".text", '\0', text);
            write(corpus + "/scene/" + name + ".block", '\1', block);
            if (text.size() <= kMaxRunSeedBytes)
            {
                write(corpus + "/run/" + name + ".text", '\0', text);
                write(corpus + "/run/" + name + ".block", '\1', block);
            }
        }
    }
    catch (const EngineError& error)
    {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
