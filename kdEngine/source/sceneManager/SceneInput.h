#pragma once
#include <istream>
#include <streambuf>
#include <string>
#include <typeinfo>

// Scene text read in place. It is a real stream over the text it holds, so every reader written
// against std::istream works on it unchanged, while the scene value readers (sceneStream) parse
// their values straight out of its buffer instead of through the standard extractors.
class SceneInput final : public std::istream
{
public:
    // The read position over the text; stream operations and the value readers share it.
    class Cursor final : public std::streambuf
    {
    public:
        void reset(const std::string& text);
        const char* next() const { return gptr(); }
        const char* end() const { return egptr(); }
        void moveTo(const char* position) { setg(eback(), const_cast<char*>(position), egptr()); }

    protected:
        int_type underflow() override;
        std::streamsize showmanyc() override;
        pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    };

    explicit SceneInput(std::string text);
    SceneInput(const SceneInput&) = delete;
    SceneInput& operator=(const SceneInput&) = delete;

    // Everything `in` has still to give, as scene text to read in place.
    static std::string takeRest(std::istream& in);

    // The cursor `in` reads through when it is a good SceneInput; null otherwise, and then the
    // standard extractors decide, as they did before there was an in-place reader.
    static Cursor* cursorOf(std::istream& in)
    {
        std::streambuf* buffer = in.rdbuf();
        if (!buffer || in.rdstate() != std::ios_base::goodbit || typeid(*buffer) != typeid(Cursor))
            return nullptr;
        return static_cast<Cursor*>(buffer);
    }

private:
    std::string text;
    Cursor cursor;
};
