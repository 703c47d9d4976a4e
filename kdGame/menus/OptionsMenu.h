#pragma once
#include "platform/Glfw2.h"

#include <vector>

// The options panel: brightness, language, full screen, multisampling, vertical sync and the
// window resolution. Every choice but the brightness is written to config.txt at once and the
// menus are built again to show it; the brightness lives in memory and is stored at exit.

void buildOptionsMenu();

// The video modes offered, in the order given: those with an 8-bit colour channel and both sides
// above 512.
std::vector<VideoMode> listedVideoModes(const std::vector<VideoMode>& modes);

void setResolution(int width, int height);
void setLanguageEnglish();
void setLanguagePolish();
void setFullscreenOn();
void setFullscreenOff();
void setMultisampleOff();
void setMultisample2();
void setMultisample4();
void setVSyncOn();
void setVSyncOff();
