/*
 * Builds the complete RIFF file in one string and hands it over in a single write. The header goes
 * first, field by field, with its sizes worked out from the sample count, so nothing has to be
 * patched afterwards. The put helpers append the low byte first whatever the host's byte order, as
 * RIFF demands.
 */
#include "WavWriter.h"
#include "FileOutput.h"
#include "SoundList.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFmtChunkSize = 16;
constexpr std::uint32_t kHeaderBytes = 44;

void put16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}
} // namespace

void writeWav(const std::string& path, const Samples& samples)
{
    constexpr std::uint16_t blockAlign = kChannels * kBitsPerSample / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * blockAlign;
    std::string bytes;
    bytes.reserve(kHeaderBytes + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out the tag and this field itself, 8 bytes: 100 samples make 200 data
    // bytes and 236 here.
    put32(bytes, kHeaderBytes - 8 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, kFmtChunkSize);
    put16(bytes, kPcmFormat);
    put16(bytes, kChannels);
    put32(bytes, kSampleRate);
    put32(bytes, kSampleRate * blockAlign);
    put16(bytes, blockAlign);
    put16(bytes, kBitsPerSample);
    bytes += "data";
    put32(bytes, dataBytes);
    for (float s : samples)
    {
        // Without the clamp, 1.5 would become 49151, which wraps to a negative 16-bit value.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }

    writeFileAtomically(path, bytes);
}
