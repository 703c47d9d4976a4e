#pragma once
#include <array>
#include <cstddef>
#include <vector>

class GraphicsObject;
class GraphicsObjecte;

// Which world objects are hidden on screen, wholly or in part, by opaque convex polygons drawn
// after them in the same frame (by a rectangle inside each): their pixels would all be painted over, so the scene pass leaves them out
// or draws them only inside the window boxes still uncovered. Built by the graphics module once a
// frame from the sorted world list, before the scene pass; shadows and the light map are not
// affected. Rectangles are compared in window pixels where they appear (the world bounds of their
// layer): an occluder counts only the pixels one in from its edges, an object is taken one pixel
// wider, so no pixel that could show is ever lost.
class OpaqueCover
{
public:
    using WindowBox = std::array<int, 4>;
    struct View
    {
        float left, bottom, right, top;
        float cameraX, cameraY, zoom;
        // The OpenGL viewport in window pixels, and the whole window.
        int viewport[4];
        int windowWidth, windowHeight;
    };
    enum Verdict
    {
        kDrawn,
        kHidden,
        kDrawnInBoxes,
    };

    // Judges each object of the sorted world list against the opaque rectangles after it.
    void build(const std::vector<GraphicsObject*>& objects, const View& view);
    void clear()
    {
        verdicts.clear();
        painter = kNoPainter;
    }
    Verdict verdictAt(size_t index) const { return index < verdicts.size() ? verdicts[index] : kDrawn; }
    // The window boxes an object drawn in boxes is drawn within.
    const std::vector<WindowBox>& boxesAt(size_t index) const;
    // The object that is the first to paint any pixel of the window and paints every one of them
    // (an opaque rectangle over the whole window, each object before it hidden or off screen), or
    // kNoPainter. Drawn over whatever the buffers held, it leaves them as a cleared frame would.
    static constexpr size_t kNoPainter = static_cast<size_t>(-1);
    size_t wholeWindowPainter() const { return painter; }

    // A polygon that fills its world rectangle with opaque pixels; the rectangle is returned.
    static bool isOpaqueRectangle(GraphicsObjecte& object, float box[4]);
    // A world rectangle that an opaque convex polygon surely paints: the whole of an opaque
    // rectangle, a rectangle inside any other (a ridge's piece up to its lower corner). The camera
    // places a layer that drifts slower than the world.
    static bool paintedBox(GraphicsObjecte& object, float cameraX, float cameraY, float box[4]);

private:
    // Window pixels x0 to x1 - 1 and y0 to y1 - 1.
    struct Rect
    {
        int x0, y0, x1, y1;
    };
    static double area(const Rect& r) { return static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0); }
    struct Occluder
    {
        size_t index;
        Rect rect;
    };
    // Joins pieces that together make a rectangle, fewer boxes covering the very same pixels.
    static void joinPieces(std::vector<Rect>& pieces);
    void findPainter(const std::vector<GraphicsObject*>& objects, const std::vector<Occluder>& occluders,
                     const View& view);

    std::vector<Verdict> verdicts;
    size_t painter = kNoPainter;
    // Kept from frame to frame, so their storage is reused; only those of boxed objects are current.
    std::vector<std::vector<WindowBox>> boxesOf;
};
