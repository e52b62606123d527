#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "core/format.h"

namespace {

using adstest::Fixture;

// Each row's bounds, taken at its lower bound and its upper neighbour, and the payment saved at
// once. A recording device shows the range drawn from; its seeded draw must lie in that range.
TEST(FreeEggs, TheAmountComesFromTheRowOfTheEggsHeldAndIsSavedAtOnce) {
    struct Case {
        float eggs;
        bool whole;
        double low, high;
    } cases[] = {
        {0, true, 1, 100},
        {99, true, 1, 100},
        {100, true, 100, 10'000},
        {9'999, true, 100, 10'000},
        {10'000, true, 10'000, 100'000},
        {100'000, true, 100'000, 10'000'000},
        {9'999'999, true, 100'000, 10'000'000},
        {10'000'000, true, 10'000'000, 100'000'000},
        {100'000'000, true, 100'000'000, 1'000'000'000},
        {1e9f, false, 1e9, 1e10},
        {5e9f, false, 1e9, 1e10},
        {1e10f, false, 1e10, 99'999'997'952.0},  // 1e11 as a 32-bit float
    };
    for (const auto& c : cases) {
        Fixture f;
        f.store.setFloat("egg", c.eggs);
        f.enter();
        f.stage().FreeMoneyOdulEarn();
        ASSERT_EQ(f.device.draws.size(), 1u);
        const auto& d = f.device.draws[0];
        EXPECT_EQ(d.whole, c.whole) << c.eggs;
        EXPECT_EQ(d.low, c.low) << c.eggs;
        EXPECT_EQ(d.high, c.high) << c.eggs;
        EXPECT_GE(d.result, c.low) << c.eggs;
        EXPECT_LT(d.result, c.high) << c.eggs;
        float amount = static_cast<float>(d.result);
        EXPECT_EQ(f.store.getFloat("egg"), c.eggs + amount) << c.eggs;
        EXPECT_EQ(f.obj("freeThanksText").text,
                  "Thanks! you earned: " + core::formatAmount(amount) + " Eggs!");
        EXPECT_TRUE(f.obj("freeThanks").activeSelf);
    }
}

TEST(FreeEggs, SmallAmountsReadAsPlainNumbersAndTurkishHasItsOwnText) {
    Fixture f;
    f.enter();
    f.stage().rewards.RandomNumberGenerator(57);
    EXPECT_EQ(f.obj("freeThanksText").text, "Thanks! you earned: 57 Eggs!");
    f.store.setInt("dil", 1);
    f.frames(1);
    f.stage().rewards.RandomNumberGenerator(5430);
    EXPECT_EQ(f.obj("freeThanksText").text, "Tesekkurler! sunlari kazandin: 5.43K yumurta!");
    EXPECT_EQ(f.store.getFloat("egg"), 5487.0f);
}

}  // namespace
