#include "sceneManager/SceneOutput.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kFirstSize = 1u << 16;
} // namespace

void SceneOutput::Sink::grow(size_t size)
{
    const size_t used = static_cast<size_t>(pptr() - pbase());
    storage.resize(std::max({kFirstSize, 2 * storage.size(), used + size}));
    setp(storage.data(), storage.data() + storage.size());
    // pbump takes an int; a scene text is far below its range (its size is capped when read).
    pbump(static_cast<int>(used));
}

SceneOutput::Sink::int_type SceneOutput::Sink::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    char* at = room(1);
    *at = traits_type::to_char_type(c);
    advance(at + 1);
    return c;
}

std::streamsize SceneOutput::Sink::xsputn(const char* s, std::streamsize n)
{
    char* at = room(static_cast<size_t>(n));
    std::memcpy(at, s, static_cast<size_t>(n));
    advance(at + n);
    return n;
}

SceneOutput::SceneOutput() : std::ostream(nullptr)
{
    rdbuf(&sink);
}
