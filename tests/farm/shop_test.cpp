// The eight shop items through the real farm scene: every level's cost, effect, price, texts,
// props and notice; the prerequisites; the failure notices; completed items doing nothing.
#include <cmath>
#include <optional>

#include "farm_fixture.h"

namespace {

using farmtest::FarmFixture;
namespace k = core::keys;

// One level of an item: what it costs, what it adds, and what the store, the labels and the scene
// must show right after buying it.
struct Row {
    float cost;
    // Gains of this level alone, not running totals; the test adds them up.
    float eggs, tap, gold;  // added to "miktar", "taptoplam", "goldmiktar"
    const char* price;
    // Runs parallel to ItemCase::next and must have at least as many entries, because the test
    // indexes it by that list's size.
    std::vector<const char*> next;
    std::vector<const char*> shown;   // props visible after the purchase
    std::vector<const char*> hidden;  // props hidden after the purchase
    const char* notice;
};

// What stays the same for an item over all its levels, with one row per level in buying order.
struct ItemCase {
    const char* handler;
    core::Key level, price;
    bool golden;  // paid in golden eggs
    // Keys that hold the preview of the next level's gain. The egg decoration has two, one for
    // eggs and one for taps.
    std::vector<core::Key> next;
    const char* levelLabel;
    const char* priceLabel;
    const char* firstPrice;  // the price label of a new game
    std::vector<Row> rows;
};

// Neighbouring rows have to agree: price and next describe the row after. The first hay row writes
// "3K" and "100", and the second costs 3000 and adds 100. The last row of an item writes "MAX" for
// each.
const ItemCase kItems[] = {
    {"hay",
     k::haylvl,
     k::pricehay,
     false,
     {k::hayMiktar},
     "haylvltext",
     "haypricetext",
     "800",
     {{800, 20, 0, 0, "3K", {"100"}, {"haybir"}, {"hayiki"}, "IncrePanelShop"},
      {3000, 100, 0, 0, "MAX", {"MAX"}, {"haybir", "hayiki"}, {}, "IncrePanelShop"}}},
    {"shovel",
     k::shovellvl,
     k::priceshovel,
     false,
     {k::shovelMiktar},
     "shovellvltext",
     "shovelpricetext",
     "1K",
     {{1000, 0, 15, 0, "5K", {"30"}, {"shovelbir"}, {"shoveliki"}, "EggsPerTapPanelShop"},
      {5000, 0, 30, 0, "MAX", {"MAX"}, {"shovelbir", "shoveliki"}, {}, "EggsPerTapPanelShop"}}},
    {"broom",
     k::broomlvl,
     k::pricebroom,
     false,
     {k::broomMiktar},
     "broomlvltext",
     "broompricetext",
     "1.5K",
     {{1500, 0, 20, 0, "MAX", {"MAX"}, {"broombir"}, {}, "EggsPerTapPanelShop"}}},
    {"barrel",
     k::barrellvl,
     k::pricebarrel,
     false,
     {k::barrelMiktar},
     "barrellvltext",
     "barrelpricetext",
     "800",
     {{800, 30, 0, 0, "MAX", {"MAX"}, {"barrelbir"}, {}, "IncrePanelShop"}}},
    {"eggdec",
     k::eggdeclvl,
     k::priceeggdec,
     false,
     {k::eggdecMiktar, k::eggdecMiktartap},
     "eggdeclvltext",
     "eggdecpricetext",
     "2K",
     {{2000,
       25,
       15,
       0,
       "10K",
       {"45", "25"},
       {"eggdecbir"},
       {"eggdeciki", "eggdecuc"},
       "IncrePanelShop"},
      {10000,
       45,
       25,
       0,
       "20K",
       {"200", "75"},
       {"eggdecbir", "eggdeciki"},
       {"eggdecuc"},
       "IncrePanelShop"},
      {20000,
       200,
       75,
       0,
       "MAX",
       {"MAX", "MAX"},
       {"eggdecbir", "eggdeciki", "eggdecuc"},
       {},
       "IncrePanelShop"}}},
    {"goldentree",
     k::treelvl,
     k::pricetree,
     true,
     {k::treeMiktar},
     "treelvltext",
     "treepricetext",
     "2K",
     {{2000,
       0,
       0,
       25,
       "10K",
       {"50"},
       {"treebir", "doorsopend"},
       {"doorsclosed", "treeiki"},
       "GoldEggInPanel"},
      {10000,
       0,
       0,
       50,
       "15K",
       {"75"},
       {"treeiki", "doorsopend"},
       {"treebir", "treeuc"},
       "GoldEggInPanel"},
      {15000,
       0,
       0,
       75,
       "20K",
       {"100"},
       {"treeuc"},
       {"treebir", "treeiki", "treedort"},
       "GoldEggInPanel"},
      {20000,
       0,
       0,
       100,
       "MAX",
       {"MAX"},
       {"treedort"},
       {"treebir", "treeiki", "treeuc"},
       "GoldEggInPanel"}}},
    {"fertilizer",
     k::fertilizerlvl,
     k::pricefertilizer,
     true,
     {k::fertMiktar},
     "fertilizerlvltext",
     "fertilizerpricetext",
     "2K",
     {{2000, 0, 0, 10, "5K", {"20"}, {"fertilizerbir"}, {"fertilizeriki"}, "GoldEggInShop"},
      {5000,
       0,
       0,
       20,
       "10K",
       {"30"},
       {"fertilizerbir", "fertilizeriki"},
       {"fertilizeruc"},
       "GoldEggInShop"},
      {10000,
       0,
       0,
       30,
       "15K",
       {"35"},
       {"fertilizerbir", "fertilizeriki", "fertilizeruc"},
       {"fertilizerdort"},
       "GoldEggInShop"},
      {15000,
       0,
       0,
       35,
       "MAX",
       {"MAX"},
       {"fertilizerbir", "fertilizeriki", "fertilizeruc", "fertilizerdort"},
       {},
       "GoldEggInShop"}}},
    {"lantern",
     k::lanternlvl,
     k::pricelantern,
     true,
     {k::lanternMiktar},
     "lanternlvltext",
     "lanternpricetext",
     "1K",
     {{1000, 10000000, 0, 0, "MAX", {"MAX"}, {"lanternbir"}, {}, "IncrePanelShop"}}},
};

// The notices that must be down after pressing a completed item. "notEnough" is not among them and
// is checked on its own, because the golden tree uses it.
const char* const kShopNotices[] = {"notEShopPanel", "IncrePanelShop", "EggsPerTapPanelShop",
                                    "GoldEggInShop", "YMBB",           "YMBGT"};

// Plays each item from level 0 to its last row in one game. Every level is first refused for lack
// of money and then bought, so the rows build on each other.
TEST(Shop, EveryLevelChargesItsCostAndWritesItsEffectStringsPropsAndNotice) {
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.handler);
        FarmFixture f;
        // The prerequisites are met, so this case sees the item's own rows only.
        f.prefs.setInt(k::treelvl, std::string(c.handler) == "goldentree" ? 0 : 1);
        // The barrel has a single level, so starting it at 1 would make its own case a completed
        // item. For the others a barrel is in place, which the lantern needs.
        f.prefs.setInt(k::barrellvl, std::string(c.handler) == "barrel" ? 0 : 1);
        auto& farm = f.enter();
        EXPECT_EQ(f.text(c.priceLabel), c.firstPrice);
        // A reference into the farm itself: assigning to currency below changes what the player
        // holds.
        float& currency = c.golden ? farm.goldegg : farm.egg;
        core::Key currencyKey = c.golden ? k::goldegg : k::egg;
        // Running totals, starting from what the store holds after entering. After the three egg
        // decoration levels, for example, eggs has grown by 25 + 45 + 200 = 270.
        float eggs = f.prefs.getFloat(k::miktar), tap = f.prefs.getFloat(k::taptoplam),
              gold = f.prefs.getFloat(k::goldmiktar);
        // The golden tree reports a shortage with the upgrade panel's notice.
        const char* shortNotice =
            std::string(c.handler) == "goldentree" ? "notEnough" : "notEShopPanel";
        for (size_t level = 0; level < c.rows.size(); ++level) {
            const Row& r = c.rows[level];
            SCOPED_TRACE("level " + std::to_string(level));
            // The largest float below the cost. If even that is refused and the exact cost
            // accepted, the limit sits exactly at the cost.
            currency = std::nextafter(r.cost, 0.0f);
            f.press(c.handler);
            EXPECT_TRUE(f.active(shortNotice));
            EXPECT_EQ(currency, std::nextafter(r.cost, 0.0f));
            // A refused purchase must leave the level as it was, just as it leaves the money.
            EXPECT_EQ(f.prefs.getInt(c.level), static_cast<int>(level));

            currency = r.cost;
            f.press(c.handler);
            eggs += r.eggs, tap += r.tap, gold += r.gold;
            // The exact cost was held, so any other amount charged would leave something other
            // than 0, in memory or in the store.
            EXPECT_EQ(currency, 0.0f);
            EXPECT_EQ(f.prefs.getFloat(currencyKey), 0.0f);
            EXPECT_EQ(f.prefs.getInt(c.level), static_cast<int>(level + 1));
            // All three totals are compared at every level, including those the item should not
            // touch, so a gain added to the wrong one is caught.
            EXPECT_EQ(f.prefs.getFloat(k::miktar), eggs);
            EXPECT_EQ(f.prefs.getFloat(k::taptoplam), tap);
            EXPECT_EQ(f.prefs.getFloat(k::goldmiktar), gold);
            EXPECT_EQ(f.prefs.getString(c.price), r.price);
            for (size_t i = 0; i < c.next.size(); ++i)
                EXPECT_EQ(f.prefs.getString(c.next[i]), r.next[i]);
            for (const char* p : r.shown) EXPECT_TRUE(f.active(p)) << p;
            for (const char* p : r.hidden) EXPECT_FALSE(f.active(p)) << p;
            EXPECT_TRUE(f.active(r.notice));
            // The stored values are checked straight after the press, but the labels are read only
            // after a frame has run to refresh them.
            f.frames(1);
            EXPECT_EQ(f.text(c.levelLabel), std::to_string(level + 1));
            EXPECT_EQ(f.text(c.priceLabel), r.price);
        }
        // A completed item does nothing at all.
        f.seconds(5);
        // Far more than any price here, so a press that still bought or charged something would
        // show.
        currency = 1e9f;
        f.press(c.handler);
        EXPECT_EQ(currency, 1e9f);
        for (const char* n : kShopNotices) EXPECT_FALSE(f.active(n)) << n;
        EXPECT_FALSE(f.active("notEnough"));
    }
}

// Each row starts a new game and names the one notice expected. Where a prerequisite is missing
// the golden eggs would cover the price, so the refusal can only come from the prerequisite.
TEST(Shop, PrerequisitesComeBeforeTheCostAndSpendNothing) {
    struct Case {
        const char* handler;
        int treelvl, barrellvl;
        float goldegg;
        const char* notice;
    } cases[] = {
        {"fertilizer", 0, 0, 50000, "YMBGT"},         // no golden tree, plenty of golden eggs
        {"fertilizer", 1, 0, 1999, "notEShopPanel"},  // tree, too few golden eggs
        {"lantern", 0, 0, 5000, "YMBB"},              // no barrel
        {"lantern", 0, 1, 999, "notEShopPanel"},      // barrel, too few golden eggs
        {"goldentree", 0, 0, 1999, "notEnough"},      // the upgrade panel's notice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " -> " + c.notice);
        FarmFixture f;
        f.prefs.setInt(k::treelvl, c.treelvl);
        f.prefs.setInt(k::barrellvl, c.barrellvl);
        auto& farm = f.enter();
        // Set in the farm's memory after entering, and compared there after the press to show that
        // nothing was spent.
        farm.goldegg = c.goldegg;
        f.press(c.handler);
        EXPECT_TRUE(f.active(c.notice));
        EXPECT_EQ(farm.goldegg, c.goldegg);
        // Neither yield may move, since a refusal that still granted the effect would give the
        // item away.
        EXPECT_EQ(f.prefs.getFloat(k::miktar), 0.0f);
        EXPECT_EQ(f.prefs.getFloat(k::goldmiktar), 0.0f);
    }
}

// The lantern costs 1,000 golden eggs, so 4,000 of 5,000 remain, but what it raises is the yield
// of the chicken cycle.
TEST(Shop, TheLanternNeedsExactlyOneBarrelAndPaysTenMillionPerCycle) {
    FarmFixture f;
    f.prefs.setInt(k::barrellvl, 1);
    auto& farm = f.enter();
    farm.goldegg = 5000;
    f.press("lantern");
    EXPECT_EQ(farm.goldegg, 4000.0f);
    EXPECT_EQ(f.prefs.getFloat(k::miktar), 10000000.0f);
    EXPECT_EQ(f.prefs.getString(k::pricelantern), "MAX");
}

TEST(Shop, TheGoldenTreeEnablesGoldenProductionButStartsNoRoutine) {
    FarmFixture f;
    auto& farm = f.enter();
    farm.goldegg = 2000;
    f.press("goldentree");
    // The flag only allows golden production; the routine that waits and pays is started by the
    // forage.
    EXPECT_TRUE(farm.GoldOtoEgg);
    // Covers two whole 30 s golden cycles, so a routine started by the tree would have paid by
    // now.
    f.seconds(61);
    EXPECT_EQ(farm.goldegg, 0.0f);  // no forage yet: nothing is paid
    farm.egg = 1e9f;
    f.press("forageup");  // the forage's routine pays forage and tree together
    f.seconds(30.05);
    // One golden egg from the first forage plus 25 from the first tree level, paid together after
    // one 30 s cycle.
    EXPECT_EQ(farm.goldegg, 26.0f);
}

}  // namespace
