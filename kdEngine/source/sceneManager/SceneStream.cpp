#include "sceneManager/SceneStream.h"

#include <cmath>
#include <cstdio>

namespace sceneStream::detail {
namespace {
// Powers of ten a double holds exactly; times a float's 24-bit mantissa they stay exact (5^9 < 2^21).
constexpr double kDoublePowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kMaxFormatScale = 9;
constexpr int kSignificantDigits = 6;
constexpr double kUnitsRounder = 4503599627370496.0;

size_t formatWithPrintf(float value, char* text)
{
    // The standard inserter's own conversion for the default float format and precision.
    int length = std::snprintf(text, kMaxFloatText, "%.*g", kSignificantDigits, static_cast<double>(value));
    return length > 0 ? static_cast<size_t>(length) : 0;
}
} // namespace

size_t formatFloat(float value, char* text)
{
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!(magnitude > 0) || !(magnitude < 1e6))
    {
        if (value == 0)
        {
            // "%g" keeps the sign of zero.
            size_t length = 0;
            if (std::signbit(value))
                text[length++] = '-';
            text[length++] = '0';
            return length;
        }
        return formatWithPrintf(value, text);
    }
    // A whole number of up to six digits is written as it stands.
    const int32_t whole = static_cast<int32_t>(value);
    if (whole == value)
        return static_cast<size_t>(std::to_chars(text, text + kMaxFloatText, whole).ptr - text);
    // Scale the magnitude to six digits before the point; the product is exact, so rounding it to
    // an integer (to nearest, ties to even, as printf rounds) gives printf's six digits.
    int scale = kSignificantDigits - 1;
    for (double whole = 10; scale > 0 && magnitude >= whole; whole *= 10)
        --scale;
    double scaled = magnitude * kDoublePowers[scale];
    while (scaled < 1e5 && scale < kMaxFormatScale)
        scaled = magnitude * kDoublePowers[++scale];
    if (scaled < 1e5)
        return formatWithPrintf(value, text);
    // Adding and taking away 2^52 leaves no bits below the units: the sum is rounded to an integer
    // in the current rounding mode, as nearbyint would, without a call.
    const double rounded = (scaled + kUnitsRounder) - kUnitsRounder;
    if (rounded >= 1e6)
        return formatWithPrintf(value, text);
    // The six digits have their first at 10^(5 - scale), so `scale` of them are decimals; "%g"
    // drops the trailing zeros among those, and the point with them.
    uint32_t digits = static_cast<uint32_t>(rounded);
    int decimals = scale;
    while (decimals > 0 && digits % 10 == 0)
    {
        digits /= 10;
        --decimals;
    }
    char reversed[kMaxFloatText];
    char* at = reversed;
    for (int place = 1; digits != 0 || place <= decimals + 1; ++place, digits /= 10)
    {
        *at++ = static_cast<char>('0' + digits % 10);
        if (place == decimals)
            *at++ = '.';
    }
    size_t length = 0;
    if (value < 0)
        text[length++] = '-';
    while (at != reversed)
        text[length++] = *--at;
    return length;
}
} // namespace sceneStream::detail
