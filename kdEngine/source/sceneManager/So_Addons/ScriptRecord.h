#pragma once
#include "core/Files.h"
#include "sceneManager/SceneStream.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <string>

// The two kinds of text in script records: counted texts (names, arguments) and word texts (sound
// file names), read as whitespace-delimited words.
namespace scriptRecord {
// No name or argument of a script is anywhere near this long.
constexpr size_t kMaxTextLength = 4096;
// Written in place of a file name that a word text could not carry (empty, or with whitespace
// inside); no sound has this name, so it plays nothing either way.
constexpr const char* kNoFile = "-";

inline std::string readText(std::istream& in)
{
    return readCountedString(in, std::min(kMaxTextLength, sceneStream::bytesLeft(in)));
}

inline void writeText(std::ostream& out, const std::string& text)
{
    sceneStream::writeCounted(out, text);
}

inline std::string readWord(std::istream& in)
{
    std::string word = sceneStream::read<std::string>(in);
    if (word.size() > kMaxTextLength)
        throw fileCorrupted();
    return word;
}

inline void writeWord(std::ostream& out, const std::string& word)
{
    bool fits = !word.empty() && std::none_of(word.begin(), word.end(),
                                              [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    sceneStream::write(out, fits ? word : std::string(kNoFile));
}
} // namespace scriptRecord
