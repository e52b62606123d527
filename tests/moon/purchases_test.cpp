// The moon's ladders, shop items and egg exchange, bought through the real moon scene against the
// rows of its balance file: one egg short changes nothing but the notice, the exact cost buys.
#include <cmath>
#include <optional>
#include <vector>

#include "moon_fixture.h"

namespace {

using moontest::MoonFixture;
namespace k = core::keys;

// One purchase from a ladder: the state before it, what it costs, and all that it must leave in
// the store and on the screen.
struct LadderCase {
    const char* handler;
    core::Key level;
    const char* levelLabel;
    // The level held before the press; the purchase must leave one more.
    int32_t before;
    float cost;
    core::Key amount;  // what the level adds to
    float adds;
    // The key of the payout wait, empty for a ladder that does not change one; the cooldown beside
    // it is then ignored.
    std::optional<core::Key> cycle;
    int32_t cooldown;
    core::Key price;
    const char* priceText;
    // The texts describing the following purchase, which are saved along with this one.
    std::vector<std::pair<core::Key, const char*>> next;
    const char* notice;  // the object shown first
    const char* priceLabel;
};

// Found by the test library through the namespace of its argument, so it must stay beside the
// struct. A failing case then reads "chickupgrade at level 8" and not as raw bytes.
void PrintTo(const LadderCase& c, std::ostream* os) {
    *os << c.handler << " at level " << c.before;
}

class MoonLadder : public testing::TestWithParam<LadderCase> {};

// Plays each row twice in one scene, first refused and then paid, so the refusal is also shown to
// leave nothing behind that would spoil the purchase.
TEST_P(MoonLadder, OneEggShortShowsNotEnoughAndTheCostBuysTheRow) {
    const LadderCase& c = GetParam();
    MoonFixture f;
    // A multiplier of 2 is in force, yet the expected cost and amount are the plain ones of the
    // row; a purchase that multiplied either would fail here.
    f.prefs.setInt(k::reb, 2);
    f.prefs.setInt(c.level, c.before);
    auto& m = f.enter();
    f.prefs.setFloat(c.amount, 7);  // the refresh reads it back into the field
    f.frames(1);

    // The largest float below the cost. Taking 1 away would not do for the high rows: near 1e10
    // neighbouring floats are 1024 apart, so 1e10 - 1 is 1e10 again.
    m.egg = std::nextafter(c.cost, 0.0f);
    f.press(c.handler);
    EXPECT_TRUE(f.active("notEnough"));
    EXPECT_EQ(f.prefs.getInt(c.level), c.before);
    EXPECT_EQ(f.prefs.getFloat(c.amount), 7.0f);
    // Outlasts the 2 s of the notice, so the refusal is gone before the success is checked.
    f.seconds(2.1);

    m.egg = c.cost;
    f.press(c.handler);
    EXPECT_EQ(m.egg, 0.0f);
    // Checked with no frame in between, so the purchase itself has to save the remaining eggs.
    EXPECT_EQ(f.prefs.getFloat(k::pegg), 0.0f);
    EXPECT_EQ(f.prefs.getInt(c.level), c.before + 1);
    // Exact equality works because both sides are float sums that round alike: 7 + 2.75e7 is held
    // as 27500008.
    EXPECT_EQ(f.prefs.getFloat(c.amount), 7.0f + c.adds);
    if (c.cycle) {
        EXPECT_EQ(f.prefs.getInt(*c.cycle), c.cooldown);
    }
    EXPECT_EQ(f.prefs.getString(c.price), c.priceText);
    for (const auto& [key, text] : c.next) EXPECT_EQ(f.prefs.getString(key), text) << key.name;
    EXPECT_TRUE(f.active(c.notice));
    EXPECT_FALSE(f.active("notEnough"));
    // The labels are written by the frame's refresh, not by the press, so they are read one frame
    // later.
    f.frames(1);
    EXPECT_EQ(f.text(c.levelLabel), std::to_string(c.before + 1));
    EXPECT_EQ(f.text(c.priceLabel), c.priceText);
}

// The price and the two short texts describe the next purchase, not this one: the row at level 0
// costs 100, adds 10 and sets a 30 s wait, then announces "500", "50" and "25".
const auto kChick = [](int32_t before, float cost, float adds, int32_t cooldown, const char* price,
                       const char* m, const char* b, const char* notice) {
    return LadderCase{"chickupgrade", k::chick,
                      "chicklvltext", before,
                      cost,           k::peggmiktar,
                      adds,           k::otopeggbekle,
                      cooldown,       k::chickprice,
                      price,          {{k::chickkMiktar, m}, {k::chickkBekleme, b}},
                      notice,         "chickpricetext"};
};
// Raises the same amount as the chicken ladder but leaves its wait alone, hence the empty cycle
// and the unused 0.
const auto kCrack = [](int32_t before, float cost, float adds, const char* price, const char* m) {
    return LadderCase{"crackupgrade",
                      k::crack,
                      "cracklvltext",
                      before,
                      cost,
                      k::peggmiktar,
                      adds,
                      std::nullopt,
                      0,
                      k::crackprice,
                      price,
                      {{k::egggMiktar, m}},
                      "eggin",
                      "crackpricetext"};
};
// Adds to what a tap pays, so it has no wait either, and it shows a notice of its own.
const auto kTap = [](int32_t before, float cost, float adds, const char* price, const char* m) {
    return LadderCase{"tapp",     k::tapp,         "tapplvltext", before,
                      cost,       k::tiklatmiktar, adds,          std::nullopt,
                      0,          k::tappprice,    price,         {{k::tappMiktar, m}},
                      "tapperin", "tapppricetext"};
};
// Has its own amount and wait, apart from the chicken's. The notice is a parameter because the
// first level shows a different object from the later ones.
const auto kPure = [](int32_t before, float cost, float adds, int32_t cooldown, const char* price,
                      const char* m, const char* b, const char* notice) {
    return LadderCase{"pureeggs",
                      k::pureegglvl,
                      "pureegglvltext",
                      before,
                      cost,
                      k::pureeggmiktar,
                      adds,
                      k::pureeggbekle,
                      cooldown,
                      k::pureeggprice,
                      price,
                      {{k::peggMiktar, m}, {k::peggBekleme, b}},
                      notice,
                      "pureeggpricetext"};
};

// For each ladder the first and the last row are tried, with some between. At chicken level 17 the
// wait text is already "MAX" while the price still reads "400M", so the texts reach their ends
// separately. The last rows start one below the tops of 25, 25, 30 and 10.
INSTANTIATE_TEST_SUITE_P(
    Rows, MoonLadder,
    testing::Values(kChick(0, 100, 10, 30, "500", "50", "25", "eggin"),
                    kChick(8, 45000, 2000, 10, "60k", "3.5K", "9", "eggin"),
                    kChick(17, 1e8f, 320000, 1, "400M", "520K", "MAX", "eggin"),
                    kChick(23, 1e10f, 9.5e6f, 1, "15B", "16.5M", "MAX", "eggin"),
                    kChick(24, 1.5e10f, 1.65e7f, 1, "MAX", "MAX", "MAX", "eggin"),
                    kCrack(0, 1000, 200, "2.5K", "250"), kCrack(10, 400000, 70000, "600K", "95K"),
                    kCrack(24, 4e10f, 2.75e7f, "MAX", "MAX"), kTap(0, 1500, 14, "15K", "35"),
                    kTap(28, 6e10f, 98500, "65B", "198.5K"),
                    kTap(29, 6.5e10f, 198500, "MAX", "MAX"),
                    kPure(0, 2e9f, 1, 30, "5B", "5", "25", "pureeggsin"),
                    kPure(4, 1.5e10f, 35, 10, "20B", "45", "5", "PureEggInPanel"),
                    kPure(9, 5.5e10f, 125, 1, "MAX", "MAX", "MAX", "PureEggInPanel")));

// With far more eggs than any row tried above costs, a press that does nothing can only be due to
// the level.
TEST(MoonLadders, ATopLevelPressChangesNothingAndShowsNothing) {
    for (auto [handler, level, top] :
         {std::tuple{"chickupgrade", k::chick, 25}, std::tuple{"crackupgrade", k::crack, 25},
          std::tuple{"tapp", k::tapp, 30}, std::tuple{"pureeggs", k::pureegglvl, 10}}) {
        MoonFixture f;
        f.prefs.setInt(level, top);
        auto& m = f.enter();
        m.egg = 1e12f;
        f.press(handler);
        EXPECT_EQ(m.egg, 1e12f) << handler;
        EXPECT_EQ(f.prefs.getInt(level), top) << handler;
        EXPECT_FALSE(f.active("notEnough")) << handler;
    }
}

TEST(MoonLadders, TheFirstLevelsStartTheirPayouts) {
    MoonFixture f;
    auto& m = f.enter();
    // The sum rounds to 2000000128 as a float. Paying 100 leaves 2000000028, which rounds to 2e9,
    // exactly the price of the first pure egg level.
    m.egg = 100 + 2e9f;
    f.press("chickupgrade");
    f.press("pureeggs");
    EXPECT_TRUE(f.active("pureeggpanel"));
    EXPECT_TRUE(f.active("uranium"));
    // Clears what is left, so the sums below are payouts alone.
    m.egg = 0;
    // The two steps lie on either side of the 30 s wait: nothing at 29.9 s, one payout of each
    // kind at 30.1 s.
    f.seconds(29.9);
    EXPECT_EQ(m.egg, 0.0f);
    EXPECT_EQ(m.pureegg, 0.0f);
    f.seconds(0.2);
    EXPECT_EQ(m.egg, 10.0f);
    EXPECT_EQ(m.pureegg, 1.0f);
    // A 2x period doubles the chicken payout only; a tap is never doubled.
    f.prefs.setInt(k::odul, 1);
    // One more payout of each: the chicken gives 2 x 10 on top of 10, the pure eggs 1 on top of 1.
    // The tap then adds its single egg to make 31.
    f.seconds(30);
    EXPECT_EQ(m.egg, 30.0f);
    EXPECT_EQ(m.pureegg, 2.0f);
    f.press("moneyUp");
    EXPECT_EQ(m.egg, 31.0f);
    EXPECT_EQ(f.prefs.getFloat(k::pegg), 31.0f);
}

TEST(MoonLadders, ACooldownBoughtDuringAWaitAppliesFromTheNextWait) {
    MoonFixture f;
    auto& m = f.enter();
    m.egg = 100;
    f.press("chickupgrade");  // 30 s, 10 eggs
    f.seconds(10);
    m.egg = 500;
    f.press("chickupgrade");  // 25 s, +50 eggs
    f.seconds(20.1);          // the first wait keeps its 30 s
    // The amount is read when the payout falls due, the wait when it begins: this payout is
    // already 10 + 50 although it came after the old 30 s.
    EXPECT_EQ(m.egg, 60.0f);
    // The new 25 s run from the payout at 30 s and end at about 55 s. This step stops at 54.9 s
    // and the next at 55.2 s, where the second 60 arrive.
    f.seconds(24.8);
    EXPECT_EQ(m.egg, 60.0f);
    f.seconds(0.3);
    EXPECT_EQ(m.egg, 120.0f);
}

TEST(MoonRewards, FreeEggsArePaidInMoonEggsAndLeaveTheFarmsEggsAlone) {
    MoonFixture f;
    // The farm's eggs have a key of their own; a reward paid to the wrong currency would change
    // this 40.
    f.prefs.setFloat(k::egg, 40);
    auto& m = f.enter();
    m.egg = 1000;
    m.FreeMoneyOdulEarn();
    // The size of the reward is left open; what counts is that it is added to the moon's eggs and
    // saved at once.
    EXPECT_GT(m.egg, 1000.0f);
    EXPECT_EQ(f.prefs.getFloat(k::pegg), m.egg);
    EXPECT_EQ(f.prefs.getFloat(k::egg), 40.0f);
}

// ---- Shop items ----

struct ItemCase {
    // A shop item with a single level. It goes from 0 to 1, shows its prop in the scene, and
    // cannot be bought again.
    const char* handler;
    core::Key level;
    core::Key currency;  // "pegg" or "pureegg"
    float cost;
    core::Key amount;
    float adds;
    core::Key price;
    const char* priceText;
    core::Key next;
    const char* nextText;
    // Hidden until the item is owned, so it must still be hidden after the refusal.
    const char* prop;
    const char* notice;   // success
    const char* failure;  // one short
};

void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.handler;
}

class MoonItem : public testing::TestWithParam<ItemCase> {};

// Three presses in a row: refused, bought, and ignored. The pauses of 2.1 s between them let the
// earlier notice run out, so each check sees only what its own press showed.
TEST_P(MoonItem, OneShortFailsThenTheCostBuysItOnce) {
    const ItemCase& c = GetParam();
    MoonFixture f;
    f.prefs.setInt(k::reactor, 1);  // the fuel's prerequisite
    f.prefs.setFloat(c.amount, 5);
    auto& m = f.enter();
    // A reference to the controller's own field, so the later comparisons see what the press took
    // from it.
    float& pay = c.currency.name == "pegg" ? m.egg : m.pureegg;
    // Read after the scene has started and not assumed to be 5, so the comparison rests on what
    // the store really holds at the time of purchase.
    const float before = f.prefs.getFloat(c.amount);

    pay = std::nextafter(c.cost, 0.0f);
    f.press(c.handler);
    EXPECT_TRUE(f.active(c.failure));
    EXPECT_EQ(f.prefs.getInt(c.level), 0);
    EXPECT_FALSE(f.active(c.prop));
    f.seconds(2.1);

    pay = c.cost;
    f.press(c.handler);
    EXPECT_EQ(pay, 0.0f);
    EXPECT_EQ(f.prefs.getFloat(c.currency), 0.0f);
    EXPECT_EQ(f.prefs.getInt(c.level), 1);
    EXPECT_EQ(f.prefs.getFloat(c.amount), before + c.adds);
    EXPECT_EQ(f.prefs.getString(c.price), c.priceText);
    EXPECT_EQ(f.prefs.getString(c.next), c.nextText);
    EXPECT_TRUE(f.active(c.prop));
    EXPECT_TRUE(f.active(c.notice));

    // Enough to pay many times over, so an unchanged balance shows that the level stops the
    // purchase.
    pay = 1e12f;  // bought: a second press does nothing at all
    f.seconds(2.1);
    f.press(c.handler);
    EXPECT_EQ(pay, 1e12f);
    EXPECT_FALSE(f.active(c.notice));
    EXPECT_FALSE(f.active(c.failure));
}

// The first three are paid in moon eggs, the last two in pure eggs. Having one level, they all end
// at the top text at once. The reactor, the servers and the ship follow other rules and have their
// own tests below.
INSTANTIATE_TEST_SUITE_P(
    Items, MoonItem,
    testing::Values(
        ItemCase{"lightUp", k::light, k::pegg, 5000, k::tiklatmiktar, 60, k::lightprice, "MAX",
                 k::lightMiktar, "MAX", "lightbir", "shoptapper", "shopnote"},
        ItemCase{"adlightup", k::adlight, k::pegg, 7500, k::peggmiktar, 500, k::adlightprice, "MAX",
                 k::adLightMiktar, "MAX", "adlightbir", "shopeggin", "shopnote"},
        ItemCase{"antennaup", k::antenna, k::pegg, 10000, k::tiklatmiktar, 120, k::antennaprice,
                 "MAX", k::antennaMiktar, "Max", "antennabir", "shoptapper", "shopnote"},
        ItemCase{"fuelUp", k::fuel, k::pureegg, 2000, k::pureeggmiktar, 40, k::fuelprice, "MAX",
                 k::fuelMiktar, "MAX", "fuelbir", "PureEggInShop", "shopnote"},
        ItemCase{"antenUp", k::anten, k::pureegg, 2000, k::pureeggmiktar, 750, k::antenprice, "MAX",
                 k::BaseMiktar, "MAX", "antenbir", "PureEggInShop", "shopnote"}));

TEST(MoonShop, TheReactorIsBoughtWithPureEggs) {
    MoonFixture f;
    auto& m = f.enter();
    // Plenty of moon eggs, which must neither pay for the reactor nor be reduced by it.
    m.egg = 1e12f;
    m.pureegg = 9999;
    f.press("reactor");
    EXPECT_TRUE(f.active("notEnough"));
    m.pureegg = 10000;
    f.press("reactor");
    EXPECT_EQ(m.pureegg, 0.0f);
    EXPECT_EQ(m.egg, 1e12f);
    EXPECT_EQ(f.prefs.getFloat(k::pureeggmiktar), 50.0f);
    EXPECT_EQ(f.prefs.getString(k::reactorMiktar), "MAX");
    EXPECT_TRUE(f.active("reactorProp"));
    // The reactor uses the notices of the upgrade panel, both here and for the refusal, where the
    // items above use those of the shop.
    EXPECT_TRUE(f.active("PureEggInPanel"));
}

TEST(MoonShop, FuelWithoutAReactorSaysSoWhateverThePureEggs) {
    MoonFixture f;
    auto& m = f.enter();
    // More than the 2000 the fuel costs, so the missing reactor is the only ground for refusal,
    // and its own notice must take the place of the shop's.
    m.pureegg = 5000;
    f.press("fuelUp");
    EXPECT_TRUE(f.active("YMBRP"));
    EXPECT_FALSE(f.active("shopnote"));
    EXPECT_EQ(m.pureegg, 5000.0f);
    EXPECT_EQ(f.prefs.getInt(k::fuel), 0);
}

TEST(MoonShop, ServersTakeTwoLevelsAndTheSecondFailsWithTheUpgradeNotice) {
    MoonFixture f;
    auto& m = f.enter();
    // Pays for the first level, 15000, and leaves 20000, which is 5000 short of the second.
    m.egg = 35000;
    f.press("serverup");
    EXPECT_EQ(f.prefs.getString(k::serverprice), "25K");
    EXPECT_EQ(f.prefs.getString(k::serverMiktar), "225");
    // A tap starts at 1, so the first level adds 150; the second adds the announced 225 and gives
    // 376.
    EXPECT_EQ(f.prefs.getFloat(k::tiklatmiktar), 151.0f);
    EXPECT_TRUE(f.active("serverbir"));
    EXPECT_EQ(m.egg, 20000.0f);
    f.press("serverup");
    EXPECT_TRUE(f.active("notEnough"));
    EXPECT_FALSE(f.active("serveriki"));
    m.egg = 25000;
    f.press("serverup");
    EXPECT_EQ(f.prefs.getInt(k::server), 2);
    EXPECT_EQ(f.prefs.getString(k::serverprice), "MAX");
    EXPECT_EQ(f.prefs.getString(k::serverMiktar), "MAX");
    EXPECT_EQ(f.prefs.getFloat(k::tiklatmiktar), 376.0f);
    EXPECT_TRUE(f.active("serveriki"));
}

TEST(MoonShop, TheShipNeedsBothCurrencies) {
    // Neither pair has the larger amount of both currencies, so testing just one of them would not
    // explain both refusals.
    for (auto [eggs, pure] : {std::pair{6e10f, 1e6f}, std::pair{1e11f, 999999.0f}}) {
        MoonFixture f;
        auto& m = f.enter();
        m.egg = eggs;
        m.pureegg = pure;
        f.press("ship");
        EXPECT_TRUE(f.active("notEnough"));
        // Both balances must be whole, since a purchase that took one currency before checking the
        // other would show here.
        EXPECT_EQ(m.egg, eggs);
        EXPECT_EQ(m.pureegg, pure);
        EXPECT_EQ(f.prefs.getInt(k::ship), 0);
    }
}

// ---- Egg exchange ----

TEST(MoonExchange, PacksTradePureEggsForMoonEggsAnyNumberOfTimes) {
    MoonFixture f;
    f.prefs.setInt(k::reb, 5);  // no multiplier on the packs
    auto& m = f.enter();
    // Exactly the price of the three packs together, so the balance ends at zero and the fourth
    // press has nothing to pay with.
    m.pureegg = 10600;
    f.press("buyEggThree");
    f.press("buyEggTwo");
    f.press("buyEggOne");
    EXPECT_EQ(m.pureegg, 0.0f);
    // Added in the order of the presses, because float sums of this size round at each step and
    // another order could give another last digit.
    EXPECT_EQ(m.egg, 1e10f + 5e8f + 1e8f);
    EXPECT_EQ(f.prefs.getFloat(k::pegg), m.egg);
    EXPECT_EQ(f.prefs.getFloat(k::pureegg), 0.0f);
    f.press("buyEggOne");
    // The exchange has its own refusal notice, which leaves after 2 s like the others.
    EXPECT_TRUE(f.active("notEDonusturucu"));
    EXPECT_EQ(m.egg, 1e10f + 5e8f + 1e8f);
    f.seconds(2.1);
    EXPECT_FALSE(f.active("notEDonusturucu"));
}

}  // namespace
