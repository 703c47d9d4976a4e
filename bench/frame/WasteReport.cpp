/*
 * Adds up, over the places of a map, the fragments its layers, objects and lights shade, and
 * prints the largest. examinePlace() counts one frame, then redraws it without each big object and
 * compares the pictures; print() scales the sums by places and window pixels.
 * pixelsChangedByCuts() uses the same comparison for the renderer's cuts and leaves the sums
 * alone. Objects are keyed by address and described in text when first met, so print() still works
 * after the objects themselves are gone.
 */
#include "frame/WasteReport.h"

#include "frame/FragmentCounter.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/TextureManager.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {
// The picture size read back by drawPicture(); it has to match the size of the window the bench
// opens.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// 1,024,000 pixels, so with kTestedShare an object is tested from 20,480 fragments at a place.
constexpr double kPixels = static_cast<double>(kWidth) * kHeight;
// Objects shading at least this share of the window at a place are drawn once without them.
constexpr double kTestedShare = 0.02;
// A pixel has changed when a channel moved by more than this: rounding aside, any change.
constexpr int kFuzz = 1;
constexpr size_t kListedObjects = 12;
constexpr size_t kListedLights = 6;

using Picture = std::vector<unsigned char>;

const char* stageName(FrameStage stage)
{
    switch (stage)
    {
    case FrameStage::LitBand:
        return "band1";
    case FrameStage::MiddleBand:
        return "band2";
    case FrameStage::FrontBand:
        return "band3";
    case FrameStage::Interface:
        return "gui";
    default:
        return "other";
    }
}

// The stages whose objects enter the object and layer lists. The interface counts as a band here;
// stages such as the light map quad, the overlays and the cursor do not.
bool isBand(FrameStage stage)
{
    return stage == FrameStage::LitBand || stage == FrameStage::MiddleBand || stage == FrameStage::FrontBand ||
           stage == FrameStage::Interface;
}

// Searches the scene for the object that draws with this graphics object or carries it as a light.
// Null means no owner was found, and the descriptions then print a dash for the name.
const SceneObject* ownerOf(const GraphicsObject* object)
{
    if (!SceneManager::exists())
        return nullptr;
    for (const SceneObject* scene : SceneManager::getInstance()->sceneObjects)
    {
        if (scene->graphics == object)
            return scene;
        for (const So_Addition* addition : scene->additions)
            if (static_cast<const void*>(dynamic_cast<const LightAdd*>(addition)) == static_cast<const void*>(object))
                return scene;
    }
    return nullptr;
}

std::string describe(GraphicsObject* object)
{
    const SceneObject* owner = ownerOf(object);
    const std::string* name = owner ? owner->name() : nullptr;
    float minX, minY, maxX, maxY;
    object->getBounds(minX, minY, maxX, maxY);
    const btVector3 at = object->getMatrix().getOrigin();
    float r = 1, g = 1, b = 1, a = 1;
    object->getColor(r, g, b, a);
    auto* polygon = dynamic_cast<GraphicsObjecte*>(object);
    float box[4];
    // Interface objects are not put to the test, so they never carry the opaque box note.
    const bool opaque = polygon && object->type != kGraphicsInterface && OpaqueCover::isOpaqueRectangle(*polygon, box);
    // A longer description is cut off at 255 characters by snprintf.
    char text[256];
    std::snprintf(text, sizeof text, "%s tex %s depth %g parallax %g at (%.0f, %.0f) size %.0f x %.0f alpha %.2f%s",
                  name ? name->c_str() : "-", textureNameOf(object->texture()).c_str(), object->getDepth(),
                  object->parallax(), at.x(), at.y(), maxX - minX, maxY - minY, a, opaque ? " opaque box" : "");
    return text;
}

std::string describeLight(GraphicsObject* drawable)
{
    const SceneObject* owner = ownerOf(drawable);
    const std::string* name = owner ? owner->name() : nullptr;
    auto* light = dynamic_cast<LightAdd*>(drawable);
    float minX, minY, maxX, maxY;
    drawable->getBounds(minX, minY, maxX, maxY);
    char text[256];
    // The size is the width of the bounds and the position their middle: bounds from 100 to 500
    // across give 400 and 300.
    std::snprintf(text, sizeof text, "%s square %.0f at (%.0f, %.0f)%s", name ? name->c_str() : "-", maxX - minX,
                  (minX + maxX) / 2, (minY + maxY) / 2, light && light->properties.castsShadows ? " shadows" : "");
    return text;
}

// One frame as the game draws it, without a physics step, and its finished picture.
Picture drawPicture()
{
    GraphicsModule* module = GraphicsModule::getInstance();
    Picture picture(static_cast<size_t>(kWidth) * kHeight * 3);
    // The hook set by others is put back after the frame; it does not run during this one.
    std::function<void()> before = module->beforeSwap;
    // The picture is read before the swap because the back buffer's contents are undefined after
    // it.
    module->beforeSwap = [&picture] {
        // Rows are packed without padding, as the width * height * 3 bytes of the picture assume.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
    };
    module->update();
    // The temporary hook refers to the local picture, so it must be gone before this function
    // returns.
    module->beforeSwap = before;
    return picture;
}

void savePicture(const std::string& path, const Picture& picture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened is skipped silently; the measurement goes on without it.
    if (!file)
        return;
    std::fprintf(file, "P6 %d %d 255\n", kWidth, kHeight);
    // Top row first; the picture was read bottom row first.
    for (int y = kHeight - 1; y >= 0; --y)
        std::fwrite(picture.data() + static_cast<size_t>(y) * kWidth * 3, 1, kWidth * 3, file);
    std::fclose(file);
}

// Pixels where the picture without the object differs from the next whole one, not counting those
// that changed between the whole pictures before and after (animations).
double changedPixels(const Picture& before, const Picture& without, const Picture& after)
{
    double changed = 0;
    // All three pictures must have the same size, since one index walks them together. With a
    // channel at 10 before, 60 without and 10 after, the pixel counts; with 10, 10 and 60 it
    // differs too, but it also moved between the whole pictures, so it does not.
    for (size_t p = 0; p + 2 < without.size(); p += 3)
    {
        bool differs = false;
        bool restless = false;
        for (size_t c = p; c < p + 3; ++c)
        {
            // One channel is enough, and a step of exactly 1 is still taken for rounding.
            differs = differs || std::abs(without[c] - after[c]) > kFuzz;
            restless = restless || std::abs(before[c] - after[c]) > kFuzz;
        }
        if (differs && !restless)
            ++changed;
    }
    return changed;
}

// The picture drawn without the object, which is back in its place afterwards.
Picture drawWithout(GraphicsObject* object)
{
    GraphicsModule* module = GraphicsModule::getInstance();
    for (std::vector<GraphicsObject*>* list : {&module->worldObjects, &module->interfaceObjects})
    {
        auto it = std::find(list->begin(), list->end(), object);
        if (it == list->end())
            continue;
        // A position is kept instead of the iterator, which the erase below invalidates.
        const size_t at = static_cast<size_t>(it - list->begin());
        list->erase(it);
        Picture picture = drawPicture();
        // Putting the object back at its old position keeps the list's order as it was. The min()
        // keeps the position within the list should it have become shorter during the drawing.
        list->insert(list->begin() + static_cast<long>(std::min(at, list->size())), object);
        return picture;
    }
    // An object found in neither list cannot be left out, so the frame is drawn whole.
    return drawPicture();
}
} // namespace

// Draws three pictures, with the cuts, with or without them, and with them again, and compares the
// middle one with its neighbours. The module must already have a camera, as its place and zoom are
// copied. The camera and the skipHidden setting are back as they were on return.
double WasteReport::pixelsChangedByCuts(bool cutInBetween)
{
    GraphicsModule* module = GraphicsModule::getInstance();
    const bool cut = module->skipHidden;
    // A camera standing still where the current one stands: the following camera eases on every
    // frame and would move the picture under the comparison.
    Camera* following = module->camera;
    module->camera = new FreeCamera(following->getX(), following->getY(), following->getZoom());
    module->skipHidden = true;
    const Picture before = drawPicture();
    // True makes all three frames alike, which gives the control figure; false turns the cuts off
    // for this frame alone.
    module->skipHidden = cutInBetween;
    const Picture between = drawPicture();
    module->skipHidden = true;
    const Picture after = drawPicture();
    module->skipHidden = cut;
    // The standing camera belongs to this function, so it is deleted before the module gets its
    // own camera back.
    delete module->camera;
    module->camera = following;
    // With FRAME_BENCH_PICTURES=folder the pictures with and without the cuts are kept there (PPM).
    const char* folder = std::getenv("FRAME_BENCH_PICTURES");
    if (folder && !cutInBetween)
    {
        // Counts on through all maps of the run, so pictures of a later map do not overwrite
        // earlier ones: the first pair is 1_cut.ppm and 1_whole.ppm.
        static int place = 0;
        ++place;
        savePicture(std::string(folder) + "/" + std::to_string(place) + "_cut.ppm", before);
        savePicture(std::string(folder) + "/" + std::to_string(place) + "_whole.ppm", between);
    }
    return changedPixels(before, between, after);
}

void WasteReport::examinePlace()
{
    // Leaving before the count goes up keeps places at zero, and print() then prints nothing.
    if (!FragmentCounter::available())
        return;
    ++places;
    FragmentCounter counter;
    counter.attach(*GraphicsModule::getInstance());
    drawPicture();
    std::vector<std::pair<GraphicsObject*, double>> big;
    // Fragments at this place alone. The members add up all places, so the test for big objects
    // cannot use them: an object small everywhere would pass after enough places.
    std::map<GraphicsObject*, double> here;
    for (const FragmentCounter::Stretch& s : counter.finish())
    {
        const double fragments = static_cast<double>(s.fragments);
        // Stretches announced without an object have nothing to be listed under.
        if (!s.object)
            continue;
        if (s.stage == FrameStage::Shadows || s.stage == FrameStage::Light || s.stage == FrameStage::ShadowClear ||
            s.stage == FrameStage::Glows)
        {
            LightEntry& light = lights[s.object];
            if (light.what.empty())
                light.what = describeLight(s.object);
            // Picks the sum this stage belongs to; the last case is the clearing, the only stage
            // left after the test above.
            double& share = s.stage == FrameStage::Shadows ? light.shadow
                            : s.stage == FrameStage::Light ? light.light
                            : s.stage == FrameStage::Glows ? light.glow
                                                           : light.clear;
            share += fragments;
            continue;
        }
        if (!isBand(s.stage))
            continue;
        Entry& entry = objects[s.object];
        if (entry.what.empty())
        {
            entry.what = describe(s.object);
            entry.stage = stageName(s.stage);
        }
        entry.fragments += fragments;
        here[s.object] += fragments;
        // Objects of the same band, depth and parallax share one sum.
        layers[{stageName(s.stage), s.object->getDepth(), s.object->parallax()}] += fragments;
    }
    for (const auto& [object, fragments] : here)
        if (fragments >= kTestedShare * kPixels)
            big.emplace_back(object, fragments);

    // The whole picture after one object serves as the one before the next, so three big objects
    // take seven pictures here: this one and two for each.
    Picture before = drawPicture();
    for (const auto& [object, fragments] : big)
    {
        const Picture without = drawWithout(object);
        Picture after = drawPicture();
        Entry& entry = objects[object];
        entry.testedFragments += fragments;
        // Capped at the object's own fragments so that its share cannot pass 100%. With 30,000
        // fragments and 18,000 changed pixels, 18,000 are added; with 35,000 changed pixels,
        // 30,000 are.
        entry.shown += std::min(fragments, changedPixels(before, without, after));
        before = std::move(after);
    }
}

void WasteReport::print() const
{
    if (places == 0)
        return;
    // Turns a sum over all places into a mean per window pixel: 3,072,000 fragments over three
    // places become 1.0, the whole window shaded once. The check above keeps places from being
    // zero.
    const double perPixel = 1.0 / places / kPixels;
    std::printf("\n%s: layers (band, depth, parallax), fragments per window pixel\n", map.c_str());
    std::vector<std::pair<double, Layer>> sortedLayers;
    for (const auto& [layer, fragments] : layers)
        sortedLayers.emplace_back(fragments * perPixel, layer);
    std::sort(sortedLayers.begin(), sortedLayers.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Layers below a hundredth of the window are left out of the list.
    for (const auto& [value, layer] : sortedLayers)
        if (value >= 0.01)
            std::printf("  %-5s depth %7g parallax %5g  %6.3f\n", layer.stage.c_str(), layer.depth, layer.parallax,
                        value);

    std::printf("%s: objects shading most; shows = share of its fragments that change the picture when it is left "
                "out\n",
                map.c_str());
    // Pointers into the map avoid copying the texts; they hold because nothing is added or removed
    // while printing.
    std::vector<const Entry*> sorted;
    for (const auto& [object, entry] : objects)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->fragments > b->fragments; });
    for (size_t i = 0; i < std::min(kListedObjects, sorted.size()); ++i)
    {
        const Entry& e = *sorted[i];
        // The share and the waste cover just the places where the object was tested, while the
        // first column covers all places. For 30,000 tested fragments with 18,000 shown at a
        // single place this prints 60.0% and a waste of 0.012. An object that was never big enough
        // for the test gets a dash.
        if (e.testedFragments > 0)
            std::printf("  %6.3f  shows %5.1f%%  waste %6.3f  %-5s %s\n", e.fragments * perPixel,
                        100.0 * e.shown / e.testedFragments, (e.testedFragments - e.shown) * perPixel, e.stage.c_str(),
                        e.what.c_str());
        else
            std::printf("  %6.3f  shows     -                %-5s %s\n", e.fragments * perPixel, e.stage.c_str(),
                        e.what.c_str());
    }

    std::printf("%s: lights shading most, fragments per window pixel: in the light map its shadows, light and\n"
                "clearing, in the picture its glow\n",
                map.c_str());
    std::vector<const LightEntry*> sortedLights;
    for (const auto& [object, entry] : lights)
        sortedLights.push_back(&entry);
    // Lights are ranked by all four sums together, so a light with a small glow but costly shadows
    // still comes near the top.
    auto total = [](const LightEntry* e) { return e->shadow + e->light + e->clear + e->glow; };
    std::sort(sortedLights.begin(), sortedLights.end(),
              [&](const LightEntry* a, const LightEntry* b) { return total(a) > total(b); });
    for (size_t i = 0; i < std::min(kListedLights, sortedLights.size()); ++i)
    {
        const LightEntry& e = *sortedLights[i];
        std::printf("  %6.3f %6.3f %6.3f %6.3f  %s\n", e.shadow * perPixel, e.light * perPixel, e.clear * perPixel,
                    e.glow * perPixel, e.what.c_str());
    }
}
