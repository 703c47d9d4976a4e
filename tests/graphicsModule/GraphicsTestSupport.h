/*
 * Lets graphics tests work with bare texture records and with a small modifier that can be
 * followed through saving and reading. The GraphicsTest fixture registers that modifier's reader
 * before each test and clears the shared texture manager and render context before and after, so
 * fake textures must be added again in each test.
 */
#pragma once
#include "graphicsModule/Gr_Modifier.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TextureManager.h"
#include "sceneManager/SceneStream.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Textures known to the manager without loading images, so names and sizes resolve without GL.
inline int addFakeTexture(const std::string& name, int width, int height)
{
    TextureManager* manager = TextureManager::getInstance();
    TextureManager::Record record;
    record.width = width;
    record.height = height;
    // The id is the slot the record is about to take, so it must be read before the push_back.
    record.glName = static_cast<int>(manager->records.size());
    record.fileName = name;
    manager->records.push_back(record);
    return record.glName;
}

// A modifier kind that only counts its applications and carries one value through records.
class CountingModifier : public Gr_Modifier
{
public:
    static constexpr int kCode = 77;
    explicit CountingModifier(float value) : value(value) {}
    void apply(GraphicsObjecte&) override { ++applied; }
    int type() override { return kCode; }
    void save(std::ostream& out) override
    {
        // The base part goes first: a record reads "77 0.5 ", and readData takes up after the
        // code.
        Gr_Modifier::save(out);
        out << value << ' ';
    }
    static Gr_Modifier* readData(std::istream& in) { return new CountingModifier(sceneStream::readFloat(in)); }

    float value;
    int applied = 0;
};

class GraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        TextureManager::destroy();
        resetRenderContext();
        Gr_Modifier::registerReader(CountingModifier::kCode, &CountingModifier::readData);
    }
    void TearDown() override
    {
        Gr_Modifier::unregisterReader(CountingModifier::kCode);
        resetRenderContext();
        TextureManager::destroy();
    }
};
