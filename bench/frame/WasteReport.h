#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

class GraphicsObject;

// What a map's frames shade that could go: per layer and per object the fragments shaded, and for
// the objects that shade the most, how many pixels of the picture change when the frame is drawn
// without them. Lights are listed with the fragments of their shadows, light and clearing.
class WasteReport
{
public:
    explicit WasteReport(std::string map) : map(std::move(map)) {}
    // Counts one frame at the player's current place and draws it once without each big object.
    void examinePlace();
    void print() const;
    // Pixels that differ between the frame drawn without the renderer's cuts and the frames with them
    // just before and after, where those two agree. With the cuts in between too it measures what
    // the animations alone change so.
    static double pixelsChangedByCuts(bool cutInBetween);

private:
    struct Entry
    {
        std::string what;
        std::string stage;
        double fragments = 0;
        // Over the places where the frame was drawn without it.
        double testedFragments = 0;
        double shown = 0;
    };
    struct LightEntry
    {
        std::string what;
        double shadow = 0;
        double light = 0;
        double clear = 0;
        double glow = 0;
    };
    struct Layer
    {
        std::string stage;
        float depth;
        float parallax;
        bool operator<(const Layer& other) const
        {
            return std::tie(stage, depth, parallax) < std::tie(other.stage, other.depth, other.parallax);
        }
    };

    std::string map;
    int places = 0;
    std::map<GraphicsObject*, Entry> objects;
    std::map<Layer, double> layers;
    std::map<GraphicsObject*, LightEntry> lights;
};
