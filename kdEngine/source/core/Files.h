#pragma once
#include <istream>
#include <string>
#include <vector>

// File helpers shared by the whole engine. Paths are given as the game builds them
// (backslashes allowed); they are translated for Linux at every open.

// Prefixes before every data file (language, maps, sound, music, textures) and user file
// (config.txt, save\). Both empty by default: everything is relative to the working folder.
extern std::string dataPath;
extern std::string userPath;

// Names (no folder) matching a pattern such as "sound/*.wav", without "." and "..";
// prints "Error opening directory" and gives nothing when the folder cannot be searched.
std::vector<std::string> listDirectory(const std::string& pattern);

// The whole file, byte for byte; raises PATH + " - no such file or directory". A reader that
// bounds its file passes maxBytes: reading stops after maxBytes + 1 bytes, so a file past the
// bound (or an endless one) is seen to be too long without being held whole.
std::string readWholeFile(const std::string& path, size_t maxBytes = std::string::npos - 1);

// Writes through a temporary file renamed over the target, so a failed write leaves the old
// file intact. Raises PATH + " - no such file or directory" when the file cannot be created;
// any later failure is printed and reported as false. Never ends the program.
bool writeWholeFile(const std::string& content, const std::string& path);

// A length in decimal, one separating character, then exactly that many characters.
// Raises "file corrupted" when the stream fails or the length exceeds maxLength.
std::string readCountedString(std::istream& in, size_t maxLength = 1u << 24);

// Decimal text of a signed 64-bit integer.
std::string int64ToString(long long value);
