#pragma once
#include <string>
#include <vector>

// Every texture of data\ loaded into OpenGL once, found by file name. The Engine creates the
// manager empty and deletes it; the graphics module's constructor fills it.
// A texture's id is its OpenGL texture name: ids run from 0 in load order, -1 is no texture.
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
        // Every pixel fully opaque (or no alpha at all): what is drawn with it covers what lies behind.
        bool opaque = false;
        // Every byte 255: under the modulating texture environment it changes no colour it is drawn with.
        bool white = false;
        // How far from the centre any colour reaches when the image is stretched over a polygon's
        // bounds, as a share of the half width and half height (corners lie at the square root of 2),
        // with a texel more for the filtering. An additive draw adds nothing beyond it.
        float colourReach = 2.0f;
    };

    static TextureManager* getInstance();
    static void destroy();

    ~TextureManager();

    // Reads dataPath + "data\" + name and appends its record; a file that cannot be read is
    // reported and takes no id.
    void load(const std::string& name);
    // Every data/*.tga under dataPath, in ascending byte order of the names.
    void loadAll();
    // The first record named exactly so, or -1.
    int getTextureId(const std::string& name) const;
    // Whether drawing with this id covers what lies behind: an opaque image, or none at all (no
    // texture, or a name with no image, draws the vertex colour alone).
    bool isOpaque(int id) const;
    // Size in pixels; 1 by 1 (with a message) for an id that is not loaded.
    void getSize(int id, int& width, int& height) const;
    // Binds only when the id differs from the one bound last through here.
    void bind(int id);
    // With it set, a white texture is bound as no texture: the pixels are the same and the renderer
    // skips sampling it (the fades cover the whole window with one).
    void setWhiteUntextured(bool on);

    // Off for tools that need the ids without a window: images are read and listed but not uploaded.
    bool uploadToGl = true;

    int nextId = 0;
    int boundId = -1;
    bool whiteUntextured = false;
    std::vector<Record> records;

private:
    TextureManager() = default;
    static TextureManager* instance;
};

// The file name of a texture id, or "unknown" when it is negative or not loaded.
std::string textureNameOf(int id);
