// Production on the virtual clock: the chicken and golden cycles, taps, the 2x reward, and the
// falling eggs.
#include "farm_fixture.h"

namespace {

using farmtest::FarmFixture;
namespace k = core::keys;

// The first chicken costs 50 of the 60 eggs and sets up a cycle of 10 s paying 5; the price for
// the next one becomes 100.
TEST(Production, AChickenBoughtWithSixtyEggsPaysFiveEggsTenSecondsLater) {
    FarmFixture f;
    auto& farm = f.enter();
    farm.egg = 60;
    f.press("tavukupgrade");
    EXPECT_EQ(farm.egg, 10.0f);
    EXPECT_EQ(f.prefs.getFloat(k::egg), 10.0f);
    EXPECT_EQ(f.prefs.getInt(k::lvl), 1);
    EXPECT_EQ(f.prefs.getInt(k::bekleme), 10);
    EXPECT_EQ(f.prefs.getFloat(k::miktar), 5.0f);
    EXPECT_EQ(f.prefs.getString(k::price), "100");
    const double bought = f.eng->time();
    // Looks 0.05 s before and after the due time, so a payout that is early or late by more than
    // that fails.
    f.until(bought + 9.95);
    EXPECT_EQ(farm.egg, 10.0f);
    EXPECT_EQ(f.fallingEggs(), 0u);
    f.until(bought + 10.05);
    EXPECT_EQ(farm.egg, 15.0f);
    EXPECT_EQ(f.prefs.getFloat(k::egg), 15.0f);
    EXPECT_EQ(f.fallingEggs(), 1u);
    f.until(bought + 20.05);
    EXPECT_EQ(farm.egg, 20.0f);
}

// The wait's length is fixed when the wait begins, while the amount is read when it ends.
TEST(Production, ACooldownBoughtDuringAWaitAppliesFromTheNextWait) {
    FarmFixture f;
    f.prefs.setInt(k::lvl, 2);
    f.prefs.setInt(k::bekleme, 8);
    f.prefs.setFloat(k::miktar, 13);
    auto& farm = f.enter();
    const double started = f.eng->time();  // the chicken routine began its 8 s wait here
    f.until(started + 3);
    // Exactly the price, so the count is 0 until the first payout. The yield rises from 13 to 28.
    farm.egg = 500;
    f.press("tavukupgrade");  // to 7 s and 28 eggs per cycle
    ASSERT_EQ(f.prefs.getInt(k::bekleme), 7);
    f.until(started + 7.95);
    EXPECT_EQ(farm.egg, 0.0f);
    f.until(started + 8.05);
    EXPECT_EQ(farm.egg, 28.0f);  // the old wait, the new yield
    // The second wait uses the new 7 s and ends at 8 + 7 = 15 s.
    f.until(started + 14.95);
    EXPECT_EQ(farm.egg, 28.0f);
    f.until(started + 15.05);
    EXPECT_EQ(farm.egg, 56.0f);
}

TEST(Production, TheTwoXRewardDoublesChickenPayoutsOnly) {
    FarmFixture f;
    f.prefs.setInt(k::lvl, 1);
    f.prefs.setInt(k::bekleme, 10);
    f.prefs.setFloat(k::miktar, 5);
    f.prefs.setInt(k::taplvl, 1);
    f.prefs.setFloat(k::taptoplam, 20);
    f.prefs.setInt(k::forlvl, 1);
    f.prefs.setInt(k::goldbekleme, 30);
    f.prefs.setFloat(k::goldmiktar, 1);
    f.prefs.setInt(k::reb, 3);
    auto& farm = f.enter();
    const double started = f.eng->time();
    // Switched on after entering, then given a frame, so the farm sees the change before the tap.
    f.prefs.setInt(k::odul, 1);
    f.frames(1);
    f.press("moneyUp");
    EXPECT_EQ(farm.egg, 60.0f);  // 20 x 3, not doubled
    f.until(started + 10.05);
    EXPECT_EQ(farm.egg, 90.0f);  // 5 x 2 x 3
    EXPECT_TRUE(farm.reklam);
    // Cleared between two payouts: the one at 10 s was doubled and the one at 20 s must not be.
    f.prefs.setInt(k::odul, 0);
    f.until(started + 20.05);
    EXPECT_EQ(farm.egg, 105.0f);  // 5 x 3
    EXPECT_FALSE(farm.reklam);
    f.prefs.setInt(k::odul, 1);
    f.until(started + 30.05);
    EXPECT_EQ(farm.goldegg, 3.0f);  // 1 x 3, never doubled
    EXPECT_EQ(f.prefs.getFloat(k::goldegg), 3.0f);
}

TEST(Production, AnUnknownRewardStatePaysNothingButStillDropsAnEgg) {
    FarmFixture f;
    f.prefs.setInt(k::lvl, 1);
    f.prefs.setInt(k::bekleme, 10);
    f.prefs.setFloat(k::miktar, 5);
    auto& farm = f.enter();
    const double started = f.eng->time();
    // Neither 0 (no reward) nor 1 (doubled). The cycle still runs to its end and drops its egg,
    // but adds nothing.
    f.prefs.setInt(k::odul, 2);
    f.until(started + 10.02);
    EXPECT_EQ(farm.egg, 0.0f);
    EXPECT_EQ(f.fallingEggs(), 1u);
}

TEST(Production, TheFirstForageStartsGoldenEggsEveryThirtySeconds) {
    FarmFixture f;
    auto& farm = f.enter();
    // Exactly the price of the first forage, so nothing is left over.
    farm.egg = 1e9f;
    f.press("forageup");
    EXPECT_EQ(farm.egg, 0.0f);
    EXPECT_EQ(f.prefs.getString(k::pricefor), "5B");
    const double bought = f.eng->time();
    f.until(bought + 29.95);
    EXPECT_EQ(farm.goldegg, 0.0f);
    f.until(bought + 30.05);
    EXPECT_EQ(farm.goldegg, 1.0f);
    ASSERT_EQ(f.fallingEggs(), 1u);
    f.until(bought + 60.05);
    EXPECT_EQ(farm.goldegg, 2.0f);
}

TEST(Production, FallingEggsDropFromASpawnPointAndVanishBelowTheScreen) {
    FarmFixture f;
    f.enter();
    f.press("moneyUp");
    f.frames(1);
    // The falling egg is found as a clone among the scene's objects.
    engine::Object* egg = nullptr;
    for (const auto& o : f.eng->scene()->objects())
        if (o->isClone) egg = o.get();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->art, "egg.svg");
    EXPECT_EQ(egg->velocity.y, -1.5f);
    bool atAPoint = false;
    // One match is enough, since the test does not fix which spawn point is used.
    for (const engine::Object* p : f.obj("spawnPoints").children) atAPoint |= p->x == egg->x;
    EXPECT_TRUE(atAPoint);
    // From y 3.6 at 1.5 units a second to below -10 (twice the screen's half height).
    const double fell = f.eng->time();
    // The fall is 13.6 units, about 9.07 s at 1.5 units a second, so the egg is still there at 8.9
    // s and gone by 9.3 s.
    f.until(fell + 8.9);
    EXPECT_EQ(f.fallingEggs(), 1u);
    f.until(fell + 9.3);
    EXPECT_EQ(f.fallingEggs(), 0u);
}

}  // namespace
