/*
 * Forwards typed config reads and writes to the ConfigStore held by the Engine, and keeps the
 * start-up settings with their compiled-in values. The first access creates the Engine if there is
 * none, and its constructor runs the settings loader, which reads back through these same getters.
 * A value changed through a setter lives only in memory until saveConfig is called.
 */
#include "core/Config.h"

#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "platform/Glfw2.h"

#include <cstdio>

// The last line has no line end; a key added later still gets its own line, because
// ConfigStore::set puts CR LF in front of what it appends.
const char* const kDefaultConfigText = "WINDOW_WIDTH 1280\r\n"
                                       "WINDOW_HEIGHT 800\r\n"
                                       "FULLSCREEN 0\r\n"
                                       "V_SYNC 1\r\n"
                                       "MULTISAMPLE 0\r\n"
                                       "MAX_FPS -1\r\n"
                                       "LAZY_PHYSICS 1\r\n"
                                       "PHYSICS_SPEED 60\r\n"
                                       "NICE_EFFECTS 1\r\n"
                                       "BRIGHTNESS 0\r\n"
                                       "DEBUG_DRAW 0\r\n"
                                       "RENDER_MODE 0\r\n"
                                       "LANGUAGE_FILE lang_eng.txt\r\n"
                                       "KEYUP W\r\n"
                                       "KEYDOWN S\r\n"
                                       "KEYLEFT A\r\n"
                                       "KEYRIGHT D";

// These values stand until Engine::loadSettings assigns over them; a key that raises an error
// there leaves its variable as it was.
int windowWidth = 1280;
int windowHeight = 800;
int windowMode = GLFW2_WINDOW;
int vSync = 0;
int multisample = 0;
int maxFps = -1;
int niceEffects = 1;
float brightness = 0.0f;
float physicsStep = 1.0f / 60.0f;

namespace
{
// Looked up on every call instead of kept, because Engine::createWithConfig deletes the old Engine
// and a stored reference would then dangle.
ConfigStore& store() { return Engine::getInstance()->config; }
}

std::string getModifier(const std::string& key) { return store().get(key); }
int getModifierInt(const std::string& key) { return store().getInt(key); }
bool getModifierBool(const std::string& key) { return store().getBool(key); }
char getModifierChar(const std::string& key) { return store().getChar(key); }
float getModifierFloat(const std::string& key) { return store().getFloat(key); }

void setModifier(const std::string& key, const std::string& value) { store().set(key, value); }
void setModifierInt(const std::string& key, int value) { store().setInt(key, value); }
void setModifierChar(const std::string& key, char value) { store().setChar(key, value); }
void setModifierFloat(const std::string& key, float value) { store().setFloat(key, value); }

bool saveConfig()
{
    // Only a file that cannot be created throws; later write failures come back as false, so both
    // kinds reach the caller as the same result.
    try
    {
        return writeWholeFile(store().content(), userPath + "config.txt");
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
        return false;
    }
}
