#pragma once
#include <string>

// The game builds paths with Windows separators ("maps\MENU.kdm", "save\"); messages quote
// them as they are, and this turns them into the path the file system is asked for.
std::string toNativePath(const std::string& path);

// Case-insensitive wildcard match of a bare file name, as the Windows folder search did.
bool matchesPattern(const std::string& pattern, const std::string& name);
