// Writes the shipped config.txt: the same text the engine starts from when the file is missing.
#include "core/Config.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: configgen OUTPUT\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out)
    {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs(kDefaultConfigText, out);
    return std::fclose(out) == 0 ? 0 : 1;
}
