#pragma once
#include <vector>

class InputFrame;
class SceneManager;

// Lines said at once by speakers standing close would print over each other and be read by no one.
// Each line keeps its speaker's place but is lifted by whole rows until it clears the lines of the
// speakers nearer the player; one that finds no free row waits hidden until the crowd thins.
class SpeechLayout
{
public:
    // A row is a letter's height and a little air; a line may climb this many rows.
    static constexpr float kRow = 20.0f;
    static constexpr float kLetterHeight = 16.0f;
    static constexpr int kMaxRows = 3;
    // Two lines closer than this side by side read as one sentence.
    static constexpr float kGap = 24.0f;

    // A line's extent over its speaker's head, in world units, before any lift.
    struct Line
    {
        float left = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float height = kLetterHeight;
        float lift = 0.0f;
        bool shown = true;
    };

    // The lines in order of claim, the first always where it is (the title, else the player's own line):
    // sets lift and shown.
    static void arrange(std::vector<Line>& lines);
    // Lays out what every speaker in the scene says, nearest the current player first, clear of the
    // kept-clear frame.
    static void arrangeScene(SceneManager& scene);
    // A frame over the play that lines keep clear of while it shows (the chapter's title), given as the
    // game's own pointer to it, which the input module nulls when the frame goes.
    static void keepClearOf(InputFrame* const* frame) { clearOf = frame; }

private:
    static InputFrame* const* clearOf;
};
