#pragma once
// The one real window of the desktop tests and the xdotool helpers that drive it.
#include "platform/Glfw2.h"
#include "support/TestEnvironment.h"

#include <GL/gl.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop {
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// Other test programs may have Umbrane windows on the same display: this one is found by its own
// title and raised above them before the pointer goes to it.
inline std::string windowTitle()
{
    return "Umbrane input " + std::to_string(getpid());
}

// Opened once for the whole program; every test draws into it.
inline bool openWindowOnce()
{
    static bool opened = false;
    static bool tried = false;
    if (tried)
        return opened;
    tried = true;
    if (!glfw().init())
        return false;
    WindowRequest request;
    request.width = kWindowWidth;
    request.height = kWindowHeight;
    request.samples = 0;
    opened = glfw().openWindow(request);
    if (opened)
    {
        glfw().swapInterval(0);
        glfw().setWindowTitle(windowTitle().c_str());
    }
    return opened;
}

inline bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool moveTo(const std::string& windowPoint, const std::string& then = "")
{
    return xdotool("search --name '^" + windowTitle() + "$' windowraise %1 mousemove --window %1 " + windowPoint +
                   (then.empty() ? "" : " " + then));
}

// Window pixel of a virtual-screen point; the window has no bars.
inline std::string windowPoint(float x, float y)
{
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(kWindowHeight - static_cast<int>(y));
}

// The whole back buffer as build/screenshots/NAME.png, for a person to look at.
inline void saveScreenshot(const std::string& name)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(kWindowWidth) * kWindowHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const std::string folder = TestEnvironment::buildFolder() + "screenshots/";
    std::filesystem::create_directories(folder);
    const std::string ppm = folder + name + ".ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << kWindowWidth << " " << kWindowHeight << "\n255\n";
        for (int row = kWindowHeight - 1; row >= 0; --row)
            out.write(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(row) * kWindowWidth * 3]),
                      kWindowWidth * 3);
    }
    if (std::system(("convert '" + ppm + "' '" + folder + name + ".png' 2>/dev/null").c_str()) == 0)
        std::filesystem::remove(ppm);
}

// Frames until the condition holds, giving the X server time to deliver what xdotool sent.
inline bool runUntil(const std::function<void()>& frame, const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        frame();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

inline void runFrames(const std::function<void()>& frame, int count)
{
    for (int i = 0; i < count; ++i)
    {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
} // namespace desktop
