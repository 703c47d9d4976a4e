#pragma once
#include "graphicsModule/GraphicsModule.h"

#include <vector>

// Counts the fragments each stretch of one engine frame shades, with an occlusion query
// (GL_SAMPLES_PASSED) around each stretch the graphics module's frame observer announces. The
// queries are the bench's own; the engine only calls the observer.
class FragmentCounter
{
public:
    struct Stretch
    {
        FrameStage stage;
        GraphicsObject* object;
        unsigned long long fragments;
    };

    // False when the OpenGL in use offers no occlusion queries.
    static bool available();
    // Observes the frames that follow until finish().
    void attach(GraphicsModule& module);
    // The stretches of the frames drawn since attach(), in drawing order; waits for the results.
    std::vector<Stretch> finish();

private:
    void observe(FrameStage stage, GraphicsObject* object);

    GraphicsModule* module = nullptr;
    bool open = false;
    std::vector<unsigned> queries;
    std::vector<Stretch> stretches;
};
