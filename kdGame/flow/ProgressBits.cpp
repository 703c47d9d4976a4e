/*
 * Converts progress sets between a bit mask and the text of zeros and ones kept in the config.
 */
#include "flow/ProgressBits.h"

#include "core/Config.h"
#include "core/EngineError.h"

#include <bitset>

// Each character shifts the earlier ones up, so a short text fills the low bits: "101" gives 5,
// which format writes as 000000000000101.
ProgressBits ProgressBits::parse(const std::string& text)
{
    const std::string used = text.substr(0, kBitCount);
    unsigned value = 0;
    for (char character : used)
        value = value << 1 | (character == '1' ? 1u : 0u);
    return ProgressBits(value);
}

ProgressBits ProgressBits::fromConfig(const std::string& key)
{
    try
    {
        return parse(getModifier(key));
    }
    catch (const EngineError&)
    {
        return ProgressBits();
    }
}

std::string ProgressBits::format() const
{
    return std::bitset<kBitCount>(bits).to_string();
}

void ProgressBits::storeInConfig(const std::string& key) const
{
    setModifier(key, format());
}

// A bit outside 0 to 14 is ignored.
void ProgressBits::set(int bit)
{
    if (bit >= 0 && bit < kBitCount)
        bits |= 1u << bit;
}

int ProgressBits::count() const
{
    return static_cast<int>(std::bitset<kBitCount>(bits).count());
}
