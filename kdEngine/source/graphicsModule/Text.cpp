#include "graphicsModule/Text.h"

#include "graphicsModule/GraphicsLetter.h"

namespace {
// A letter's quad is this much larger than the letter size.
constexpr float kQuadExtra = 16.0f;
constexpr float kBlankExtra = 6.0f;
// Letters after the first overlap their neighbour by 7 units.
constexpr float kLaterLetterExtra = 9.0f;
} // namespace

Text::Text(const std::string& initialText, float nominalX, float nominalY, float letterSize, float r, float g, float b)
    : nominalX(nominalX), nominalY(nominalY), letterSize(letterSize), red(r), green(g), blue(b)
{
    if (!initialText.empty())
        setText(initialText);
}

float Text::advanceOf(char character, bool firstLetter, float letterSize)
{
    if (character == ' ')
        return letterSize + kBlankExtra;
    return letterSize + (firstLetter ? kQuadExtra : kLaterLetterExtra);
}

void Text::appendLetter(char character, float advance)
{
    // The quad's right edge lies at the end of the advance; left and bottom are the text's as it stands.
    const float quad = letterSize + kQuadExtra;
    const float x2 = left() + textWidth + advance;
    const float x1 = x2 - quad;
    const float y1 = bottom();
    GraphicsLetter* letter = new GraphicsLetter(x1, y1, x2, y1 + quad, character, red, green, blue, 1.0f);
    letter->setDepth(getDepth());
    add(letter);
}

void Text::setText(const std::string& newText)
{
    if (newText == text)
        return;
    textWidth = 0.0f;
    for (size_t i = 0; i < newText.size(); ++i)
    {
        const float advance = advanceOf(newText[i], i == 0, letterSize);
        if (i < children.size())
        {
            // A changing label keeps its quads where they are and only re-maps their glyphs.
            if (GraphicsLetter* letter = dynamic_cast<GraphicsLetter*>(children[i]))
                letter->setCharacter(newText[i]);
        }
        else
        {
            appendLetter(newText[i], advance);
        }
        textWidth += advance;
    }
    while (children.size() > newText.size())
        remove(children.back());
    text = newText;
}
