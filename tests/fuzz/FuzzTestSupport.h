#pragma once
#include "FuzzInputs.h"

#include "core/Engine.h"
#include "sound/SoundManager.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

// A fresh process-wide state for the fuzz handlers, and nothing of theirs left afterwards.
class FuzzInputsTest : public testing::Test
{
protected:
    void SetUp() override { TestEnvironment::reset(); }
    void TearDown() override
    {
        FuzzInputs::endRun();
        SoundManager::destroy();
        Engine::destroy();
    }
};
