#pragma once
#include <cstdint>
#include <iosfwd>

// What a character can do and take: the walking, pushing and jumping strengths, armour, bite and
// health. Embedded in every Player and stored at the head of its record tail.
class PlayerStatistics
{
public:
    virtual ~PlayerStatistics() = default;
    // The seven floats and the health, each followed by one blank.
    virtual void save(std::ostream& out) const;
    // The same record; raises "file corrupted" on bad input.
    static PlayerStatistics read(std::istream& in);

    float speed = 250.0f;
    float pushStrength = 10.0f;
    float jumpStrength = 160.0f;
    // Stored and copied with the rest; no behaviour reads them.
    float spare1 = 100.0f;
    float spare2 = 100.0f;
    float armour = 0.0f;
    float attackDamage = 25.0f;
    int32_t health = 100;
};
