#include "core/ConfigStore.h"
#include <gtest/gtest.h>
TEST(ConfigStore, Placeholder) { EXPECT_EQ(ConfigStore("A 1").getInt("A"), 1); }
