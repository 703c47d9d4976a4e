#include "sceneManager/SceneStream.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace sceneStream::detail {
namespace {
// Powers of ten a double holds exactly; times a float's 24-bit mantissa they stay exact (5^10 < 2^24).
constexpr double kDoublePowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
constexpr int kSignificantDigits = 6;
// Room for six digits and a copy of six from any of them.
constexpr int kPaddedDigits = 12;

constexpr char kDigitPairs[100][2] = {
    {'0', '0'}, {'0', '1'}, {'0', '2'}, {'0', '3'}, {'0', '4'}, {'0', '5'}, {'0', '6'}, {'0', '7'}, {'0', '8'},
    {'0', '9'}, {'1', '0'}, {'1', '1'}, {'1', '2'}, {'1', '3'}, {'1', '4'}, {'1', '5'}, {'1', '6'}, {'1', '7'},
    {'1', '8'}, {'1', '9'}, {'2', '0'}, {'2', '1'}, {'2', '2'}, {'2', '3'}, {'2', '4'}, {'2', '5'}, {'2', '6'},
    {'2', '7'}, {'2', '8'}, {'2', '9'}, {'3', '0'}, {'3', '1'}, {'3', '2'}, {'3', '3'}, {'3', '4'}, {'3', '5'},
    {'3', '6'}, {'3', '7'}, {'3', '8'}, {'3', '9'}, {'4', '0'}, {'4', '1'}, {'4', '2'}, {'4', '3'}, {'4', '4'},
    {'4', '5'}, {'4', '6'}, {'4', '7'}, {'4', '8'}, {'4', '9'}, {'5', '0'}, {'5', '1'}, {'5', '2'}, {'5', '3'},
    {'5', '4'}, {'5', '5'}, {'5', '6'}, {'5', '7'}, {'5', '8'}, {'5', '9'}, {'6', '0'}, {'6', '1'}, {'6', '2'},
    {'6', '3'}, {'6', '4'}, {'6', '5'}, {'6', '6'}, {'6', '7'}, {'6', '8'}, {'6', '9'}, {'7', '0'}, {'7', '1'},
    {'7', '2'}, {'7', '3'}, {'7', '4'}, {'7', '5'}, {'7', '6'}, {'7', '7'}, {'7', '8'}, {'7', '9'}, {'8', '0'},
    {'8', '1'}, {'8', '2'}, {'8', '3'}, {'8', '4'}, {'8', '5'}, {'8', '6'}, {'8', '7'}, {'8', '8'}, {'8', '9'},
    {'9', '0'}, {'9', '1'}, {'9', '2'}, {'9', '3'}, {'9', '4'}, {'9', '5'}, {'9', '6'}, {'9', '7'}, {'9', '8'},
    {'9', '9'}};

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
    if (whole >= 0 && whole < 10 && whole == value)
    {
        text[0] = static_cast<char>('0' + whole);
        return 1;
    }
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

    // The six digits, two by two; six[0] stands at 10^exponent.
    const uint32_t digits = static_cast<uint32_t>(rounded);
    char six[kPaddedDigits] = {};
    std::memcpy(six, kDigitPairs[digits / 10000], 2);
    std::memcpy(six + 2, kDigitPairs[digits / 100 % 100], 2);
    std::memcpy(six + 4, kDigitPairs[digits % 100], 2);
    // "%g" writes them as a plain decimal without the trailing zeros of its decimals, and without
    // the point when none is left.
    int last = kSignificantDigits - 1;
    while (last > exponent && six[last] == '0')
        --last;
    char* at = text;
    if (value < 0)
        *at++ = '-';
    // Whole blocks are copied and the end then set back: text has room for them.
    if (exponent >= 0)
    {
        std::memcpy(at, six, kSignificantDigits);
        at += exponent + 1;
        if (last > exponent)
        {
            *at++ = '.';
            std::memcpy(at, six + exponent + 1, kSignificantDigits);
            at += last - exponent;
        }
    }
    else
    {
        std::memcpy(at, "0.000", 5);
        at += 1 - exponent;
        std::memcpy(at, six, kSignificantDigits);
        at += last + 1;
    }
    return static_cast<size_t>(at - text);
}
} // namespace sceneStream::detail
