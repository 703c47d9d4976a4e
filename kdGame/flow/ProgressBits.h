#pragma once
#include <string>

// The progress and secret sets that config.txt keeps as strings of 15 characters (MAGIC_NUMBER:
// chapters finished, SECRETS: secrets found): bit n - 1 stands for chapter n. Hand-edited or
// damaged values never fail: '1' is set, anything else is clear.
class ProgressBits
{
public:
    static constexpr int kBitCount = 15;

    ProgressBits() = default;
    explicit ProgressBits(unsigned value) : bits(value & kAllBits) {}

    // At most the first 15 characters count; the last of them is bit 0.
    static ProgressBits parse(const std::string& text);
    // The key's value, or no bits when the key is missing or unreadable.
    static ProgressBits fromConfig(const std::string& key);
    // Always exactly 15 characters of '0' and '1', bit 14 first.
    std::string format() const;
    // Writes the formatted value under the key (the caller saves the config).
    void storeInConfig(const std::string& key) const;

    bool test(int bit) const { return bit >= 0 && bit < kBitCount && (bits >> bit & 1u) != 0; }
    void set(int bit);
    int count() const;
    unsigned value() const { return bits; }

private:
    static constexpr unsigned kAllBits = (1u << kBitCount) - 1;
    unsigned bits = 0;
};
