/*
 * Finds values inside the raw config text and rewrites them there. Every typed getter goes through
 * get, which cuts out one word, and then converts that word; the typed setters turn their value
 * into text and hand it to set. As no index is kept, a changed text needs no refresh before the
 * next read.
 */
#include "core/ConfigStore.h"

#include "core/EngineError.h"

#include <sstream>

namespace
{
// A fixed set of characters keeps the result independent of the locale and, unlike isspace, needs
// no cast for bytes above 127.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

EngineError badValue(const std::string& key) { return EngineError("bad value in modifier " + key); }

// Reading stops at the first character that does not fit, so "60x" gives the int 60, while "x60"
// or a number too large for the type raises the error.
template <typename T> T extract(const std::string& word, const std::string& key)
{
    std::istringstream in(word);
    T value{};
    if (!(in >> value))
        throw badValue(key);
    return value;
}

// The stream's default precision keeps six significant digits, so the float 0.1234567 is written
// as 0.123457.
template <typename T> std::string format(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

std::string ConfigStore::get(const std::string& key) const
{
    size_t at = text.find(key);
    if (at == std::string::npos)
        throw badValue(key);
    // One character after the key (normally the blank) is skipped whatever it is.
    size_t begin = at + key.size() + 1;
    // For the text "MAX_FPS -1\r\n" the key is at 0, begin is 0 + 7 + 1 = 8, and end stops at the
    // CR at 10, which gives "-1".
    size_t end = begin;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    // When the key ends the text, begin lies past its end, and substr would throw out_of_range
    // instead of EngineError. Two blanks after the key also count as an empty value.
    if (begin >= text.size() || end == begin)
        throw badValue(key);
    return text.substr(begin, end - begin);
}

int ConfigStore::getInt(const std::string& key) const { return extract<int>(get(key), key); }

bool ConfigStore::getBool(const std::string& key) const
{
    int numeral = extract<int>(get(key), key);
    if (numeral != 0 && numeral != 1)
        throw badValue(key);
    return numeral == 1;
}

// Indexing is valid because get throws rather than return an empty string; of a longer value only
// the first character counts.
char ConfigStore::getChar(const std::string& key) const { return get(key)[0]; }

float ConfigStore::getFloat(const std::string& key) const { return extract<float>(get(key), key); }

void ConfigStore::set(const std::string& key, const std::string& value)
{
    size_t at = text.find(key);
    if (at == std::string::npos)
    {
        text += "\r\n" + key + " " + value;
        return;
    }
    // The replaced span ends at the first CR or LF, so files with LF line ends lose nothing.
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos)
        end = text.size();
    // The rest of the line after the key goes with the old value, while anything before the key
    // and the line end itself stay.
    text.replace(at, end - at, key + " " + value);
}

void ConfigStore::setInt(const std::string& key, int value) { set(key, format(value)); }
void ConfigStore::setChar(const std::string& key, char value) { set(key, std::string(1, value)); }
void ConfigStore::setFloat(const std::string& key, float value) { set(key, format(value)); }
