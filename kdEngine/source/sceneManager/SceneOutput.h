#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <typeinfo>

// Scene text written into one buffer. It is a real stream, so every writer written against
// std::ostream works on it unchanged, while the scene value writers (sceneStream) format their
// values straight into its buffer, in the same characters the standard inserters would give.
class SceneOutput final : public std::ostream
{
public:
    // The buffer, whose write position stream operations and the value writers share.
    class Sink final : public std::streambuf
    {
    public:
        // Room for at least `size` more characters at the write position.
        char* room(size_t size)
        {
            if (static_cast<size_t>(epptr() - pptr()) < size)
                grow(size);
            return pptr();
        }
        // Moves the write position to the end of what was put into room().
        void advance(char* to) { pbump(static_cast<int>(to - pptr())); }
        std::string_view text() const { return std::string_view(pbase(), static_cast<size_t>(pptr() - pbase())); }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;

    private:
        void grow(size_t size);

        struct Free
        {
            void operator()(char* block) const { std::free(block); }
        };
        std::unique_ptr<char, Free> storage;
        size_t capacity = 0;
    };

    SceneOutput();
    SceneOutput(const SceneOutput&) = delete;
    SceneOutput& operator=(const SceneOutput&) = delete;

    std::string_view text() const { return sink.text(); }

    // The buffer `out` writes into when it is a good SceneOutput with the standard formatting;
    // null otherwise, and then the standard inserters write, with whatever formatting `out` has.
    static Sink* sinkOf(std::ostream& out)
    {
        std::streambuf* buffer = out.rdbuf();
        if (!buffer || out.rdstate() != std::ios_base::goodbit || out.flags() != kStandardFlags ||
            out.precision() != kStandardPrecision || out.width() != 0 || typeid(*buffer) != typeid(Sink))
            return nullptr;
        return static_cast<Sink*>(buffer);
    }

private:
    static constexpr std::ios_base::fmtflags kStandardFlags = std::ios_base::skipws | std::ios_base::dec;
    static constexpr std::streamsize kStandardPrecision = 6;

    Sink sink;
};
