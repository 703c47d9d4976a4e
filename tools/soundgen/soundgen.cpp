// Synthesises every sound effect and piece of music into the game folder:
//   soundgen GAME_FOLDER
// writes GAME_FOLDER/sound/*.wav and GAME_FOLDER/music/*.ogg from the tables in SoundList.h.
#include "MusicRenderer.h"
#include "OggWriter.h"
#include "SoundList.h"
#include "SoundSynth.h"
#include "WavWriter.h"
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {
// Two recipes with one name would be written to the same path, and the later file would silently
// replace the earlier.
void checkNamesAreUnique()
{
    std::set<std::string> names;
    for (const SoundRecipe& recipe : kSoundRecipes)
    {
        if (!names.insert(recipe.name).second)
        {
            throw std::runtime_error(std::string(recipe.name) + " appears twice in the sound table");
        }
    }
}

void writeSounds(const std::string& folder)
{
    for (const SoundRecipe& recipe : kSoundRecipes)
    {
        writeWav(folder + recipe.name, synthesise(recipe));
    }
}

void writeMusic(const std::string& folder, const MusicRecipe& recipe)
{
    const StereoSamples music = renderMusic(recipe);
    writeOggVorbis(folder + recipe.name, music.left, music.right, recipe.seed);
}

// Runs each job on its own thread; the music dominates the time and the pieces are independent.
void runTogether(const std::vector<std::function<void()>>& jobs)
{
    // One slot per job, sized before the first thread starts: each thread writes its own element,
    // so no lock is needed.
    std::vector<std::exception_ptr> failures(jobs.size());
    std::vector<std::thread> threads;
    for (std::size_t j = 0; j < jobs.size(); ++j)
    {
        // j is copied because the loop changes it while the threads run; the rest is shared by
        // reference and outlives them thanks to the joins below. An exception leaving a thread's
        // function would end the whole program, so it is caught here and carried back.
        threads.emplace_back([&, j] {
            try
            {
                jobs[j]();
            }
            catch (...)
            {
                failures[j] = std::current_exception();
            }
        });
    }
    // The slots may be read only after every thread has finished writing.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // The first failure in job order is reported and the others are dropped: if jobs 1 and 3 fail,
    // job 1's error wins even when job 3 failed sooner.
    for (const std::exception_ptr& failure : failures)
    {
        if (failure)
        {
            std::rethrow_exception(failure);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: soundgen GAME_FOLDER\n");
        return 2;
    }
    try
    {
        checkNamesAreUnique();
        const std::string game = std::string(argv[1]) + "/";
        // Made before any thread starts, since the jobs write straight into these folders; folders
        // that already exist are accepted, so the tool can be run again.
        std::filesystem::create_directories(game + "sound");
        std::filesystem::create_directories(game + "music");
        std::vector<std::function<void()>> jobs;
        // All the sounds share one job, while each piece of music gets its own.
        jobs.push_back([&game] { writeSounds(game + "sound/"); });
        for (const MusicRecipe& recipe : kMusicRecipes)
        {
            // recipe names an element of the table, so the captured reference outlives this turn
            // of the loop.
            jobs.push_back([&game, &recipe] { writeMusic(game + "music/", recipe); });
        }
        runTogether(jobs);
        std::printf("soundgen: %zu sounds and %zu pieces of music in %s\n", std::size(kSoundRecipes),
                    std::size(kMusicRecipes), game.c_str());
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        return 1;
    }
}
