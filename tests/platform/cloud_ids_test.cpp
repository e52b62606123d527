/*
 * Checks that parsing the settings reports two achievements sharing one ID.
 */
#include <gtest/gtest.h>

#include "platform/settings.h"

namespace {

// Two achievements on one game-service ID would unlock together.
TEST(CloudIds, AchievementIdsMustBeDistinct) {
    auto ok = platform::parseSettings(R"({"achievement_ids": {"yuzYumurta": "CgkIabc"}})");
    EXPECT_TRUE(ok.errors.empty());
    auto r = platform::parseSettings(
        R"({"achievement_ids": {"yuzYumurta": "same", "mYumurta": "same"}})");
    // The clashing pair gives one error naming both achievements, not one error for each.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "setting 'achievement_ids.yuzYumurta' has the same ID as mYumurta");
}

}  // namespace
