/*
 * Builds panels and flows objects over them in rows. Text is first cut into words, each word
 * becomes an object, and the row layout then places them all and sizes the panel to fit. Paragraph
 * breaks travel to the layout as indices of the words that must open a row.
 */
#include "input/FrameBuilders.h"

#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/Text.h"
#include "input/InputFrame.h"

#include <algorithm>

namespace {
constexpr int kNoTexture = -1;
constexpr float kPanelColor[4] = {0.2f, 0.2f, 0.2f, 0.5f};

// An object without graphics takes no room in a row.
float widthOf(InputObject* object)
{
    return object->graphics ? object->graphics->width() : 0.0f;
}

float heightOf(InputObject* object)
{
    return object->graphics ? object->graphics->height() : 0.0f;
}

struct Placement
{
    float x;
    float row;
};
} // namespace

InputFrame* makePanelFrame(float x, float y, float width, float height)
{
    auto* panel = new InterfaceGraphicsObject(x, y, x + width, y + height, kNoTexture);
    panel->setColor(kPanelColor[0], kPanelColor[1], kPanelColor[2], kPanelColor[3]);
    return new InputFrame(panel);
}

InputFrame* layoutFrame(const std::vector<InputObject*>& objects, float maxWidth, float offset)
{
    return layoutFrame(objects, maxWidth, offset, {});
}

// Works in two passes, because the height of all rows must be known before any object can be
// placed from the bottom up. With widths 40, 50, 30, heights of 10 and maxWidth 100, the third
// object would reach 120 and wraps: the panel is 90 by 20, the first row lies at y 10 and the
// second at 0.
InputFrame* layoutFrame(const std::vector<InputObject*>& objects, float maxWidth, float offset,
                        const std::vector<size_t>& rowStarts)
{
    if (objects.empty())
        return makePanelFrame(0.0f, -offset, 0.0f, 0.0f);

    // Rows are counted downwards here and turned upside down when the objects are added.
    std::vector<Placement> placements;
    // The first object is placed without a width check, so index 0 in rowStarts changes nothing.
    float x = widthOf(objects[0]);
    float rowY = 0.0f;
    float widest = x;
    placements.push_back({0.0f, 0.0f});
    for (size_t i = 1; i < objects.size(); ++i)
    {
        const float w = widthOf(objects[i]);
        const bool opensRow = std::find(rowStarts.begin(), rowStarts.end(), i) != rowStarts.end();
        if (!opensRow && x + w <= maxWidth)
        {
            placements.push_back({x, rowY});
            x += w;
        }
        else
        {
            // A new row is as far down as the object that opens it is high.
            rowY += heightOf(objects[i]);
            placements.push_back({0.0f, rowY});
            x = w;
        }
        widest = std::max(widest, x);
    }
    const float totalHeight = heightOf(objects[0]) + rowY;

    // The offset lowers the panel alone; the objects' heights are still counted from 0.
    InputFrame* frame = makePanelFrame(0.0f, -offset, widest, totalHeight);
    for (size_t i = 0; i < objects.size(); ++i)
        frame->addObject(placements[i].x, rowY - placements[i].row, objects[i]);
    return frame;
}

std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (true)
    {
        const size_t blank = text.find(' ', start);
        if (blank == std::string::npos)
        {
            // A blank at the very end leaves start at the text's size and adds nothing, but an
            // empty text still gives one empty word, so each paragraph has a word to open its row.
            if (start < text.size() || words.empty())
                words.push_back(text.substr(start));
            return words;
        }
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
}

InputFrame* makeTextFrame(const std::string& text, float maxWidth, float offset, float letterSize, float r, float g,
                          float b)
{
    return makeTextFrame(std::vector<std::string>{text}, maxWidth, offset, letterSize, r, g, b);
}

InputFrame* makeTextFrame(const std::vector<std::string>& paragraphs, float maxWidth, float offset, float letterSize,
                          float r, float g, float b)
{
    std::vector<InputObject*> words;
    std::vector<size_t> rowStarts;
    for (const std::string& paragraph : paragraphs)
    {
        // The count so far is the index of the paragraph's first word: after three words the next
        // row starts at 3. The first paragraph needs no entry.
        if (!words.empty())
            rowStarts.push_back(words.size());
        for (const std::string& word : splitWords(paragraph))
            words.push_back(new InputObject(new Text(word + " ", 0.0f, 0.0f, letterSize, r, g, b)));
    }
    return layoutFrame(words, maxWidth, offset, rowStarts);
}
