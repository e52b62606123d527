// One whole game from a new farm: the launch, the moon up to its ship, the rebirth, and the farm
// again with every payout and tap doubled.
#include "moon_fixture.h"

namespace {

using moontest::MoonFixture;
namespace k = core::keys;

// The farm's first chicken level, then one full cycle: what one payout brings.
float farmPayout(MoonFixture& f) {
    auto& farm = f.component<farm::AutoEgg>();
    farm.egg = 50;
    f.pressOn("AutoEgg", "tavukupgrade");
    f.seconds(10.05);
    return farm.egg;
}

TEST(MoonWholeRun, ANewFarmToTheMoonToTheShipAndBackWithEveryPayoutDoubled) {
    MoonFixture f;
    ASSERT_TRUE(f.eng->enterScene(core::scenes::kLoading));
    ASSERT_TRUE(f.reach(core::scenes::kFarm));
    EXPECT_EQ(farmPayout(f), 5.0f);
    auto& farm = f.component<farm::AutoEgg>();
    farm.egg = 1e11f;
    farm.goldegg = 1e5f;
    f.pressOn("AutoEgg", "reachthemoon");
    ASSERT_TRUE(f.reach(core::scenes::kMoon));

    auto& m = f.moon();
    m.egg = 100;
    f.press("chickupgrade");
    f.seconds(30.05);
    EXPECT_EQ(m.egg, 10.0f);
    for (int i = 0; i < 20; ++i) f.press("moneyplus");
    EXPECT_GE(m.egg, 1e11f);
    EXPECT_EQ(m.pureegg, 1e6f);
    f.press("ship");
    EXPECT_EQ(m.pureegg, 0.0f);
    f.seconds(4.05);
    ASSERT_TRUE(f.active("rebirthPanel"));
    f.seconds(2.05);
    f.press("RebirthYes");
    ASSERT_TRUE(f.reach(core::scenes::kFarm));

    EXPECT_EQ(f.prefs.getInt(k::reb), 2);
    EXPECT_EQ(f.component<farm::AutoEgg>().egg, 0.0f);
    EXPECT_EQ(farmPayout(f), 10.0f);
    f.pressOn("AutoEgg", "moneyUp");
    EXPECT_EQ(f.component<farm::AutoEgg>().egg, 12.0f);  // a tap of 1 egg, doubled
}

}  // namespace
