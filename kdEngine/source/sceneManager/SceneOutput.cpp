#include "sceneManager/SceneOutput.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {
constexpr size_t kFirstSize = 1u << 16;
} // namespace

void SceneOutput::Sink::grow(size_t size)
{
    const size_t used = static_cast<size_t>(pptr() - pbase());
    capacity = std::max({kFirstSize, 2 * capacity, used + size});
    // realloc rather than a new block and a copy: a large block is remapped where it lies, so its
    // pages are neither copied nor touched again.
    char* larger = static_cast<char*>(std::realloc(storage.get(), capacity));
    if (!larger)
        throw std::bad_alloc();
    storage.release();
    storage.reset(larger);
    setp(larger, larger + capacity);
    // pbump takes an int.
    for (size_t left = used; left > 0;)
    {
        const int step = static_cast<int>(std::min<size_t>(left, std::numeric_limits<int>::max()));
        pbump(step);
        left -= static_cast<size_t>(step);
    }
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
