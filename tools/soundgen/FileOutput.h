#pragma once
#include <string>

// Writes bytes beside the final name and renames them into place, so a file that the game
// finds is always whole. Throws std::runtime_error on failure.
void writeFileAtomically(const std::string& path, const std::string& bytes);
