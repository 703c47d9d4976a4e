#include "sceneManager/SpeechLayout.h"

#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "input/InputFrame.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

InputFrame* const* SpeechLayout::clearOf = nullptr;

namespace {
bool overlaps(const SpeechLayout::Line& a, float aLift, const SpeechLayout::Line& b)
{
    const float aBottom = a.bottom + aLift;
    const float bBottom = b.bottom + b.lift;
    return a.left < b.right + SpeechLayout::kGap && b.left < a.right + SpeechLayout::kGap &&
           aBottom < bBottom + b.height && bBottom < aBottom + a.height;
}

// The frame's panel as it covers the world: the virtual screen's centre shows the camera's place.
bool frameInWorld(const InputFrame* frame, SpeechLayout::Line& out)
{
    if (!frame || !frame->graphics || !GraphicsModule::exists() || !GraphicsModule::getInstance()->camera)
        return false;
    Camera* camera = GraphicsModule::getInstance()->camera;
    const float zoom = camera->getZoom() > 0 ? camera->getZoom() : 1.0f;
    GraphicsObject* panel = frame->graphics;
    const auto worldX = [&](float x) { return (x - static_cast<float>(kVirtualWidth) / 2) / zoom + camera->getX(); };
    const auto worldY = [&](float y) { return (y - static_cast<float>(kVirtualHeight) / 2) / zoom + camera->getY(); };
    out.left = worldX(panel->left());
    out.right = worldX(panel->right());
    out.bottom = worldY(panel->bottom());
    out.height = (panel->top() - panel->bottom()) / zoom;
    out.shown = true;
    return true;
}
} // namespace

void SpeechLayout::arrange(std::vector<Line>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        Line& line = lines[i];
        line.shown = false;
        for (int row = 0; row <= kMaxRows && !line.shown; ++row)
        {
            const float lift = row * kRow;
            bool clear = true;
            for (size_t j = 0; j < i && clear; ++j)
                clear = !lines[j].shown || !overlaps(line, lift, lines[j]);
            if (clear)
            {
                line.lift = lift;
                line.shown = true;
            }
        }
    }
}

void SpeechLayout::arrangeScene(SceneManager& scene)
{
    std::vector<std::pair<float, Player*>> speakers;
    const Player* listener = scene.currentPlayer ? scene.currentPlayer->asPlayer() : nullptr;
    btVector3 ear(0, 0, 0);
    if (listener && listener->physics)
        ear = listener->physics->body->getWorldTransform().getOrigin();
    for (SceneObject* object : scene.sceneObjects)
    {
        Player* speaker = object->asPlayer();
        if (!speaker || !speaker->speechText || !speaker->physics)
            continue;
        const float away =
            speaker == listener ? -1.0f : (speaker->physics->body->getWorldTransform().getOrigin() - ear).length2();
        speakers.emplace_back(away, speaker);
    }
    if (speakers.empty())
        return;
    std::stable_sort(speakers.begin(), speakers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Line> lines;
    lines.reserve(speakers.size() + 1);
    Line cover;
    if (clearOf && frameInWorld(*clearOf, cover))
        lines.push_back(cover);
    const size_t first = lines.size();
    for (const auto& [away, speaker] : speakers)
        lines.push_back(speaker->speechExtent());
    arrange(lines);
    for (size_t i = 0; i < speakers.size(); ++i)
        speakers[i].second->placeSpeech(lines[first + i].lift, lines[first + i].shown);
}
