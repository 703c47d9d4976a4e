#include "sceneManager/SceneStream.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace sceneStream::detail {
namespace {
// Powers of ten a double holds exactly; times a float's 24-bit mantissa they stay exact (5^10 < 2^24).
constexpr double kDoublePowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
constexpr int kSignificantDigits = 6;
// "%g" writes a plain decimal down to a first digit at 10^-4; below that it writes an exponent.
constexpr int kLowestPlainExponent = 4;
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
    // The exponent of the first digit, from the binary one: floor(e2 * log10(2)) is the decimal
    // exponent or one below it.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int binaryExponent = static_cast<int>((bits >> 23) & 0xff) - 127;
    int exponent = (binaryExponent * 1233) >> 12;
    if (exponent < -kLowestPlainExponent - 1)
        return formatWithPrintf(value, text);
    // Scaled to six digits before the point the magnitude stays exact, so rounding it to an
    // integer (to nearest, ties to even, as printf rounds) gives printf's six digits.
    double scaled = magnitude * kDoublePowers[kSignificantDigits - 1 - exponent];
    if (scaled >= 1e6 && exponent < kSignificantDigits - 1)
        scaled = magnitude * kDoublePowers[kSignificantDigits - 1 - ++exponent];
    if (exponent < -kLowestPlainExponent || scaled < 1e5 || scaled >= 1e6)
        return formatWithPrintf(value, text);
    // Adding and taking away 2^52 leaves no bits below the units: the sum is rounded to an integer
    // in the current rounding mode, as nearbyint would, without a call.
    const double rounded = (scaled + kUnitsRounder) - kUnitsRounder;
    if (rounded >= 1e6)
        return formatWithPrintf(value, text);

    // "%g" writes a plain decimal of the six digits and drops the trailing zeros of its decimals,
    // and the point with them.
    uint32_t digits = static_cast<uint32_t>(rounded);
    int decimals = kSignificantDigits - 1 - exponent;
    while (decimals > 0 && digits % 10 == 0)
    {
        digits /= 10;
        --decimals;
    }
    char* const start = text + (value < 0);
    const int wholeDigits = exponent >= 0 ? exponent + 1 : 1;
    const size_t length = static_cast<size_t>(start - text) + static_cast<size_t>(wholeDigits) +
                          (decimals > 0 ? static_cast<size_t>(decimals) + 1 : 0);
    char* at = text + length;
    for (int i = 0; i < decimals; ++i, digits /= 10)
        *--at = static_cast<char>('0' + digits % 10);
    if (decimals > 0)
        *--at = '.';
    do
    {
        *--at = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (at != start);
    if (value < 0)
        text[0] = '-';
    return length;
}
} // namespace sceneStream::detail
