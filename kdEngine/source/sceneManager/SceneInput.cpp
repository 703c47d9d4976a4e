/*
 * Turns a string into an input stream whose get area is the whole string, so values can be parsed
 * where they lie and seeking is pointer arithmetic. SceneInput owns the text and its Cursor points
 * into it, so the text must not change while the stream is in use.
 */
#include "sceneManager/SceneInput.h"

void SceneInput::Cursor::reset(const std::string& text)
{
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
}

SceneInput::Cursor::int_type SceneInput::Cursor::underflow()
{
    // The whole text is the get area: once it is used up there is nothing more to fetch.
    return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize SceneInput::Cursor::showmanyc()
{
    return gptr() < egptr() ? egptr() - gptr() : -1;
}

SceneInput::Cursor::pos_type SceneInput::Cursor::seekoff(off_type offset, std::ios_base::seekdir from,
                                                         std::ios_base::openmode which)
{
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = from == std::ios_base::beg ? 0 : from == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
    off_type target = base + offset;
    // The very end is a valid target. With the cursor at 4, an offset of -5 from there gives -1
    // and fails without moving.
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

SceneInput::Cursor::pos_type SceneInput::Cursor::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

SceneInput::SceneInput(std::string text) : std::istream(nullptr), text(std::move(text))
{
    // The base started without a buffer, which set badbit; rdbuf clears it. The parameter has been
    // moved from, hence this->text.
    cursor.reset(this->text);
    rdbuf(&cursor);
}

std::string SceneInput::takeRest(std::istream& in)
{
    std::string rest;
    std::streambuf* buffer = in.rdbuf();
    if (!buffer)
        return rest;
    char chunk[1 << 16];
    // Draws on the buffer directly, so the flags of the stream stay as they were.
    for (std::streamsize got; (got = buffer->sgetn(chunk, sizeof chunk)) > 0;)
        rest.append(chunk, static_cast<size_t>(got));
    return rest;
}
