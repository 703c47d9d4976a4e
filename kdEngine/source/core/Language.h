#pragma once
#include <string>
#include <vector>

// The numbered texts of the language file, in the game font's own 8-bit coding.
extern std::string languageFile;
extern std::vector<std::string> languageTexts;

// Text n counted from 1; " " for a number out of range. With a gamepad plugged in, texts 18 and
// 29 (keyboard hints) give 393 and 394 instead.
std::string getText(unsigned n);

// Splits a language file's bytes into texts: LF or CR LF ends a line, and the Windows-1250 Polish
// letters become the glyph codes of the game font.
std::vector<std::string> parseLanguageText(const std::string& bytes);

// The glyph code a Windows-1250 byte is drawn with.
unsigned char remapLanguageByte(unsigned char byte);
