/*
 * Writes to a .part file beside the target, and renames it to path only once complete.
 */
#include "FileOutput.h"
#include <cstdio>
#include <stdexcept>

void writeFileAtomically(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
    {
        throw std::runtime_error(temporary + " - cannot be written");
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first, so the handle is released even after a short write and buffered errors
    // still prevent the rename.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        throw std::runtime_error(path + " - cannot be written");
    }
}
