// Writes a language file for the game from its UTF-8 source: langgen SOURCE OUTPUT.
// A source with any fault writes nothing (and removes an older OUTPUT), so the build stops and
// cannot leave a stale file in the game folder that looks up to date.
#include "LanguageSource.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
bool readFile(const char* path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    content = all.str();
    return !in.bad();
}

bool writeFileAtomically(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out)
        {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: langgen SOURCE OUTPUT\n");
        return 2;
    }
    std::string source;
    if (!readFile(argv[1], source))
    {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    const LanguageSource converted = convertLanguageSource(source, argv[1]);
    if (!converted.errors.empty())
    {
        for (const std::string& error : converted.errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        std::remove(argv[2]);
        return 1;
    }
    if (!writeFileAtomically(argv[2], converted.bytes))
    {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
