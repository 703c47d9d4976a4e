#pragma once
#include "graphicsModule/Text.h"
#include "input/InputObject.h"

#include <sstream>
#include <string>

// A number kept on the screen as text: the value it is bound to is read every frame and the text
// is rebuilt when it changed. Does not own the value.
template <typename T> class Display : public InputObject
{
public:
    // At most `width` characters are shown; a shorter text is not padded.
    Display(T* bound, unsigned width, float letterSize)
        : InputObject(new Text(format(*bound, width), 0.0f, 0.0f, letterSize, 1.0f, 1.0f, 1.0f)), bound(bound),
          lastShown(*bound), width(width)
    {
    }

    void update() override
    {
        if (*bound == lastShown)
            return;
        static_cast<Text*>(graphics)->setText(format(*bound, width));
        lastShown = *bound;
    }

    // The default stream form (at most 6 significant digits, no trailing zeros), cut to width.
    static std::string format(T value, unsigned width)
    {
        std::ostringstream out;
        out << value;
        return out.str().substr(0, width);
    }

    T* bound;
    T lastShown;
    unsigned width;
};
