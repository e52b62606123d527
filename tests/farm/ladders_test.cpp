// The four upgrade ladders: the rules every row of the balance keeps, a few rows pinned to the
// published tables, and each ladder walked to its top through the real farm scene. The launch,
// the last row of the ladders' table, has its own tests.
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/saved_fields.h"
#include "farm_fixture.h"
#include "game/registry.h"

namespace {

using farmtest::FarmFixture;
namespace k = core::keys;

// ladders() hands out pointers into this balance, so shippedBalances must return an object that
// outlives the call.
const stage::Balance& farmBalance() {
    return game::shippedBalances(EGGFARM_SOURCE_ASSETS).farm;
}

// The ladders with a price, all but the launch.
std::vector<const stage::Item*> ladders() {
    std::vector<const stage::Item*> out;
    // An empty price field is what sets the launch apart from the four priced ladders.
    for (const stage::Item& item : farmBalance().ladders)
        if (!item.price.empty()) out.push_back(&item);
    return out;
}

// A cost as the price buttons write it: 800, 1.5K, 50K, 2B.
std::string shortCost(float cost) {
    // The tiers run from largest to smallest because the first one that fits wins; the other way
    // round, 2e9 would come out in thousands.
    const std::pair<float, const char*> tiers[] = {{1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"}};
    char buf[32];
    for (const auto& [unit, suffix] : tiers)
        if (cost >= unit) {
            // %g drops trailing zeros and keeps six significant digits: 1500 / 1000 prints as 1.5K
            // and 50000 / 1000 as 50K, and small float errors in the quotient stay hidden.
            std::snprintf(buf, sizeof buf, "%g%s", static_cast<double>(cost / unit), suffix);
            return buf;
        }
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(cost));
    return buf;
}

TEST(Ladders, EachPriceTextIsTheNextRowsCostAndTheTopSaysMax) {
    ASSERT_EQ(ladders().size(), 4u);
    for (const stage::Item* item : ladders()) {
        const stage::Item& ladder = *item;
        SCOPED_TRACE(ladder.handler);
        // Before any purchase the button shows the default price, so that text must match the cost
        // of the first row.
        EXPECT_EQ(ladder.defaultPrice, shortCost(ladder.rows.front().cost[0]));
        // A row's price is the text shown once that row is bought, so it belongs to the cost of
        // the row after it: chicken row 0 costs 50 and carries "100". The last row has no
        // successor and is checked after the loop.
        for (size_t i = 0; i + 1 < ladder.rows.size(); ++i) {
            // The published chicken table writes its 50K price in lower case.
            std::string expected = shortCost(ladder.rows[i + 1].cost[0]);
            if (ladder.handler == "tavukupgrade" && i == 4) expected = "50k";
            EXPECT_EQ(ladder.rows[i].price, expected) << "row " << i;
            // The preview texts of the next level are not derived from a cost here; they just have
            // to be filled in.
            for (const std::string& next : ladder.rows[i].next) EXPECT_FALSE(next.empty());
        }
        EXPECT_EQ(ladder.rows.back().price, "MAX");
        for (const std::string& next : ladder.rows.back().next) EXPECT_EQ(next, "MAX");
    }
}

// A few rows are pinned by literal values, which catches a cost and its price text being changed
// together, something the rule test above would accept. Chicken row 9 keeps the one-second cycle
// of row 8, and its notice changes from eggcool to eggin.
TEST(Ladders, RowsFromThePublishedTables) {
    struct Pin {
        const char* ladder;
        size_t row;
        float cost, adds;
        int cycle;  // 0: none
        const char* price;
        const char* notice;
    } pins[] = {
        {"tavukupgrade", 0, 50, 5, 10, "100", "eggcool"},
        {"tavukupgrade", 8, 2e6f, 5500, 1, "8M", "eggcool"},
        {"tavukupgrade", 9, 8e6f, 15000, 1, "20M", "eggin"},
        {"eggupgrade", 0, 3000, 50, 0, "10K", "eggin"},
        {"tap", 19, 1.4e10f, 400000, 0, "MAX", "eggspertap"},
        {"forageup", 0, 1e9f, 1, 30, "5B", "goldeneggincre"},
        {"forageup", 1, 5e9f, 2, 25, "10B", "GBOTH"},
    };
    for (const Pin& p : pins) {
        SCOPED_TRACE(std::string(p.ladder) + " row " + std::to_string(p.row));
        const stage::Row& r = farmBalance().item(p.ladder)->rows.at(p.row);
        EXPECT_EQ(r.cost[0], p.cost);
        ASSERT_EQ(r.adds.size(), 1u);
        EXPECT_EQ(r.adds[0].second, p.adds);
        // A cycle of 0 marks a pin without a cycle, and the row's sets are then left unchecked.
        if (p.cycle) {
            ASSERT_EQ(r.sets.size(), 1u);
            EXPECT_EQ(r.sets[0].second, p.cycle);
        }
        EXPECT_EQ(r.price, p.price);
        EXPECT_EQ(r.notice, p.notice);
    }
    // This preview is written with a trailing zero, a form shortCost would not produce.
    EXPECT_EQ(farmBalance().item("tavukupgrade")->rows[6].next[0], "1.250K");
}

// Every ladder bought level by level: one egg short buys nothing; the exact cost buys the row.
TEST(Ladders, EveryLevelChargesItsCostAndAppliesItsRow) {
    for (const stage::Item* item : ladders()) {
        const stage::Item& ladder = *item;
        SCOPED_TRACE(ladder.handler);
        // A new farm for each ladder keeps one ladder's purchases out of the next one's amounts.
        FarmFixture f;
        auto& farm = f.enter();
        // Rows name fields of the farm; this finds the key under which such a field is stored.
        auto key = [](const std::string& field) {
            return core::savedField(core::Stage::Farm, field)->key;
        };
        for (size_t level = 0; level < ladder.rows.size(); ++level) {
            const stage::Row& r = ladder.rows[level];
            SCOPED_TRACE("level " + std::to_string(level));
            // The largest float below the cost is used because subtracting 1 would not do: at
            // 1.4e10 neighbouring floats are 1,024 apart, so cost - 1 rounds back to the cost.
            farm.egg = std::nextafter(r.cost[0], 0.0f);
            f.press(ladder.handler);
            EXPECT_TRUE(f.active("notEnough"));
            EXPECT_EQ(farm.egg, std::nextafter(r.cost[0], 0.0f));
            EXPECT_EQ(f.prefs.getInt(key(ladder.level)), static_cast<int>(level));

            // Read after the refused press and before the paid one, so the difference is this
            // row's amount alone, whatever the lower levels added.
            const float before = f.prefs.getFloat(key(r.adds[0].first));
            farm.egg = r.cost[0];
            f.press(ladder.handler);
            // No frame runs between the press and these checks, so a payout cannot disturb the
            // exact zero.
            EXPECT_EQ(f.prefs.getFloat(k::egg), 0.0f);
            EXPECT_EQ(f.prefs.getInt(key(ladder.level)), static_cast<int>(level + 1));
            EXPECT_EQ(f.text(ladder.levelLabel), std::to_string(level + 1));
            EXPECT_EQ(f.prefs.getFloat(key(r.adds[0].first)), before + r.adds[0].second);
            for (const auto& [field, seconds] : r.sets)
                EXPECT_EQ(f.prefs.getInt(key(field)), seconds);
            EXPECT_EQ(f.prefs.getString(key(ladder.price)), r.price);
            // ladder.next and r.next are parallel lists: entry i of the row is the text stored
            // under field i of the ladder.
            for (size_t i = 0; i < ladder.next.size(); ++i)
                EXPECT_EQ(f.prefs.getString(key(ladder.next[i])), r.next[i]);
            // The notice raised by the refused press must be taken down by the purchase itself, as
            // no time has passed since.
            EXPECT_FALSE(f.active("notEnough"));
            f.frames(1);
        }
        // Past the top nothing happens, not even a notice.
        f.seconds(5);
        // The five seconds let the last purchase's notices close, so one found open below would
        // come from this press. The balance is far above any cost, so a lack of eggs cannot be
        // what stops the purchase.
        farm.egg = 1e12f;
        f.press(ladder.handler);
        EXPECT_EQ(farm.egg, 1e12f);
        for (const char* n : {"notEnough", "eggsinc", "cooldownredu", "tappereggs",
                              "goldeneggsmenu", "GoldEggInPanel", "GoldEggCoolPanel"})
            EXPECT_FALSE(f.active(n)) << n;
    }
}

TEST(Ladders, PriceLabelsFollowTheStoreAndTheNoticeOfTheRowShows) {
    FarmFixture f;
    auto& farm = f.enter();
    farm.egg = 50;
    f.press("tavukupgrade");
    EXPECT_TRUE(f.active("cooldownredu"));  // eggcool: the cycle first, then the eggs
    // The price label is read after a frame, since it is refreshed from the store, while the level
    // label in the test above is read straight after the press.
    f.frames(1);
    EXPECT_EQ(f.text("price"), "100");
    farm.egg = 1e9f;
    f.press("forageup");
    EXPECT_TRUE(f.active("goldeneggsmenu"));
    f.frames(1);
    EXPECT_EQ(f.text("priceforagetext"), "5B");
}

// The sums of whole ladders, in the game's float arithmetic: a changed amount in any row shows.
TEST(Ladders, WholeLaddersAddUpToTheirTotals) {
    struct Total {
        const char* handler;
        int levels;
        core::Key amount;
        float total;
        // Empty for the ladders that leave the payout cycle alone.
        std::optional<core::Key> cycle;
    } totals[] = {
        {"tavukupgrade", 25, k::miktar, 62802488.0f, k::bekleme},
        {"eggupgrade", 25, k::miktar, 106958248.0f, std::nullopt},
        {"tap", 20, k::taptoplam, 1001496.0f, std::nullopt},  // from the 1 a new farm taps
        {"forageup", 10, k::goldmiktar, 55.0f, k::goldbekleme},
    };
    for (const Total& t : totals) {
        SCOPED_TRACE(t.handler);
        FarmFixture f;
        auto& farm = f.enter();
        for (int i = 0; i < t.levels; ++i) {
            // Refilled before each press so that no purchase fails for lack of eggs.
            farm.egg = 1e11f;
            f.press(t.handler);
        }
        // The two largest totals lie above 2^24, where floats are 4 or 8 apart, so each addition
        // may round. The expected values hold for rows added one by one in ladder order.
        EXPECT_EQ(f.prefs.getFloat(t.amount), t.total);
        if (t.cycle) {
            EXPECT_EQ(f.prefs.getInt(*t.cycle), 1);
        }
    }
}

TEST(Ladders, TheFirstChickenAndForageShowTheirPropsAndBuyUpgradeComesWithLevelNine) {
    FarmFixture f;
    auto& farm = f.enter();
    EXPECT_FALSE(f.active("yemprop"));
    EXPECT_FALSE(f.active("altinpanel"));
    farm.egg = 1e9f;
    f.press("forageup");
    EXPECT_TRUE(f.active("yemprop"));
    EXPECT_TRUE(f.active("altinpanel"));
    // The first forage level also switches on the automatic golden eggs, besides showing the two
    // props.
    EXPECT_TRUE(farm.GoldOtoEgg);

    for (int level = 0; level < 9; ++level) {
        // Checked before each press, so at levels 0 to 8; the ninth purchase is the one that must
        // reveal it.
        EXPECT_FALSE(f.active("BuyUpgrade")) << level;
        farm.egg = 1e10f;
        f.press("tavukupgrade");
    }
    EXPECT_TRUE(f.active("BuyUpgrade"));
}

}  // namespace
