// The four upgrade ladders walked from the first level to the top through the real farm scene:
// each level one egg short (the not-enough notice, nothing changes) and then with exactly its cost.
#include <cmath>
#include <optional>

#include "farm_fixture.h"

namespace {

using farmtest::FarmFixture;
namespace k = core::keys;

struct Row {
    float cost, adds;
    int cooldown;  // 0: the ladder sets no cycle
    const char* price;
    const char* next1;
    const char* next2;   // nullptr: the ladder has one next-purchase text
    const char* notice;  // the notice object shown first
};

struct LadderCase {
    const char* handler;
    core::Key level, price, amount;
    std::optional<core::Key> cycle;
    core::Key next1;
    std::optional<core::Key> next2;
    const char* levelLabel;
    const char* priceLabel;
    std::vector<Row> rows;
};

const std::vector<Row> kChicken = {
    {50, 5, 10, "100", "8", "8", "cooldownredu"},
    {100, 8, 8, "500", "15", "7", "cooldownredu"},
    {500, 15, 7, "1K", "40", "6", "cooldownredu"},
    {1000, 40, 6, "2K", "120", "5", "cooldownredu"},
    {2000, 120, 5, "50k", "200", "4", "cooldownredu"},
    {50000, 200, 4, "150K", "350", "3", "cooldownredu"},
    {150000, 350, 3, "300K", "1.250K", "2", "cooldownredu"},
    {300000, 1250, 2, "2M", "5.5K", "1", "cooldownredu"},
    {2000000, 5500, 1, "8M", "15K", "MAX", "cooldownredu"},
    {8000000, 15000, 1, "20M", "30K", "MAX", "eggsinc"},
    {20000000, 30000, 1, "50M", "125K", "MAX", "eggsinc"},
    {50000000, 125000, 1, "100M", "150K", "MAX", "eggsinc"},
    {100000000, 150000, 1, "250M", "175K", "MAX", "eggsinc"},
    {250000000, 175000, 1, "500M", "350K", "MAX", "eggsinc"},
    {500000000, 350000, 1, "1B", "450K", "MAX", "eggsinc"},
    {1000000000, 450000, 1, "2B", "2.5M", "MAX", "eggsinc"},
    {2e9f, 2500000, 1, "5B", "3M", "MAX", "eggsinc"},
    {5e9f, 3000000, 1, "10B", "3.5M", "MAX", "eggsinc"},
    {1e10f, 3500000, 1, "15B", "4.5M", "MAX", "eggsinc"},
    {1.5e10f, 4500000, 1, "20B", "5.5M", "MAX", "eggsinc"},
    {2e10f, 5500000, 1, "25B", "6.5M", "MAX", "eggsinc"},
    {2.5e10f, 6500000, 1, "30B", "7.5M", "MAX", "eggsinc"},
    {3e10f, 7500000, 1, "35B", "8.5M", "MAX", "eggsinc"},
    {3.5e10f, 8500000, 1, "40B", "20M", "MAX", "eggsinc"},
    {4e10f, 20000000, 1, "MAX", "MAX", "MAX", "eggsinc"},
};

const std::vector<Row> kEgg = {
    {3000, 50, 0, "10K", "100", nullptr, "eggsinc"},
    {10000, 100, 0, "50K", "600", nullptr, "eggsinc"},
    {50000, 600, 0, "100K", "2.5K", nullptr, "eggsinc"},
    {100000, 2500, 0, "250K", "5K", nullptr, "eggsinc"},
    {250000, 5000, 0, "500K", "25K", nullptr, "eggsinc"},
    {500000, 25000, 0, "3M", "50K", nullptr, "eggsinc"},
    {3000000, 50000, 0, "15M", "75K", nullptr, "eggsinc"},
    {15000000, 75000, 0, "40M", "100K", nullptr, "eggsinc"},
    {40000000, 100000, 0, "60M", "500K", nullptr, "eggsinc"},
    {60000000, 500000, 0, "100M", "700K", nullptr, "eggsinc"},
    {100000000, 700000, 0, "200M", "900K", nullptr, "eggsinc"},
    {200000000, 900000, 0, "600M", "1M", nullptr, "eggsinc"},
    {600000000, 1000000, 0, "800M", "1.5M", nullptr, "eggsinc"},
    {800000000, 1500000, 0, "1B", "2.5M", nullptr, "eggsinc"},
    {1000000000, 2500000, 0, "3B", "3.5M", nullptr, "eggsinc"},
    {3e9f, 3500000, 0, "6B", "4.5M", nullptr, "eggsinc"},
    {6e9f, 4500000, 0, "10B", "4.6M", nullptr, "eggsinc"},
    {1e10f, 4600000, 0, "15B", "5.5M", nullptr, "eggsinc"},
    {1.5e10f, 5500000, 0, "20B", "6.5M", nullptr, "eggsinc"},
    {2e10f, 6500000, 0, "25B", "7.5M", nullptr, "eggsinc"},
    {2.5e10f, 7500000, 0, "30B", "8.5M", nullptr, "eggsinc"},
    {3e10f, 8500000, 0, "35B", "9.5M", nullptr, "eggsinc"},
    {3.5e10f, 9500000, 0, "40B", "19.5M", nullptr, "eggsinc"},
    {4e10f, 19500000, 0, "45B", "30M", nullptr, "eggsinc"},
    {4.5e10f, 30000000, 0, "MAX", "MAX", nullptr, "eggsinc"},
};

const std::vector<Row> kTap = {
    {800, 20, 0, "10K", "50", nullptr, "tappereggs"},
    {10000, 50, 0, "25K", "75", nullptr, "tappereggs"},
    {25000, 75, 0, "40K", "100", nullptr, "tappereggs"},
    {40000, 100, 0, "75K", "200", nullptr, "tappereggs"},
    {75000, 200, 0, "150K", "250", nullptr, "tappereggs"},
    {150000, 250, 0, "500K", "300", nullptr, "tappereggs"},
    {500000, 300, 0, "1M", "500", nullptr, "tappereggs"},
    {1000000, 500, 0, "5M", "1K", nullptr, "tappereggs"},
    {5000000, 1000, 0, "20M", "2K", nullptr, "tappereggs"},
    {20000000, 2000, 0, "50M", "3K", nullptr, "tappereggs"},
    {50000000, 3000, 0, "100M", "4K", nullptr, "tappereggs"},
    {100000000, 4000, 0, "200M", "8K", nullptr, "tappereggs"},
    {200000000, 8000, 0, "300M", "14K", nullptr, "tappereggs"},
    {300000000, 14000, 0, "500M", "18K", nullptr, "tappereggs"},
    {500000000, 18000, 0, "800M", "50K", nullptr, "tappereggs"},
    {800000000, 50000, 0, "1B", "100K", nullptr, "tappereggs"},
    {1000000000, 100000, 0, "4B", "150K", nullptr, "tappereggs"},
    {4e9f, 150000, 0, "7B", "250K", nullptr, "tappereggs"},
    {7e9f, 250000, 0, "14B", "400K", nullptr, "tappereggs"},
    {1.4e10f, 400000, 0, "MAX", "MAX", nullptr, "tappereggs"},
};

const std::vector<Row> kForage = {
    {1e9f, 1, 30, "5B", "2", "25", "goldeneggsmenu"},
    {5e9f, 2, 25, "10B", "3", "20", "GoldEggInPanel"},
    {1e10f, 3, 20, "15B", "4", "15", "GoldEggInPanel"},
    {1.5e10f, 4, 15, "20B", "5", "10", "GoldEggInPanel"},
    {2e10f, 5, 10, "25B", "6", "5", "GoldEggInPanel"},
    {2.5e10f, 6, 5, "30B", "7", "4", "GoldEggInPanel"},
    {3e10f, 7, 4, "35B", "8", "3", "GoldEggInPanel"},
    {3.5e10f, 8, 3, "40B", "9", "2", "GoldEggInPanel"},
    {4e10f, 9, 2, "45B", "10", "1", "GoldEggInPanel"},
    {4.5e10f, 10, 1, "MAX", "MAX", "MAX", "GoldEggInPanel"},
};

const LadderCase kLadders[] = {
    {"tavukupgrade", k::lvl, k::price, k::miktar, k::bekleme, k::chickmiktar, k::chickbekleme,
     "tavuktext", "price", kChicken},
    {"eggupgrade", k::egglvl, k::priceegg, k::miktar, std::nullopt, k::eggMiktar, std::nullopt,
     "eggtextlvl", "priceeggs", kEgg},
    {"tap", k::taplvl, k::tap, k::taptoplam, std::nullopt, k::tapMiktar, std::nullopt, "taptext",
     "tappricetext", kTap},
    {"forageup", k::forlvl, k::pricefor, k::goldmiktar, k::goldbekleme, k::goldMiktar,
     k::goldBekleme, "foragelvltext", "priceforagetext", kForage},
};

TEST(Ladders, EveryLevelChargesItsCostAndWritesItsEffectStringsAndNotice) {
    for (const LadderCase& c : kLadders) {
        SCOPED_TRACE(c.handler);
        FarmFixture f;
        auto& farm = f.enter();
        float amount = f.prefs.getFloat(c.amount);
        for (size_t level = 0; level < c.rows.size(); ++level) {
            const Row& r = c.rows[level];
            SCOPED_TRACE("level " + std::to_string(level));
            // One egg short (the next float below the cost) buys nothing.
            farm.egg = std::nextafter(r.cost, 0.0f);
            f.press(c.handler);
            EXPECT_TRUE(f.active("notEnough"));
            EXPECT_EQ(farm.egg, std::nextafter(r.cost, 0.0f));
            EXPECT_EQ(f.prefs.getInt(c.level), static_cast<int>(level));

            farm.egg = r.cost;
            f.press(c.handler);
            amount += r.adds;
            EXPECT_EQ(farm.egg, 0.0f);
            EXPECT_EQ(f.prefs.getFloat(k::egg), 0.0f);
            EXPECT_EQ(f.prefs.getInt(c.level), static_cast<int>(level + 1));
            EXPECT_EQ(f.text(c.levelLabel), std::to_string(level + 1));
            EXPECT_EQ(f.prefs.getFloat(c.amount), amount);
            if (c.cycle) {
                EXPECT_EQ(f.prefs.getInt(*c.cycle), r.cooldown);
            }
            EXPECT_EQ(f.prefs.getString(c.price), r.price);
            EXPECT_EQ(f.prefs.getString(c.next1), r.next1);
            if (c.next2) {
                EXPECT_EQ(f.prefs.getString(*c.next2), r.next2);
            }
            EXPECT_TRUE(f.active(r.notice));
            EXPECT_FALSE(f.active("notEnough"));
            f.frames(1);
            EXPECT_EQ(f.text(c.priceLabel), r.price);
        }
        // Past the top nothing happens, not even a notice.
        f.seconds(5);
        farm.egg = 1e12f;
        f.press(c.handler);
        EXPECT_EQ(farm.egg, 1e12f);
        EXPECT_EQ(f.prefs.getInt(c.level), static_cast<int>(c.rows.size()));
        for (const char* n : {"notEnough", "eggsinc", "cooldownredu", "tappereggs",
                              "goldeneggsmenu", "GoldEggInPanel", "GoldEggCoolPanel"})
            EXPECT_FALSE(f.active(n)) << n;
    }
}

TEST(Ladders, WholeLaddersAddUpToTheirTotals) {
    FarmFixture f;
    auto& farm = f.enter();
    for (int i = 0; i < 25; ++i) {
        farm.egg = 1e11f;
        f.press("tavukupgrade");
    }
    EXPECT_EQ(f.prefs.getFloat(k::miktar), 62802488.0f);
    EXPECT_EQ(f.prefs.getInt(k::bekleme), 1);
    for (int i = 0; i < 10; ++i) {
        farm.egg = 1e11f;
        f.press("forageup");
    }
    EXPECT_EQ(f.prefs.getFloat(k::goldmiktar), 55.0f);
    EXPECT_EQ(f.prefs.getInt(k::goldbekleme), 1);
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
    EXPECT_TRUE(farm.GoldOtoEgg);

    for (int level = 0; level < 9; ++level) {
        EXPECT_FALSE(f.active("BuyUpgrade")) << level;
        farm.egg = 1e10f;
        f.press("tavukupgrade");
    }
    EXPECT_TRUE(f.active("BuyUpgrade"));
}

}  // namespace
