#pragma once
#include "core/EngineError.h"

#include <cstddef>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

// Reading and writing the values of scene files: text, each value followed by one blank.
// Readers never trust the file: every value is checked as it is read, and every count is
// bounded by the bytes still in the stream, so no input can make them allocate without bound.
namespace sceneStream {
// Counts and counted texts above this are corrupt whatever the file's size.
constexpr size_t kMaxCount = 1u << 22;

template <typename T> T read(std::istream& in)
{
    T value{};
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
    out << value << ' ';
}

inline void writeBool(std::ostream& out, bool value)
{
    out << (value ? 1 : 0) << ' ';
}

inline void writeCounted(std::ostream& out, const std::string& text)
{
    out << text.size() << ' ' << text << ' ';
}

// The body record of an object without a body.
constexpr const char* kNullBody = "00000000";
} // namespace sceneStream
