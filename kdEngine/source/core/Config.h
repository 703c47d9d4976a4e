#pragma once
#include <string>

// Typed reads and writes of the Engine's config text by key. A missing or unreadable value
// raises "bad value in modifier KEY". Setters change the text only; saveConfig writes it.
std::string getModifier(const std::string& key);
int getModifierInt(const std::string& key);
bool getModifierBool(const std::string& key);
char getModifierChar(const std::string& key);
float getModifierFloat(const std::string& key);

void setModifier(const std::string& key, const std::string& value);
void setModifierInt(const std::string& key, int value);
void setModifierChar(const std::string& key, char value);
void setModifierFloat(const std::string& key, float value);

// Writes userPath + "config.txt" whole. A file that cannot be written is reported and the
// text in memory stays as it is; returns whether the file now holds the text.
bool saveConfig();

// The shipped config.txt, used when the file is missing at start.
extern const char* const kDefaultConfigText;

// Start-up settings, read once by Engine::loadSettings.
extern int windowWidth;
extern int windowHeight;
extern int windowMode;
extern int vSync;
extern int multisample;
extern int maxFps;
extern int niceEffects;
extern float brightness;
// World seconds one physics step simulates: 1 / PHYSICS_SPEED.
extern float physicsStep;
