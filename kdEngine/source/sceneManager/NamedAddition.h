#pragma once
#include <string>

// The part of the name addition that the scene's lookups and touch tests read.
class NamedAddition
{
public:
    static constexpr int kType = 6;

    virtual ~NamedAddition() = default;
    virtual const std::string& objectName() const = 0;
};
