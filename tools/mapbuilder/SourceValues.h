#pragma once
#include <stdexcept>
#include <string>
#include <vector>

// The value at position `at` of a source line's words, which must be a number and nothing else.
inline float number(const std::vector<std::string>& words, size_t at)
{
    if (at >= words.size())
        throw std::runtime_error("missing value after " + words[0]);
    size_t used = 0;
    float value = std::stof(words[at], &used);
    if (used != words[at].size())
        throw std::runtime_error("not a number: " + words[at]);
    return value;
}
