#pragma once
#include "platform/Glfw2.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The build folder: UMBRANE_BUILD_DIR when the test command sets it, else the parent of the game
// folder the tests run in.
inline std::string testBuildFolder()
{
    const char* build = std::getenv("UMBRANE_BUILD_DIR");
    return build ? std::string(build) + "/" : std::string("../");
}

// The data path under which the generated data/ folder lies: the game folder.
inline std::string shippedDataPath()
{
    return testBuildFolder() + "game/";
}

// The one real window of a graphics test program: opened on first use through the engine's own
// window layer (tests run under Xvfb) and left open until the program ends.
inline bool openTestWindow()
{
    static bool opened = false;
    if (opened || glfw().getWindowParam(GLFW2_OPENED))
        return opened = true;
    if (!glfw().init())
        return false;
    WindowRequest request;
    request.width = 1280;
    request.height = 800;
    request.alphaBits = 8;
    request.samples = 0;
    opened = glfw().openWindow(request);
    if (opened)
        glfw().swapInterval(0);
    return opened;
}

// The RGBA pixels of the back buffer, rows bottom-up as OpenGL reads them.
struct Screenshot
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    static Screenshot capture()
    {
        Screenshot shot;
        int w = 0;
        int h = 0;
        glfw().getWindowSize(w, h);
        shot.width = w;
        shot.height = h;
        shot.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
        return shot;
    }

    // Channel c (0 red .. 3 alpha) of the window pixel (x, y), y counted from the bottom.
    int at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + c]; }

    // How many colour values (alpha left out) differ from the other picture's by more than `tolerance`;
    // values one picture has and the other lacks all differ.
    int colourValuesDiffering(const Screenshot& other, int tolerance = 0) const
    {
        int differing = static_cast<int>(rgba.size() > other.rgba.size() ? rgba.size() - other.rgba.size()
                                                                          : other.rgba.size() - rgba.size());
        for (size_t i = 0; i < rgba.size() && i < other.rgba.size(); ++i)
            differing += (i % 4 != 3) && std::abs(rgba[i] - other.rgba[i]) > tolerance;
        return differing;
    }

    // Whether any pixel differs from black: an all-black picture is a failed picture.
    bool hasLight() const
    {
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] || rgba[i + 1] || rgba[i + 2])
                return true;
        return false;
    }

    // Writes build/screenshots/NAME.png (through a PPM and ImageMagick's convert); the PPM stays
    // when convert is not there. Returns the path written.
    std::string save(const std::string& name) const
    {
        std::string folder = testBuildFolder() + "screenshots/";
        std::filesystem::create_directories(folder);
        std::string ppm = folder + name + ".ppm";
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << width << " " << height << "\n255\n";
            for (int y = height - 1; y >= 0; --y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        out.put(static_cast<char>(at(x, y, c)));
        }
        std::string png = folder + name + ".png";
        std::string command = "convert '" + ppm + "' '" + png + "' 2>/dev/null";
        if (std::system(command.c_str()) == 0)
        {
            std::filesystem::remove(ppm);
            return png;
        }
        return ppm;
    }
};
