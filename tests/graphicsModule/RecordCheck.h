#pragma once
#include "core/EngineError.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/GraphicsRecordFactory.h"
#include "sceneManager/So_Addition.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

// Checks shared by the record tests of lights, emitters, water and meshes.
namespace recordCheck {
inline std::string savedAddition(const So_Addition& addition)
{
    std::ostringstream out;
    addition.save(out);
    return out.str();
}

inline std::string savedGraphics(GraphicsObject& object)
{
    std::ostringstream out;
    object.save(out);
    return out.str();
}

// Reads the text as one addition record and expects the same text written back.
inline void expectAdditionRoundTrip(const std::string& text)
{
    SCOPED_TRACE(text);
    std::istringstream in(text);
    std::unique_ptr<So_Addition> read(So_Addition::read(in));
    ASSERT_TRUE(read);
    EXPECT_EQ(savedAddition(*read), text);
}

inline void expectGraphicsRoundTrip(const std::string& text)
{
    SCOPED_TRACE(text);
    std::istringstream in(text);
    std::unique_ptr<GraphicsObject> read(GraphicsRecordFactory::readRecord(in));
    ASSERT_TRUE(read);
    EXPECT_EQ(savedGraphics(*read), text);
}

// The reader must refuse the text with "file corrupted", leaving nothing behind.
template <typename Read> void expectCorrupt(const std::string& text, Read read)
{
    SCOPED_TRACE(testing::Message() << "record \"" << text << "\"");
    std::istringstream in(text);
    try
    {
        read(in);
        ADD_FAILURE() << "read succeeded";
    }
    catch (const EngineError& error)
    {
        EXPECT_STREQ(error.what(), "file corrupted");
    }
}

inline void expectCorruptAddition(const std::string& text)
{
    expectCorrupt(text, [](std::istream& in) { delete So_Addition::read(in); });
}

inline void expectCorruptGraphics(const std::string& text)
{
    expectCorrupt(text, [](std::istream& in) { delete GraphicsRecordFactory::readRecord(in); });
}
} // namespace recordCheck
