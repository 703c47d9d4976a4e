/*
 * Checks how the texture manager numbers, uploads and binds the textures it finds in the data
 * folder. Each test writes small TGA files into a reset test environment, loads them and compares
 * the manager's records with what OpenGL itself reports. The ids start at 0 in each test, and a
 * texture's OpenGL name equals its id. Binding is state shared between the manager's remembered id
 * and the OpenGL context, so some tests change one behind the other's back to see which calls get
 * through.
 */
#include "graphicsModule/TextureManager.h"
#include "TestGlWindow.h"
#include "core/Files.h"
#include "graphicsModule/TgaImage.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {
// A small RGB picture whose rows are 3 x 3 = 9 bytes: not a multiple of 4, so an upload with the
// default row alignment would shear it.
const std::vector<unsigned char> kOddPixels = {10, 20, 30, 40, 50, 60, 70, 80, 90, 15, 25, 35, 45, 55, 65, 75, 85, 95};

class TextureManagerTest : public ::testing::Test
{
protected:
    // The window comes first because the OpenGL calls need its context; if it cannot be opened,
    // the fatal failure keeps the test body from running. The reset precedes getInstance() so that
    // the manager fetched is the one the test will use.
    void SetUp() override
    {
        ASSERT_TRUE(openTestWindow()) << "no window: graphics tests need a display (run them under xvfb-run)";
        TestEnvironment::reset();
        manager = TextureManager::getInstance();
    }

    // Fills all channels with 200, so the picture is never taken for a white one. Only its size
    // and its bytes per pixel matter to the tests that use it.
    static void writeTexture(const std::string& name, int width, int height, int bytesPerPixel)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * bytesPerPixel, 200);
        TestEnvironment::writeFile("data/" + name, TgaImage::encode(width, height, bytesPerPixel, pixels));
    }

    // Asks OpenGL, not the manager, so that a skipped or wrong bind shows. The query returns a
    // signed value; the cast turns -1 into 0xFFFFFFFF, the form the tests compare with.
    static GLuint boundName()
    {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return static_cast<GLuint>(name);
    }

    TextureManager* manager = nullptr;
};

TEST_F(TextureManagerTest, IdsFollowByteOrderOfTheNames)
{
    // Written out of order on purpose: the ids must come from sorting the names. Upper case sorts
    // before lower case in byte order, so C.tga comes ahead of a.tga.
    writeTexture("b.tga", 4, 2, 4);
    writeTexture("a.tga", 8, 4, 3);
    writeTexture("C.tga", 2, 2, 1);
    // Not a texture by its name: never listed.
    TestEnvironment::writeFile("data/notes.txt", "x");
    manager->loadAll();

    struct Expected
    {
        const char* name;
        int id;
        int width, height;
    };
    const Expected expected[] = {{"C.tga", 0, 2, 2}, {"a.tga", 1, 8, 4}, {"b.tga", 2, 4, 2}};
    // Three records for four files. Stopping here on a mismatch also protects the records[1]
    // lookups further down.
    ASSERT_EQ(manager->records.size(), 3u);
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(manager->getTextureId(e.name), e.id);
        EXPECT_EQ(textureNameOf(e.id), e.name);
        int w = 0, h = 0;
        manager->getSize(e.id, w, h);
        EXPECT_EQ(w, e.width);
        EXPECT_EQ(h, e.height);
    }
    // Names match byte for byte.
    EXPECT_EQ(manager->getTextureId("A.tga"), -1);
    EXPECT_EQ(manager->getTextureId("a.tg"), -1);
    // Index 1 is a.tga, the one written with 3 bytes per pixel.
    EXPECT_EQ(manager->records[1].format, GL_RGB);
    EXPECT_EQ(manager->records[1].bytesPerPixel, 3);
    // The last load leaves its texture bound, and the manager knows it.
    EXPECT_EQ(manager->boundId, 2);
    EXPECT_EQ(boundName(), 2u);
}

TEST_F(TextureManagerTest, UnreadableFileTakesNoId)
{
    writeTexture("C.tga", 2, 2, 4);
    TestEnvironment::writeFile("data/a.tga", "not a picture at all");
    writeTexture("b.tga", 2, 2, 4);
    testing::internal::CaptureStdout();
    manager->loadAll();
    // The file is found by its name but cannot be decoded, and gets the same message as a file
    // that is not there.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Brak pliku a.tga\n");
    EXPECT_EQ(manager->getTextureId("C.tga"), 0);
    EXPECT_EQ(manager->getTextureId("a.tga"), -1);
    // The failed file leaves no gap: b.tga gets 1, although it is third in name order.
    EXPECT_EQ(manager->getTextureId("b.tga"), 1);
    EXPECT_EQ(manager->nextId, 2);

    testing::internal::CaptureStdout();
    manager->load("missing.tga");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Brak pliku missing.tga\n");
    EXPECT_EQ(manager->records.size(), 2u);
}

TEST_F(TextureManagerTest, UnknownIdsHaveSizeOneAndNoName)
{
    writeTexture("a.tga", 16, 8, 4);
    manager->loadAll();
    // With one texture loaded only id 0 exists, so these lie just below, just above and far beyond
    // the valid range.
    for (int id : {-1, 1, 1000})
    {
        // Starting from 0 shows that the size of 1 is really written for an unknown id, not left
        // over.
        int w = 0, h = 0;
        testing::internal::CaptureStdout();
        manager->getSize(id, w, h);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "missing texture " + std::to_string(id) + "\n");
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
        EXPECT_EQ(textureNameOf(id), "unknown");
    }
}

TEST_F(TextureManagerTest, BindsOnlyOnChange)
{
    for (const char* name : {"a.tga", "b.tga", "c.tga", "d.tga"})
        writeTexture(name, 2, 2, 4);
    manager->loadAll();
    manager->bind(3);
    EXPECT_EQ(boundName(), 3u);
    // Something binds behind the manager's back: a second bind of 3 must not reach OpenGL.
    glBindTexture(GL_TEXTURE_2D, 1);
    // The manager compares with the id it remembers and skips the call, so OpenGL keeps texture 1.
    // Code that binds directly therefore leaves the manager out of step until a different id is
    // bound.
    manager->bind(3);
    EXPECT_EQ(boundName(), 1u);
    manager->bind(-1);
    // No texture is passed on as the id -1 converted to unsigned, not as name 0, because 0 is the
    // name of the first loaded texture.
    EXPECT_EQ(boundName(), 0xFFFFFFFFu);
    EXPECT_EQ(manager->boundId, -1);
    manager->bind(2);
    EXPECT_EQ(boundName(), 2u);
}

// A white texture is bound as no texture only while the renderer asks for it; one texel short of
// white, or white with a clear texel, is always bound itself.
TEST_F(TextureManagerTest, WhiteTexturesBindAsNoTextureWhenAsked)
{
    const std::vector<unsigned char> white(2 * 2 * 4, 255);
    std::vector<unsigned char> greyTexel = white;
    // Byte 4 is the first channel of the second texel and byte 7, below, is its alpha. A single
    // byte off 255 is enough to make the picture count as not white.
    greyTexel[4] = 254;
    std::vector<unsigned char> clearTexel = white;
    clearTexel[7] = 0;
    TestEnvironment::writeFile("data/a.tga", TgaImage::encode(2, 2, 4, white));
    TestEnvironment::writeFile("data/b.tga", TgaImage::encode(2, 2, 4, greyTexel));
    TestEnvironment::writeFile("data/c.tga", TgaImage::encode(2, 2, 4, clearTexel));
    // Three bytes per pixel carry no alpha, and such a picture still counts as white when all its
    // bytes are 255.
    TestEnvironment::writeFile("data/d.tga", TgaImage::encode(2, 2, 3, std::vector<unsigned char>(12, 255)));
    manager->loadAll();
    const struct
    {
        const char* name;
        GLuint whenAsked;
    } kCases[] = {{"a.tga", 0xFFFFFFFFu}, {"b.tga", 1u}, {"c.tga", 2u}, {"d.tga", 0xFFFFFFFFu}};
    for (const auto& c : kCases)
    {
        const int id = manager->getTextureId(c.name);
        manager->setWhiteUntextured(true);
        manager->bind(id);
        EXPECT_EQ(boundName(), c.whenAsked) << c.name;
        manager->setWhiteUntextured(false);
        // The id is the same as in the bind before, yet for a white texture this call must reach
        // OpenGL: switching the setting changes what the id stands for, so the skip for unchanged
        // ids must not apply.
        manager->bind(id);
        EXPECT_EQ(boundName(), static_cast<GLuint>(id)) << c.name << " once no longer asked";
    }
}

TEST_F(TextureManagerTest, UploadsRowsThatAreNotFourByteAligned)
{
    TestEnvironment::writeFile("data/odd.tga", TgaImage::encode(3, 2, 3, kOddPixels));
    manager->loadAll();
    ASSERT_EQ(manager->getTextureId("odd.tga"), 0);
    manager->bind(0);
    std::vector<unsigned char> back(kOddPixels.size(), 0);
    // Needed for reading back as well: with the default alignment of 4 the rows would be 12 bytes
    // apart, and OpenGL would write 12 + 9 = 21 bytes into a buffer of 18.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, kOddPixels);
}

TEST_F(TextureManagerTest, WithoutUploadIdsAreStillGivenInOrder)
{
    writeTexture("b.tga", 2, 2, 4);
    writeTexture("a.tga", 2, 2, 4);
    // Has to be set before loading, since loadAll() is what would upload.
    manager->uploadToGl = false;
    // Name 7 serves as a marker: the two files get ids 0 and 1, so any upload would have replaced
    // this binding.
    glBindTexture(GL_TEXTURE_2D, 7);
    manager->loadAll();
    EXPECT_EQ(manager->getTextureId("a.tga"), 0);
    EXPECT_EQ(manager->getTextureId("b.tga"), 1);
    EXPECT_EQ(boundName(), 7u);
}
} // namespace
