// Writes every texture of the game into a data folder: texgen DATA_FOLDER [FONT_FOLDER].
#include "Generators.h"
#include "TextureList.h"

#include "graphicsModule/TgaImage.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>

// Default used when the command line gives no second argument. It ends in a slash, as does the
// value main puts here before any maker runs.
std::string FontFolder::path = "/usr/share/fonts/truetype/dejavu/";

namespace {
struct Maker
{
    const char* name;
    // Takes no arguments, so a setting such as the font folder has to reach a maker through static
    // state.
    Texture (*make)();
};

// Row order is free because lookup goes by name. A new texture needs a row here and an entry in
// kTextureNames, or main stops with an error.
const Maker kMakers[] = {
    {"text2.tga", makeFontSheet},
    {"null.tga", makeNull},
    {"particle.tga", makeSoftParticle},
    {"particle4.tga", makeBall},
    {"particle7.tga", makeCursor},
    {"particle8.tga", makeDust},
    {"particle14.tga", makeGlow},
    {"light1.tga", makeLight},
    {"umbrane.tga", makeLogo},
    {"slider.tga", makeSlider},
    {"padmap.tga", makePadMap},
    {"leg.tga", makeBackLeg},
    {"leg2.tga", makeFrontLeg},
    {"umbr.tga", makeBody},
    {"han.tga", makeHand},
    {"oldchar.tga", makeOldCharacter},
    {"pap.tga", makePaper},
    {"stone.tga", makeStone},
    {"wood.tga", makeWood},
    {"cracked.tga", makeCrackedWood},
    {"metal.tga", makeMetal},
    {"rust.tga", makeRust},
    {"dirt.tga", makeDirt},
    {"wall.tga", makeWall},
    {"backwall.tga", makeBackWall},
    {"litwall.tga", makeLitWall},
    {"panel.tga", makePanel},
    {"water.tga", makeWater},
    {"backdrop.tga", makeBackdrop},
    {"fog.tga", makeFog},
};

// Compares text, not pointers, and returns the first match as a pointer into the static table, or
// null when no row has that name.
const Maker* makerFor(const char* name)
{
    for (const Maker& m : kMakers)
        if (std::strcmp(m.name, name) == 0)
            return &m;
    return nullptr;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps image bytes equal to 0x0A from being expanded on Windows. An existing file
    // is emptied here, and a missing folder is not created.
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
    {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closing comes first in the test so that it happens even after a short write; it can also
    // fail itself, when buffered bytes are flushed.
    return std::fclose(out) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: texgen DATA_FOLDER [FONT_FOLDER]\n");
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    if (argc == 3)
        FontFolder::path = std::string(argv[2]) + "/";
    // The shared list is what the build expects and the tests check: it and the makers must agree.
    if (std::size(texgen::kTextureNames) != std::size(kMakers))
    {
        std::fprintf(stderr, "texgen: the texture list and the generators differ\n");
        return 1;
    }
    try
    {
        for (const char* name : texgen::kTextureNames)
        {
            // Equal counts alone would miss a renamed entry, so each name is looked up as well.
            const Maker* maker = makerFor(name);
            if (!maker)
            {
                std::fprintf(stderr, "texgen: nothing makes %s\n", name);
                return 1;
            }
            Texture t = maker->make();
            std::string bytes = TgaImage::encode(t.canvas.width(), t.canvas.height(), t.bytesPerPixel,
                                                 t.canvas.toBytes(t.bytesPerPixel));
            // Empty output counts as failure and is caught before the old file is opened. Textures
            // written earlier in the loop stay on disk.
            if (bytes.empty() || !writeFile(folder + name, bytes))
            {
                std::fprintf(stderr, "texgen: cannot write %s\n", name);
                return 1;
            }
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "texgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
