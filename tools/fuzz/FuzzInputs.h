#pragma once
#include <string>

// What each fuzz target does with one input, shared by the libFuzzer targets and the test that
// replays their findings. Each returns an empty text when the input was handled soundly, else
// what went wrong (a refused input is sound; a crash or a broken promise is not). Anything the
// sanitizers see is reported by them.
class FuzzInputs
{
public:
    // The texture reader: a decoded image must hold exactly its pixels and survive a write and
    // a second read unchanged.
    static std::string readTga(const std::string& bytes);
    // config.txt as the game starts from it: read by the Engine, applied by loadSettings, then
    // every start-up key written and read back.
    static std::string readConfig(const std::string& bytes);
    // A language file as the game loads it: one text per line, texts looked up past both ends.
    static std::string readLanguage(const std::string& bytes);
    // The scene reader: scene text when the first byte is even, else a compressed map block.
    static std::string readScene(const std::string& bytes);
    // What the scene reader accepts, added to a live scene with the game's callbacks, stepped
    // and drawn 30 times, saved and read back. Nothing that reaches the renderer may be NaN.
    // accepted, when given, tells whether the reader took the input (and so whether it ran).
    static std::string runScene(const std::string& bytes, bool* accepted = nullptr);

    // Physics steps (each followed by a frame) that runScene takes.
    static constexpr int kRunSteps = 30;

    // The generated game folder whose data the targets read: UMBRANE_GAME_FOLDER when set, else
    // the one this build makes. With a trailing slash.
    static std::string gameFolder();

    // Removes the scene, the world and the graphics module runScene made. The next run makes
    // them again; tests that share the process call it to leave nothing behind.
    static void endRun();

    // The first value that is not finite among what the renderer would be given (the world
    // drawables, the lights, the particles and the camera), described; empty when all are.
    static std::string firstNonFiniteDrawable();
};
