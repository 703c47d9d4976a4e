#pragma once
#include <string>
#include <vector>

// Every texture of data\ loaded into OpenGL once, found by file name. The Engine creates the
// manager empty and deletes it; the graphics module's constructor fills it.
class TextureManager
{
public:
    struct Record
    {
        int width = 0;
        int height = 0;
        int format = 0;
        int bytesPerPixel = 0;
        int glName = -1;
        std::string fileName;
    };

    static TextureManager* getInstance();
    static void destroy();

    int nextId = 0;
    int boundId = -1;
    std::vector<Record> records;

private:
    TextureManager() = default;
    static TextureManager* instance;
};
