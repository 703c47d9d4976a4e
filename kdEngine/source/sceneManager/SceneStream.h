#pragma once
#include "core/EngineError.h"
#include "sceneManager/SceneInput.h"
#include "sceneManager/SceneOutput.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

// Reading and writing the values of scene files: text, each value followed by one blank.
// Readers never trust the file: every value is checked as it is read, and every count is
// bounded by the bytes still in the stream, so no input can make them allocate without bound.
//
// On a SceneInput the readers take the values straight from the text, and on a SceneOutput the
// writers format straight into it; on any other stream, and for every value whose text is not in
// the plain form they recognise, the standard extractors and inserters do the work. So a value
// reads and writes exactly as it does through the standard streams, whichever way it goes.
namespace sceneStream {
// Counts and counted texts above this are corrupt whatever the file's size.
constexpr size_t kMaxCount = 1u << 22;

namespace detail {
// The blanks of the "C" locale, which the standard extractors skip.
inline bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline const char* skipBlanks(const char* p, const char* end)
{
    while (p != end && isBlank(*p))
        ++p;
    return p;
}

// The parsers below read the value whose text starts at `p` and return where that text ends, at a
// blank or the end. They take only the plain forms of their values and return null for any other
// text, which the extractor then reads as it always has.

// An optional minus and at most 18 digits, in range of T. A plus sign, a minus on an unsigned
// type, more digits or anything else is left to the extractor.
template <typename T> const char* parseInteger(const char* p, const char* end, T& value)
{
    const bool negative = p != end && *p == '-';
    if (negative)
    {
        if constexpr (std::is_unsigned_v<T>)
            return nullptr;
        ++p;
    }
    const char* first = p;
    uint64_t magnitude = 0;
    for (; p != end && !isBlank(*p); ++p)
    {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit > 9 || p - first >= 18)
            return nullptr;
        magnitude = magnitude * 10 + digit;
    }
    if (p == first)
        return nullptr;
    if constexpr (std::is_signed_v<T>)
    {
        long long signedValue = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        if (signedValue < std::numeric_limits<T>::min() || signedValue > std::numeric_limits<T>::max())
            return nullptr;
        value = static_cast<T>(signedValue);
    }
    else
    {
        if (magnitude > std::numeric_limits<T>::max())
            return nullptr;
        value = static_cast<T>(magnitude);
    }
    return p;
}

// Powers of ten a float holds exactly (5^10 < 2^24).
constexpr float kExactFloatPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr int kMaxExactScale = 10;
constexpr uint32_t kExactFloatMantissa = 1u << 24;

// An optional minus, digits and at most one point, whose digits a float holds exactly and with at
// most ten of them after the point: exactly as strtof rounds it, for both operands of the one
// division are exact, so its one rounding gives the correctly rounded value of the text.
inline const char* parseFloat(const char* p, const char* end, float& value)
{
    const bool negative = p != end && *p == '-';
    p += negative;
    uint32_t mantissa = 0;
    int scale = 0;
    bool digits = false, point = false;
    for (; p != end && !isBlank(*p); ++p)
    {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit <= 9)
        {
            mantissa = mantissa * 10 + digit;
            if (mantissa >= kExactFloatMantissa)
                return nullptr;
            digits = true;
            scale += point;
        }
        else if (*p == '.' && !point)
            point = true;
        else
            return nullptr;
    }
    if (!digits || scale > kMaxExactScale)
        return nullptr;
    float magnitude = static_cast<float>(mantissa) / kExactFloatPowers[scale];
    value = negative ? -magnitude : magnitude;
    return p;
}

inline const char* parseWord(const char* p, const char* end, std::string& value)
{
    const char* first = p;
    while (p != end && !isBlank(*p))
        ++p;
    if (p == first)
        return nullptr;
    value.assign(first, p);
    return p;
}

// The integer types whose values the stream writes and reads as decimal numbers.
template <typename T>
constexpr bool kDecimalInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                                 !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char>;

template <typename T>
constexpr bool kReadInPlace = std::is_same_v<T, float> || std::is_same_v<T, std::string> || kDecimalInteger<T>;

template <typename T> const char* parse(const char* p, const char* end, T& value)
{
    if constexpr (std::is_same_v<T, float>)
        return parseFloat(p, end, value);
    else if constexpr (std::is_same_v<T, std::string>)
        return parseWord(p, end, value);
    else
        return parseInteger(p, end, value);
}

// The characters `out << value` gives for a float with the standard formatting ("%g").
size_t formatFloat(float value, char* text);
constexpr size_t kMaxFloatText = 32;

template <typename T> constexpr bool kWriteInPlace = kReadInPlace<T> || std::is_same_v<T, const char*>;

template <typename T> void append(SceneOutput::Sink& sink, const T& value)
{
    char* at;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const char*>)
    {
        const std::string_view text(value);
        at = sink.room(text.size() + 1);
        at = std::copy(text.begin(), text.end(), at);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        at = sink.room(kMaxFloatText + 1);
        at += formatFloat(value, at);
    }
    else
    {
        at = sink.room(kMaxFloatText + 1);
        at = std::to_chars(at, at + kMaxFloatText, value).ptr;
    }
    *at++ = ' ';
    sink.advance(at);
}
} // namespace detail

template <typename T> T read(std::istream& in)
{
    T value{};
    if constexpr (detail::kReadInPlace<T>)
    {
        if (SceneInput::Cursor* cursor = SceneInput::cursorOf(in))
        {
            const char* end = cursor->end();
            if (const char* stop = detail::parse(detail::skipBlanks(cursor->next(), end), end, value))
            {
                cursor->moveTo(stop);
                return value;
            }
        }
    }
    in >> value;
    if (!in)
        throw fileCorrupted();
    return value;
}

inline float readFloat(std::istream& in)
{
    float value = read<float>(in);
    if (!(value == value) || value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max())
        throw fileCorrupted();
    return value;
}

inline bool readBool(std::istream& in)
{
    int value = read<int>(in);
    if (value != 0 && value != 1)
        throw fileCorrupted();
    return value == 1;
}

// Bytes from the read position to the end of the stream.
inline size_t bytesLeft(std::istream& in)
{
    if (SceneInput::Cursor* cursor = SceneInput::cursorOf(in))
        return static_cast<size_t>(cursor->end() - cursor->next());
    std::streampos here = in.tellg();
    if (here < 0)
        return 0;
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    in.seekg(here);
    return end > here ? static_cast<size_t>(end - here) : 0;
}

// A count of items, each of which takes at least minBytesPerItem characters in the file.
inline size_t readCount(std::istream& in, size_t minBytesPerItem)
{
    long long value = read<long long>(in);
    if (value < 0 || static_cast<unsigned long long>(value) > kMaxCount)
        throw fileCorrupted();
    size_t count = static_cast<size_t>(value);
    if (minBytesPerItem > 0 && count > bytesLeft(in) / minBytesPerItem)
        throw fileCorrupted();
    return count;
}

template <typename T> void write(std::ostream& out, const T& value)
{
    if constexpr (detail::kWriteInPlace<T>)
    {
        if (SceneOutput::Sink* sink = SceneOutput::sinkOf(out))
        {
            detail::append(*sink, value);
            return;
        }
    }
    out << value << ' ';
}

inline void writeBool(std::ostream& out, bool value)
{
    write(out, value ? 1 : 0);
}

inline void writeCounted(std::ostream& out, const std::string& text)
{
    write(out, text.size());
    write(out, text);
}

// The body record of an object without a body.
constexpr const char* kNullBody = "00000000";
} // namespace sceneStream
