// The walk-through harness itself: later chapters start through their set-up words, lookups name
// what is missing, and watched words are logged without losing their own effect.
#include "chapters/ChapterHarness.h"

#include <gtest/gtest-spi.h>

#include <filesystem>

namespace {
class ChapterHarnessTest : public ChapterTest
{
};
} // namespace

TEST_F(ChapterHarnessTest, ALaterChapterStartsThroughItsSetUpWordWithItsSaveAndTitle)
{
    watch("CHAPTER2TEXT");
    watch("CH2END");
    ASSERT_TRUE(startChapter(2));
    ASSERT_NE(character(), nullptr);
    steps(1);
    EXPECT_EQ(timesFired("CHAPTER2TEXT"), 1);
    EXPECT_EQ(titleShown(), getText(76)) << "the watched word still did its own work";
    EXPECT_FALSE(std::filesystem::is_empty(userPath + "save")) << "the set-up saved at once";

    // The chapter's end trigger, found by its word and stepped onto.
    SceneObject* end = holdingWord("CH2END");
    ASSERT_NE(end, nullptr);
    putPlayerOn(end);
    steps(2);
    EXPECT_EQ(timesFired("CH2END"), 1);
}

TEST_F(ChapterHarnessTest, WhatIsMissingFailsTheTestByName)
{
    ASSERT_TRUE(startChapter(1));
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(named("NOSUCHTHING"), nullptr), "no object named NOSUCHTHING");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(holdingWord("NOSUCHWORD"), nullptr), "no object whose script holds NOSUCHWORD");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(startChapter(16)), "no set-up word CHAPTER16");
}

TEST_F(ChapterHarnessTest, AWatchedWordNobodyRegisteredIsLoggedAndForgottenAfterTheTest)
{
    ASSERT_EQ(callbackRegistry.count("NOBODYSWORD"), 0u);
    watch("NOBODYSWORD");
    physics->addScript(parseScript("NOBODYSWORD NOBODYSWORD"));
    steps(3);
    EXPECT_EQ(timesFired("NOBODYSWORD"), 6);
    TearDown();
    EXPECT_EQ(callbackRegistry.count("NOBODYSWORD"), 0u);
    SetUp();
}
