#pragma once
#include <string>

// The whole of config.txt held as one text and edited in place by key. Nothing is parsed into
// a table: every get searches the text for the first occurrence of the key, so a hand-edited
// file keeps its layout, comments and unknown keys.
class ConfigStore
{
public:
    ConfigStore() = default;
    explicit ConfigStore(std::string text) : text(std::move(text)) {}

    // Raise "bad value in modifier KEY" when the key is missing, its value is empty, or the
    // value does not begin with a number of the wanted type.
    std::string get(const std::string& key) const;
    int getInt(const std::string& key) const;
    bool getBool(const std::string& key) const;
    char getChar(const std::string& key) const;
    float getFloat(const std::string& key) const;

    // Replace the first occurrence's line, or append CR LF, key, blank, value.
    void set(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setChar(const std::string& key, char value);
    void setFloat(const std::string& key, float value);

    const std::string& content() const { return text; }
    void replaceContent(std::string newText) { text = std::move(newText); }

private:
    std::string text;
};
