#pragma once
#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/btFixedWorld.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include "../graphicsModule/TestGlWindow.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Measures one drawn frame the way a person reads it: where the world's bodies fall on the screen
// (through the camera that drew the frame), the luma of regions, the ring around a figure, the top
// edges of surfaces and the hue of objects. Made right after the frame, before the camera moves.
class PictureMeasure
{
public:
    // Window pixels, rows counted from the bottom as the frame was read; x0/y0 inclusive, x1/y1 not.
    struct Rect
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
        Rect grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    };

    // A solid body as the screen shows it, for the samplers to step around.
    struct Solid
    {
        SceneObject* object;
        Rect screen;
        btVector3 worldMin, worldMax;
    };

    struct Colour
    {
        double r = 0, g = 0, b = 0;
        double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
        // Degrees, 0 to 360; -1 for a grey whose hue means nothing.
        double hue() const
        {
            const double high = std::max({r, g, b});
            const double low = std::min({r, g, b});
            if (high - low < 4)
                return -1;
            double h;
            if (high == r)
                h = 60 * std::fmod((g - b) / (high - low), 6.0);
            else if (high == g)
                h = 60 * ((b - r) / (high - low) + 2);
            else
                h = 60 * ((r - g) / (high - low) + 4);
            return h < 0 ? h + 360 : h;
        }
        // 0 for a grey, 1 for a pure colour.
        double saturation() const
        {
            const double high = std::max({r, g, b});
            return high <= 0 ? 0 : (high - std::min({r, g, b})) / high;
        }
    };

    // The mean colour of the pixels of a region that `keep` accepts (all when it is empty).
    Colour meanColourWhere(const Rect& region, const std::function<bool(int, int)>& keep) const
    {
        Colour sum;
        long count = 0;
        for (int y = std::max(0, region.y0); y < std::min(shot.height, region.y1); ++y)
            for (int x = std::max(0, region.x0); x < std::min(shot.width, region.x1); ++x)
                if (!keep || keep(x, y))
                {
                    sum.r += shot.at(x, y, 0);
                    sum.g += shot.at(x, y, 1);
                    sum.b += shot.at(x, y, 2);
                    ++count;
                }
        if (count)
        {
            sum.r /= count;
            sum.g /= count;
            sum.b /= count;
        }
        return sum;
    }

    PictureMeasure(const Screenshot& picture, GraphicsModule& graphics) : shot(picture)
    {
        Camera* camera = graphics.camera;
        centreX = camera->getX();
        centreY = camera->getY();
        zoom = camera->getZoom();
        scaleX = shot.width / kVirtualWidth;
        scaleY = shot.height / kVirtualHeight;
        if (physicsModule)
            std::copy(physicsModule->orientation, physicsModule->orientation + 12, basis);
        collectSolids();
    }

    // The world point's window pixel: the inverse of the camera's view, the world's turn included.
    void toScreen(float x, float y, double& sx, double& sy) const
    {
        const double dx = (x - centreX) * zoom;
        const double dy = (y - centreY) * zoom;
        sx = (kVirtualWidth / 2 + basis[0] * dx + basis[4] * dy) * scaleX;
        sy = (kVirtualHeight / 2 + basis[1] * dx + basis[5] * dy) * scaleY;
    }

    Rect screenRect(const btVector3& worldMin, const btVector3& worldMax) const
    {
        double ax, ay, bx, by;
        toScreen(worldMin.x(), worldMin.y(), ax, ay);
        toScreen(worldMax.x(), worldMax.y(), bx, by);
        return {static_cast<int>(std::floor(std::min(ax, bx))), static_cast<int>(std::floor(std::min(ay, by))),
                static_cast<int>(std::ceil(std::max(ax, bx))), static_cast<int>(std::ceil(std::max(ay, by)))};
    }

    // A body's box, or for an object without one the box of its drawing.
    static void boundsOf(const SceneObject* object, btVector3& min, btVector3& max)
    {
        if (object->physics && object->physics->body)
        {
            object->physics->body->getAabb(min, max);
            return;
        }
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (object->graphics)
            object->graphics->getBounds(x0, y0, x1, y1);
        min = btVector3(x0, y0, 0);
        max = btVector3(x1, y1, 0);
    }

    Rect screenRectOf(const SceneObject* object) const
    {
        btVector3 min, max;
        boundsOf(object, min, max);
        return screenRect(min, max);
    }

    double pixelsPerUnit() const { return zoom * scaleX; }
    bool onScreen(int x, int y) const { return x >= 0 && y >= 0 && x < shot.width && y < shot.height; }

    int luma(int x, int y) const
    {
        return static_cast<int>(0.299 * shot.at(x, y, 0) + 0.587 * shot.at(x, y, 1) + 0.114 * shot.at(x, y, 2) + 0.5);
    }

    // Lumas of the pixels of a region that are on screen and that the filter keeps.
    std::vector<int> lumas(const Rect& region, const std::function<bool(int, int)>& keep = nullptr) const
    {
        std::vector<int> out;
        for (int y = std::max(0, region.y0); y < std::min(shot.height, region.y1); ++y)
            for (int x = std::max(0, region.x0); x < std::min(shot.width, region.x1); ++x)
                if (!keep || keep(x, y))
                    out.push_back(luma(x, y));
        return out;
    }

    // The pixels between the rectangle grown by `gap` and grown by `gap + width`.
    std::vector<int> ring(const Rect& inner, int gap, int width, const std::function<bool(int, int)>& keep = nullptr) const
    {
        const Rect hole = inner.grown(gap);
        return lumas(inner.grown(gap + width), [&](int x, int y) { return !hole.contains(x, y) && (!keep || keep(x, y)); });
    }

    static double median(std::vector<int> values)
    {
        if (values.empty())
            return -1;
        auto middle = values.begin() + values.size() / 2;
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    // The mean of the values, -1 when there are none. Walls are patterned (a lit face with pores over
    // an unlit wall): a person sees their mean tone, which a median would miss.
    static double mean(const std::vector<int>& values)
    {
        if (values.empty())
            return -1;
        double sum = 0;
        for (int v : values)
            sum += v;
        return sum / values.size();
    }

    Colour meanColour(const Rect& region) const
    {
        Colour sum;
        int count = 0;
        for (int y = std::max(0, region.y0); y < std::min(shot.height, region.y1); ++y)
            for (int x = std::max(0, region.x0); x < std::min(shot.width, region.x1); ++x)
            {
                sum.r += shot.at(x, y, 0);
                sum.g += shot.at(x, y, 1);
                sum.b += shot.at(x, y, 2);
                ++count;
            }
        if (count)
            sum = {sum.r / count, sum.g / count, sum.b / count};
        return sum;
    }

    static double hueDistance(double a, double b)
    {
        if (a < 0 || b < 0)
            return 0;
        const double d = std::fabs(a - b);
        return std::min(d, 360 - d);
    }

    double meanLuma() const
    {
        double sum = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                sum += luma(x, y);
        return sum / std::max(1, shot.width * shot.height);
    }

    double shareAtLeast(int level) const
    {
        long count = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                count += luma(x, y) >= level ? 1 : 0;
        return static_cast<double>(count) / std::max(1, shot.width * shot.height);
    }

    // Whether some solid other than `except` covers the pixel.
    bool inSolid(int x, int y, const SceneObject* except = nullptr) const
    {
        for (const Solid& solid : solids)
            if (solid.object != except && solid.screen.contains(x, y))
                return true;
        return false;
    }

    bool inVeil(int x, int y) const
    {
        for (const Solid& veil : veils)
            if (veil.screen.contains(x, y))
                return true;
        return false;
    }

    // A surface's top edge: the median luma of a band just inside its top and the mean of a band just
    // above it, over the columns where the space above is open (no other solid, nothing excluded).
    struct Edge
    {
        double inside = -1, above = -1;
        int columns = 0;
    };
    Edge topEdge(const Solid& surface, const std::function<bool(int, int)>& excluded) const
    {
        const Rect& r = surface.screen;
        const int depthInside = std::max(1, std::min(6, (r.y1 - r.y0) / 2));
        std::vector<int> inside, above;
        Edge edge;
        for (int x = std::max(0, r.x0 + 3); x < std::min(shot.width, r.x1 - 3); x += 2)
        {
            // The body's own top in this column: a slope or a turned box is lower than its bounds.
            int top = 0;
            if (!topRow(surface, x, top))
                continue;
            bool open = true;
            for (int y = top + 3; y <= top + 10 && open; ++y)
                open = onScreen(x, y) && !inSolid(x, y, surface.object) && !inVeil(x, y) && !excluded(x, y);
            for (int y = top - depthInside; y <= top - 1 && open; ++y)
                open = onScreen(x, y) && !excluded(x, y);
            if (!open)
                continue;
            ++edge.columns;
            for (int y = top - depthInside; y <= top - 1; ++y)
                inside.push_back(luma(x, y));
            for (int y = top + 3; y <= top + 10; ++y)
                above.push_back(luma(x, y));
        }
        edge.inside = median(inside);
        edge.above = mean(above);
        return edge;
    }

    const Screenshot& shot;
    std::vector<Solid> solids;
    // Drawn bodies that push nothing: water, veils, fields of light or fire. A surface's edge seen
    // through one of them is not the edge itself.
    std::vector<Solid> veils;

private:
    // The window row of the surface's top in the column, found by a ray down through its bounds.
    bool topRow(const Solid& surface, int x, int& row) const
    {
        const double wx = (x / scaleX - kVirtualWidth / 2) / zoom + centreX;
        const btVector3 from(static_cast<float>(wx), surface.worldMax.y() + 1, 0);
        const btVector3 to(static_cast<float>(wx), surface.worldMin.y() - 1, 0);
        btCollisionWorld::AllHitsRayResultCallback hits(from, to);
        physicsModule->getWorld()->rayTest(from, to, hits);
        for (int i = 0; i < hits.m_collisionObjects.size(); ++i)
            if (hits.m_collisionObjects[i] == surface.object->physics->body)
            {
                double sx, sy;
                toScreen(static_cast<float>(wx), hits.m_hitPointWorld[i].y(), sx, sy);
                row = static_cast<int>(std::floor(sy)) - 1;
                return true;
            }
        return false;
    }

    // Bodies a person sees as solid: they push back and are drawn (markers, triggers and veils are not).
    void collectSolids()
    {
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        {
            if (!object->physics || !object->physics->body || !object->graphics)
                continue;
            btRigidBody* body = object->physics->body;
            float r, g, b, a;
            object->graphics->getColor(r, g, b, a);
            if (a < 0.05f)
                continue;
            Solid solid{object, {}, {}, {}};
            boundsOf(object, solid.worldMin, solid.worldMax);
            solid.screen = screenRect(solid.worldMin, solid.worldMax);
            if (body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
                veils.push_back(solid);
            else if (object->physics->kind != 0)
                solids.push_back(solid);
        }
    }

    double centreX = 0, centreY = 0, zoom = 1, scaleX = 1, scaleY = 1;
    float basis[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};
