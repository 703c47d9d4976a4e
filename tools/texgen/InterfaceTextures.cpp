// The menu pictures: the logo, the slider track and the gamepad diagram.
#include "FontRasterizer.h"
#include "Generators.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

using namespace shapes;

namespace {
constexpr int kLogoWidth = 512;
constexpr int kLogoHeight = 128;
constexpr int kSliderWidth = 128;
constexpr int kSliderHeight = 32;
constexpr int kPadWidth = 1024;
constexpr int kPadHeight = 512;
constexpr char kLogoWord[] = "UMBRANE";
constexpr char kThinFont[] = "DejaVuSans-ExtraLight.ttf";
constexpr char kPlainFont[] = "DejaVuSans.ttf";
constexpr char kBoldFont[] = "DejaVuSans-Bold.ttf";

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
float smoothstep(float a, float b, float x)
{
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Alpha of src times k, in colour c: a shadow or glow cut from another layer's shape.
Canvas shapeOf(const Canvas& src, Colour c, float k)
{
    Canvas out(src.width(), src.height(), {c.r, c.g, c.b, 0});
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            out.at(x, y).a = clamp01(src.at(x, y).a * k);
    return out;
}

// The light stroke around a filled shape.
float outline(float d, float halfWidth)
{
    return std::fabs(d) - halfWidth;
}
} // namespace

Texture makeLogo()
{
    // The thin cut of DejaVu when its extra package is there, else the regular cut drawn thinner.
    bool thin = exists(FontFolder::path + kThinFont);
    FontRasterizer font(FontFolder::path + (thin ? kThinFont : kPlainFont));
    const float embolden = thin ? 0.0f : -0.9f;
    const std::u32string word = utf32(kLogoWord);
    // Sized so the word and its glow keep clear of the picture's edges.
    const float trackingShare = 0.32f;
    const float wordWidth = 390;
    float size = 64;
    font.setPixelSize(size);
    size *= wordWidth / font.textWidth(word, size * trackingShare);
    font.setPixelSize(size);
    const float tracking = size * trackingShare;
    float width = font.textWidth(word, tracking);
    float x = (kLogoWidth - width) / 2;
    const float baseline = 64 + size * 0.36f;

    Canvas letters(kLogoWidth, kLogoHeight, {0.86f, 0.86f, 0.9f, 0});
    font.drawText(letters, word, x, baseline, {0.86f, 0.86f, 0.9f, 1}, tracking, embolden);
    // A hairline under the word, fading out toward both ends.
    for (int px = 0; px < kLogoWidth; ++px)
    {
        float t = std::fabs(px + 0.5f - kLogoWidth / 2.0f) / (width / 2 + 10);
        float a = 0.55f * (1 - smoothstep(0.2f, 1.0f, t));
        letters.blend(px, int(baseline) + 12, {0.7f, 0.7f, 0.78f, 1}, a);
    }

    Canvas wideGlow = shapeOf(letters, {0, 0, 0, 1}, 1.0f);
    wideGlow.blurAlpha(16);
    Canvas tightGlow = shapeOf(letters, {0, 0, 0, 1}, 1.0f);
    tightGlow.blurAlpha(4);

    Texture t{Canvas(kLogoWidth, kLogoHeight, {0, 0, 0, 0}), 4};
    t.canvas.draw(shapeOf(wideGlow, {0, 0, 0, 1}, 2.2f), 0, 0);
    t.canvas.draw(shapeOf(tightGlow, {0, 0, 0, 1}, 2.0f), 0, 0);
    t.canvas.draw(letters, 0, 0);
    return t;
}

Texture makeSlider()
{
    Canvas c(kSliderWidth, kSliderHeight, {0.5f, 0.52f, 0.6f, 0});
    const float cx = kSliderWidth / 2.0f, cy = 13;
    const float halfLength = 58;
    auto track = [=](float x, float y) { return box(x, y, cx, cy, halfLength, 5, 4); };
    c.fillShape(track, {0.06f, 0.06f, 0.08f, 0.85f});
    // A wedge that thickens to the right: more of whatever the slider sets.
    c.fillShape(
        [=](float x, float y) {
            float t = clamp01((x - (cx - halfLength + 3)) / (2 * halfLength - 6));
            float half = 0.6f + 2.6f * t;
            float inside = std::max(std::fabs(y - cy) - half, std::fabs(x - cx) - (halfLength - 3));
            return inside;
        },
        {0.42f, 0.45f, 0.55f, 0.9f});
    c.fillShape([=](float x, float y) { return outline(track(x, y), 0.6f); }, {0.55f, 0.57f, 0.65f, 0.8f});
    for (int i = 0; i <= 10; ++i)
    {
        float tx = cx - halfLength + 4 + i * (2 * halfLength - 8) / 10.0f;
        float tall = i % 5 == 0 ? 6.0f : 3.5f;
        c.fillShape([=](float x, float y) { return box(x, y, tx, 21 + tall / 2, 0.5f, tall / 2); },
                    {0.5f, 0.52f, 0.6f, 0.55f});
    }
    return {c, 4};
}

namespace {
struct PadLabel
{
    const char* button;
    const char* action;
    float labelY; // baseline of the label
    bool left;    // which edge of the picture it stands at
    float bendX;  // the leader runs level to here, then straight to the control
    float anchorX, anchorY;
};

// What each control does in the game: the sticks walk and steer the pointer, the triggers and
// the left stick's press hold things (the left mouse button), the shoulder buttons, X, Y and
// the right stick's press throw (the right mouse button), A and B jump, Back and Start open the menu.
// The leaders are routed so that none crosses another control.
const PadLabel kPadLabels[] = {
    {"LT", "GRAB", 60, true, 372, 372, 82},
    {"LB", "THROW", 112, true, 300, 300, 121},
    {"BACK", "MENU", 160, true, 482, 482, 209},
    {"LEFT STICK", "WALK", 232, true, 354, 354, 224},
    {"PRESS", "GRAB", 272, true, 362, 380, 240},
    {"RT", "GRAB", 60, false, 652, 652, 82},
    {"RB", "THROW", 112, false, 724, 724, 121},
    {"START", "MENU", 160, false, 542, 542, 209},
    {"X  Y", "THROW", 196, false, 668, 668, 188},
    {"A  B", "JUMP", 276, false, 668, 668, 268},
    {"RIGHT STICK", "POINTER", 338, false, 628, 628, 330},
    {"PRESS", "THROW", 384, false, 604, 596, 338},
};

const Colour kPadBody = {0.09f, 0.09f, 0.11f, 0.96f};
const Colour kPadLine = {0.62f, 0.64f, 0.72f, 0.9f};
const Colour kPadControl = {0.17f, 0.17f, 0.2f, 1};
const Colour kLabelButton = {0.92f, 0.92f, 0.95f, 1};
const Colour kLabelAction = {0.62f, 0.64f, 0.72f, 1};

float padBody(float x, float y)
{
    float middle = box(x, y, 512, 230, 200, 92, 70);
    float leftGrip = taperedCapsule(x, y, 356, 250, 318, 390, 78, 52);
    float rightGrip = taperedCapsule(x, y, 668, 250, 706, 390, 78, 52);
    return blendUnion(blendUnion(middle, leftGrip, 40), rightGrip, 40);
}

void drawControl(Canvas& c, const std::function<float(float, float)>& shape)
{
    c.fillShape(shape, kPadControl);
    c.fillShape([&](float x, float y) { return outline(shape(x, y), 1.0f); }, kPadLine);
}

void drawLine(Canvas& c, float ax, float ay, float bx, float by, Colour colour)
{
    c.fillShape([=](float x, float y) { return capsule(x, y, ax, ay, bx, by, 0.8f); }, colour);
}
} // namespace

Texture makePadMap()
{
    Canvas c(kPadWidth, kPadHeight, {0.1f, 0.1f, 0.12f, 0});
    // Triggers peek out behind the shoulder buttons, which sit on the top edge of the body.
    drawControl(c, [](float x, float y) { return box(x, y, 372, 96, 46, 16, 12); });
    drawControl(c, [](float x, float y) { return box(x, y, 652, 96, 46, 16, 12); });
    drawControl(c, [](float x, float y) { return box(x, y, 360, 130, 72, 11, 10); });
    drawControl(c, [](float x, float y) { return box(x, y, 664, 130, 72, 11, 10); });
    c.fillShape(padBody, kPadBody);
    c.fillShape([](float x, float y) { return outline(padBody(x, y), 1.5f); }, kPadLine);

    // Sticks: a well with a cap in it.
    for (auto centre : {std::pair<float, float>(390, 228), std::pair<float, float>(590, 322)})
    {
        float sx = centre.first, sy = centre.second;
        drawControl(c, [=](float x, float y) { return circle(x, y, sx, sy, 38); });
        drawControl(c, [=](float x, float y) { return circle(x, y, sx, sy, 24); });
    }
    // The direction pad has no use in the game: drawn faintly for the shape's sake.
    c.fillShape([](float x, float y) { return std::min(box(x, y, 434, 322, 28, 9, 3), box(x, y, 434, 322, 9, 28, 3)); },
                {0.14f, 0.14f, 0.16f, 1});
    for (float bx : {482.0f, 542.0f})
        drawControl(c, [=](float x, float y) { return box(x, y, bx, 214, 14, 7, 7); });

    FontRasterizer bold(FontFolder::path + kBoldFont);
    struct FaceButton
    {
        const char* letter;
        float x, y;
    };
    const FaceButton faces[] = {{"Y", 650, 188}, {"X", 612, 228}, {"B", 688, 228}, {"A", 650, 268}};
    bold.setPixelSize(20);
    for (const FaceButton& f : faces)
    {
        drawControl(c, [=](float x, float y) { return circle(x, y, f.x, f.y, 17); });
        std::u32string text = utf32(f.letter);
        bold.drawText(c, text, f.x - bold.textWidth(text) / 2, f.y + 7, kLabelButton);
    }

    FontRasterizer plain(FontFolder::path + kPlainFont);
    const float labelSize = 22;
    const float margin = 22;
    for (const PadLabel& label : kPadLabels)
    {
        std::u32string button = utf32(label.button);
        std::u32string action = utf32(std::string("  ") + label.action);
        bold.setPixelSize(labelSize);
        plain.setPixelSize(labelSize);
        float width = bold.textWidth(button) + plain.textWidth(action);
        float x = label.left ? margin : kPadWidth - margin - width;
        float end = label.left ? x + width + 10 : x - 10;
        float lineY = label.labelY - labelSize * 0.36f;
        Colour leader = {kLabelAction.r, kLabelAction.g, kLabelAction.b, 0.7f};
        drawLine(c, end, lineY, label.bendX, lineY, leader);
        drawLine(c, label.bendX, lineY, label.anchorX, label.anchorY, leader);
        c.fillShape([&](float px, float py) { return circle(px, py, label.anchorX, label.anchorY, 3); }, kLabelButton);
        float pen = bold.drawText(c, button, x, label.labelY, kLabelButton);
        plain.drawText(c, action, pen, label.labelY, kLabelAction);
    }
    return {c, 4};
}
