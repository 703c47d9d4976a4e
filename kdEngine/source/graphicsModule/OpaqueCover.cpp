#include "graphicsModule/OpaqueCover.h"

#include "core/Config.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/TextureManager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kVirtualW = 1280.0f;
constexpr float kVirtualH = 800.0f;
// Beyond kMaxPieces uncovered pieces an object is simply drawn whole. Past kJoinAt, pieces that
// make a rectangle together are joined, so that the slivers a wall laid edge to edge leaves along
// its joints do not run past that limit.
constexpr size_t kMaxPieces = 256;
constexpr size_t kJoinAt = 32;
// Drawn in boxes only when they leave at most this share of its visible area; otherwise whole.
constexpr float kBoxedShare = 0.9f;
// A turn this small leaves an edge less than a pixel off its box at any size the maps use.
constexpr float kSquareTolerance = 1e-5f;
const std::vector<OpaqueCover::WindowBox> kNoBoxes;

// Only the plain polygons draw exactly their polygon: water, meshes and groups draw otherwise.
GraphicsObjecte* plainPolygon(GraphicsObject* object)
{
    if (object->type != kGraphicsTransform && object->type != kGraphicsPhysics)
        return nullptr;
    auto* polygon = dynamic_cast<GraphicsObjecte*>(object);
    if (!polygon || polygon->outline || (niceEffects == 0 && polygon->parallax() != 1.0f))
        return nullptr;
    return polygon;
}

// Whether world bounds (min x, min y, max x, max y) reach into the view at all.
bool onScreen(const float* b, const OpaqueCover::View& view)
{
    return !(b[2] < view.left || b[0] > view.right || b[3] < view.bottom || b[1] > view.top);
}
} // namespace

bool OpaqueCover::isOpaqueRectangle(GraphicsObjecte& object, float box[4])
{
    const PolygonData& polygon = object.polygon;
    if (polygon.positions.size() != 8 || !object.paintsOpaque())
        return false;
    const btTransform matrix = object.getMatrix();
    const btMatrix3x3& basis = matrix.getBasis();
    if (std::fabs(basis[0][1]) > kSquareTolerance || std::fabs(basis[1][0]) > kSquareTolerance ||
        std::fabs(basis[0][0] - 1.0f) > kSquareTolerance || std::fabs(basis[1][1] - 1.0f) > kSquareTolerance)
        return false;
    // The four corners of its own box, each once.
    const float* local = object.localBoundsBox;
    int corners = 0;
    for (size_t k = 0; k < 4; ++k)
    {
        const float x = polygon.positions[2 * k];
        const float y = polygon.positions[2 * k + 1];
        const int cx = x == local[0] ? 0 : x == local[2] ? 1 : -1;
        const int cy = y == local[1] ? 0 : y == local[3] ? 1 : -1;
        if (cx < 0 || cy < 0)
            return false;
        corners |= 1 << (cx * 2 + cy);
    }
    if (corners != 0xf)
        return false;
    object.getBounds(box[0], box[1], box[2], box[3]);
    return box[2] > box[0] && box[3] > box[1];
}

namespace {
struct Point
{
    float x, y;
};

// Turns one way all round, and goes once round: what GL_POLYGON fills as it is meant to.
bool isConvex(const std::vector<Point>& points)
{
    const size_t n = points.size();
    int turn = 0;
    int xTurns = 0;
    float lastDx = 0.0f;
    for (size_t k = 0; k < n; ++k)
    {
        const Point& a = points[k];
        const Point& b = points[(k + 1) % n];
        const Point& c = points[(k + 2) % n];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int sign = cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
        if (sign != 0 && turn != 0 && sign != turn)
            return false;
        if (sign != 0)
            turn = sign;
        const float dx = b.x - a.x;
        if (dx != 0.0f)
        {
            if (lastDx != 0.0f && (dx > 0.0f) != (lastDx > 0.0f))
                ++xTurns;
            lastDx = dx;
        }
    }
    return turn != 0 && xTurns <= 2;
}

// Where the vertical line at x crosses the convex polygon: false when it misses.
bool spanAt(const std::vector<Point>& points, float x, float& low, float& high)
{
    bool hit = false;
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k)
    {
        const Point& a = points[k];
        const Point& b = points[(k + 1) % n];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x))
            continue;
        float y0 = a.y;
        float y1 = b.y;
        if (a.x != b.x)
            y0 = y1 = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
        low = hit ? std::min({low, y0, y1}) : std::min(y0, y1);
        high = hit ? std::max({high, y0, y1}) : std::max(y0, y1);
        hit = true;
    }
    return hit;
}
} // namespace

bool OpaqueCover::paintedBox(GraphicsObjecte& object, float cameraX, float cameraY, float box[4])
{
    if (isOpaqueRectangle(object, box))
        return true;
    const PolygonData& polygon = object.polygon;
    const size_t count = polygon.positions.size() / 2;
    if (count < 3 || !object.paintsOpaque())
        return false;
    // Where the polygon is drawn, as its bounds place it.
    const btTransform matrix = object.getMatrix();
    const btMatrix3x3& basis = matrix.getBasis();
    const float shiftX = (1.0f - object.parallax()) * cameraX + matrix.getOrigin().x();
    const float shiftY = (1.0f - object.parallax()) * cameraY + matrix.getOrigin().y();
    std::vector<Point> points(count);
    float minX = 0.0f, maxX = 0.0f;
    for (size_t k = 0; k < count; ++k)
    {
        const float x = polygon.positions[2 * k];
        const float y = polygon.positions[2 * k + 1];
        points[k] = {shiftX + basis[0][0] * x + basis[0][1] * y, shiftY + basis[1][0] * x + basis[1][1] * y};
        if (!std::isfinite(points[k].x) || !std::isfinite(points[k].y))
            return false;
        minX = k == 0 ? points[k].x : std::min(minX, points[k].x);
        maxX = k == 0 ? points[k].x : std::max(maxX, points[k].x);
    }
    if (!(maxX > minX) || !isConvex(points))
        return false;
    // Over a stretch of x the polygon holds every height that it holds at both ends (its top bends
    // down, its bottom up); the widest of a few stretches is kept.
    float best = 0.0f;
    for (const float inset : {0.0f, 0.05f, 0.15f, 0.3f})
    {
        const float x0 = minX + inset * (maxX - minX);
        const float x1 = maxX - inset * (maxX - minX);
        float low0, high0, low1, high1;
        if (!spanAt(points, x0, low0, high0) || !spanAt(points, x1, low1, high1))
            continue;
        const float y0 = std::max(low0, low1);
        const float y1 = std::min(high0, high1);
        const float area = (x1 - x0) * (y1 - y0);
        if (y1 > y0 && area > best)
        {
            best = area;
            box[0] = x0;
            box[1] = y0;
            box[2] = x1;
            box[3] = y1;
        }
    }
    return best > 0.0f;
}

void OpaqueCover::joinPieces(std::vector<Rect>& pieces)
{
    // Two disjoint pieces that together make a rectangle become that rectangle: the slivers left
    // between occluders that meet edge to edge line up along their common edges. Runs in one
    // direction, then the other, until nothing more joins.
    const auto joinRuns = [&pieces](bool upward) {
        const auto key = [upward](const Rect& r) {
            return upward ? std::array<int, 3>{r.x0, r.x1, r.y0} : std::array<int, 3>{r.y0, r.y1, r.x0};
        };
        std::sort(pieces.begin(), pieces.end(), [&](const Rect& a, const Rect& b) { return key(a) < key(b); });
        size_t kept = 0;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            if (kept > 0)
            {
                Rect& last = pieces[kept - 1];
                const Rect& p = pieces[i];
                if (upward && last.x0 == p.x0 && last.x1 == p.x1 && last.y1 == p.y0)
                {
                    last.y1 = p.y1;
                    continue;
                }
                if (!upward && last.y0 == p.y0 && last.y1 == p.y1 && last.x1 == p.x0)
                {
                    last.x1 = p.x1;
                    continue;
                }
            }
            pieces[kept++] = pieces[i];
        }
        const bool joined = kept < pieces.size();
        pieces.resize(kept);
        return joined;
    };
    bool upward = true;
    bool lastJoined = true;
    while (true)
    {
        const bool joined = joinRuns(upward);
        if (!joined && !lastJoined)
            break;
        lastJoined = joined;
        upward = !upward;
    }
}

const std::vector<OpaqueCover::WindowBox>& OpaqueCover::boxesAt(size_t index) const
{
    return verdictAt(index) == kDrawnInBoxes ? boxesOf[index] : kNoBoxes;
}

void OpaqueCover::findPainter(const std::vector<GraphicsObject*>& objects, const std::vector<Occluder>& occluders,
                              const View& view)
{
    // Before it, only what paints nothing: hidden objects and plain polygons off screen; anything
    // else might paint anywhere.
    size_t next = 0;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (verdicts[i] == kHidden)
            continue;
        while (next < occluders.size() && occluders[next].index < i)
            ++next;
        if (next < occluders.size() && occluders[next].index == i && verdicts[i] == kDrawn)
        {
            const Rect& r = occluders[next].rect;
            if (r.x0 <= 0 && r.y0 <= 0 && r.x1 >= view.windowWidth && r.y1 >= view.windowHeight)
            {
                painter = i;
                return;
            }
        }
        GraphicsObjecte* polygon = plainPolygon(objects[i]);
        if (!polygon)
            return;
        float b[4];
        polygon->getBounds(b[0], b[1], b[2], b[3]);
        if (onScreen(b, view))
            return;
    }
}

void OpaqueCover::build(const std::vector<GraphicsObject*>& objects, const View& view)
{
    verdicts.assign(objects.size(), kDrawn);
    painter = kNoPainter;
    if (!(view.zoom > 0.0f))
        return;
    // World to window pixels, as the camera and the viewport place the picture.
    const double sx = view.zoom * static_cast<double>(view.viewport[2]) / kVirtualW;
    const double sy = view.zoom * static_cast<double>(view.viewport[3]) / kVirtualH;
    const double ox = view.viewport[0] + view.viewport[2] / 2.0 - sx * view.cameraX;
    const double oy = view.viewport[1] + view.viewport[3] / 2.0 - sy * view.cameraY;
    // Clamped far outside the window, so no conversion overflows.
    const auto pixelOf = [](double v) { return std::clamp(v, -1e6, 1e6); };
    // The pixels an opaque box surely paints (those whose centres lie inside it, one pixel in from
    // each edge), and the pixels an object may paint (one pixel out).
    const auto inner = [&](const float* b) {
        return Rect{static_cast<int>(std::ceil(pixelOf(ox + sx * b[0]))) + 1,
                    static_cast<int>(std::ceil(pixelOf(oy + sy * b[1]))) + 1,
                    static_cast<int>(std::floor(pixelOf(ox + sx * b[2]))) - 1,
                    static_cast<int>(std::floor(pixelOf(oy + sy * b[3]))) - 1};
    };
    const auto outer = [&](const float* b) {
        return Rect{static_cast<int>(std::floor(pixelOf(ox + sx * b[0]))) - 1,
                    static_cast<int>(std::floor(pixelOf(oy + sy * b[1]))) - 1,
                    static_cast<int>(std::ceil(pixelOf(ox + sx * b[2]))) + 1,
                    static_cast<int>(std::ceil(pixelOf(oy + sy * b[3]))) + 1};
    };
    const Rect window = {view.viewport[0], view.viewport[1], view.viewport[0] + view.viewport[2],
                         view.viewport[1] + view.viewport[3]};

    std::vector<Occluder> occluders;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        GraphicsObjecte* polygon = plainPolygon(objects[i]);
        float b[4];
        if (!polygon || !paintedBox(*polygon, view.cameraX, view.cameraY, b) || !onScreen(b, view))
            continue;
        const Rect hole = inner(b);
        if (hole.x1 > hole.x0 && hole.y1 > hole.y0)
            occluders.push_back({i, hole});
    }
    if (occluders.empty())
        return;

    boxesOf.resize(objects.size());
    std::vector<Rect> pieces;
    std::vector<Rect> next;
    size_t firstLater = 0;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        while (firstLater < occluders.size() && occluders[firstLater].index <= i)
            ++firstLater;
        if (firstLater == occluders.size())
            break;
        GraphicsObjecte* polygon = plainPolygon(objects[i]);
        if (!polygon)
            continue;
        float b[4];
        polygon->getBounds(b[0], b[1], b[2], b[3]);
        if (!onScreen(b, view))
            continue;
        Rect seen = outer(b);
        seen = {std::max(seen.x0, window.x0), std::max(seen.y0, window.y0), std::min(seen.x1, window.x1),
                std::min(seen.y1, window.y1)};
        if (seen.x1 <= seen.x0 || seen.y1 <= seen.y0)
            continue;
        // The pieces stay disjoint whole pixels: a translucent object must not be drawn twice anywhere.
        pieces.assign(1, seen);
        bool tooMany = false;
        for (size_t o = firstLater; o < occluders.size() && !pieces.empty() && !tooMany; ++o)
        {
            const Rect& hole = occluders[o].rect;
            next.clear();
            for (const Rect& p : pieces)
            {
                if (hole.x0 >= p.x1 || hole.x1 <= p.x0 || hole.y0 >= p.y1 || hole.y1 <= p.y0)
                {
                    next.push_back(p);
                    continue;
                }
                // What is left of the piece around the hole: below, above, then left and right of it.
                const int y0 = std::max(p.y0, hole.y0);
                const int y1 = std::min(p.y1, hole.y1);
                if (hole.y0 > p.y0)
                    next.push_back({p.x0, p.y0, p.x1, hole.y0});
                if (hole.y1 < p.y1)
                    next.push_back({p.x0, hole.y1, p.x1, p.y1});
                if (hole.x0 > p.x0)
                    next.push_back({p.x0, y0, hole.x0, y1});
                if (hole.x1 < p.x1)
                    next.push_back({hole.x1, y0, p.x1, y1});
            }
            pieces.swap(next);
            if (pieces.size() > kJoinAt)
                joinPieces(pieces);
            tooMany = pieces.size() > kMaxPieces;
        }
        if (tooMany)
            continue;
        if (pieces.empty())
        {
            verdicts[i] = kHidden;
            continue;
        }
        double left = 0.0;
        for (const Rect& p : pieces)
            left += area(p);
        if (left > kBoxedShare * area(seen))
            continue;
        verdicts[i] = kDrawnInBoxes;
        std::vector<WindowBox>& list = boxesOf[i];
        list.clear();
        for (const Rect& p : pieces)
            list.push_back({p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0});
    }
    findPainter(objects, occluders, view);
}
