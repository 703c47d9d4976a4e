#include "sceneManager/SceneStream.h"

#include <cmath>
#include <cstdio>

namespace sceneStream::detail {
namespace {
// Powers of ten a float holds exactly (5^10 < 2^24).
constexpr float kFloatPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr int kMaxFloatScale = 10;
constexpr uint32_t kExactFloatMantissa = 1u << 24;

// Powers of ten a double holds exactly; times a float's 24-bit mantissa they stay exact (5^9 < 2^21).
constexpr double kDoublePowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kMaxFormatScale = 9;
constexpr int kSignificantDigits = 6;

size_t formatWithPrintf(float value, char* text)
{
    // The standard inserter's own conversion for the default float format and precision.
    int length = std::snprintf(text, kMaxFloatText, "%.*g", kSignificantDigits, static_cast<double>(value));
    return length > 0 ? static_cast<size_t>(length) : 0;
}
} // namespace

bool parseFloat(Token token, float& value)
{
    const char* p = token.begin;
    const bool negative = p != token.end && *p == '-';
    p += negative;
    uint32_t mantissa = 0;
    int scale = 0;
    bool digits = false, point = false;
    for (; p != token.end; ++p)
    {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit <= 9)
        {
            mantissa = mantissa * 10 + digit;
            if (mantissa >= kExactFloatMantissa)
                return false;
            digits = true;
            scale += point;
        }
        else if (*p == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits || scale > kMaxFloatScale)
        return false;
    // Both operands are exact, so the one rounding of the division is the correctly rounded
    // value of the decimal text, which is what strtof gives too.
    float magnitude = static_cast<float>(mantissa) / kFloatPowers[scale];
    value = negative ? -magnitude : magnitude;
    return true;
}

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
    if (magnitude == std::floor(magnitude))
        return static_cast<size_t>(std::to_chars(text, text + kMaxFloatText, static_cast<int32_t>(value)).ptr - text);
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
    const double rounded = std::nearbyint(scaled);
    if (rounded >= 1e6)
        return formatWithPrintf(value, text);
    char digits[kSignificantDigits];
    uint32_t n = static_cast<uint32_t>(rounded);
    for (int i = kSignificantDigits - 1; i >= 0; --i, n /= 10)
        digits[i] = static_cast<char>('0' + n % 10);

    // The exponent of the first digit, between -4 and 5: "%g" writes it as a plain decimal with
    // its trailing zeros, and a trailing point, dropped.
    const int exponent = kSignificantDigits - 1 - scale;
    int last = kSignificantDigits - 1;
    while (last > 0 && last > exponent && digits[last] == '0')
        --last;
    size_t length = 0;
    if (value < 0)
        text[length++] = '-';
    if (exponent >= 0)
    {
        for (int i = 0; i <= exponent; ++i)
            text[length++] = digits[i];
        if (last > exponent)
        {
            text[length++] = '.';
            for (int i = exponent + 1; i <= last; ++i)
                text[length++] = digits[i];
        }
    }
    else
    {
        text[length++] = '0';
        text[length++] = '.';
        for (int i = exponent + 1; i < 0; ++i)
            text[length++] = '0';
        for (int i = 0; i <= last; ++i)
            text[length++] = digits[i];
    }
    return length;
}
} // namespace sceneStream::detail
