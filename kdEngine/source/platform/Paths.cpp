/*
 * Swaps backslashes for slashes on a copy and leaves wildcards to fnmatch, where a leading * skips
 * dot files.
 */
#include "platform/Paths.h"

#include <fnmatch.h>

std::string toNativePath(const std::string& path)
{
    std::string native = path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool matchesPattern(const std::string& pattern, const std::string& name)
{
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}
