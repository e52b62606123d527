/*
 * Checks the texts of amounts and rates against tables of expected strings, then the edges: the
 * float next to a threshold and values that are not finite.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
    float amount;
    const char* shown;
};

// The suffix is chosen before rounding, so 999999.94 stays in thousands and shows 1000.00K. Past
// the last suffix the number just grows, and negative amounts get none.
TEST(FormatAmount, ThresholdsAndSuffixes) {
    const Case cases[] = {
        {0.0f, "0"},        {999.0f, "999"},      {999.5f, "999.5"},        {-5.0f, "-5"},
        {1000.0f, "1.00K"}, {1500.0f, "1.50K"},   {999999.94f, "1000.00K"}, {1e6f, "1.00M"},
        {25e9f, "25.00B"},  {100e9f, "100.00B"},  {1e12f, "1.00T"},         {1e15f, "1.00aa"},
        {1e18f, "1.00ab"},  {1e21f, "1000.00ab"}, {-1e6f, "-1000000"},      {1234567.0f, "1.23M"},
        {7710.0f, "7.71K"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::formatAmount(c.amount), c.shown) << c.amount;
}

// Here rounding comes first: 999.6 rounds to 1000 and so becomes 1.00K.
TEST(FormatRate, AtMostThreeSignificantDigitsBelowAThousandThenTheSuffixes) {
    const Case cases[] = {
        {34.0f / 3, "11.3"}, {0.5f, "0.5"},     {0.0f, "0"},        {123.456f, "123"},
        {99.96f, "100"},     {999.6f, "1.00K"}, {1250.0f, "1.25K"}, {2.5e9f, "2.50B"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::formatRate(c.amount), c.shown) << c.amount;
}

TEST(FormatAmount, ThresholdIsTheNearestFloat) {
    // 1e12 as a float is 999,999,995,904: exactly the threshold, so it is already "T".
    EXPECT_EQ(core::formatAmount(999999995904.0f), "1.00T");
    // The float just below 1e9 is 999999936, still in millions; 999.999936 then rounds to 1000.00.
    EXPECT_EQ(core::formatAmount(std::nextafter(1e9f, 0.0f)), "1000.00M");
}

TEST(FormatAmount, NonFiniteValuesDoNotCrash) {
    EXPECT_EQ(core::formatAmount(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(core::formatAmount(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(core::formatAmount(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
