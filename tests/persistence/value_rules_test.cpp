/*
 * Checks what happens to saved values the game could not have produced. Both entry points take
 * limits that game::valueLimits derives from the shipped balance tables, but they react
 * differently: repairStore corrects a local store in place and logs what it changed, while
 * vetCloudDocument changes nothing and answers with a reason to refuse the whole document. The
 * last test goes past both and puts NaN straight into a running farm, to show that the purchase
 * handlers hold up on their own.
 */
#include "persistence/value_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../farm/farm_fixture.h"
#include "game/registry.h"
#include "game/value_limits.h"

namespace {

namespace k = core::keys;
using platform::CloudDocument;
using platform::StampedValue;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ValueRules, TheStoreIsRepairedOnLoadAndEachRepairNamesItsKey) {
    platform::MemoryPrefStore store;
    // Both values are variants, so the comparison further down checks the kind as well as the
    // number: int32_t 0 does not equal 0.0f. The pegg row stores 2^24 + 1, which would round to
    // 16777216 as a float, so it is reset instead of converted.
    struct Case {
        core::Key key;
        platform::PrefValue stored, expected;
    } cases[] = {
        {k::egg, kNaN, 0.0f},
        {k::goldegg, kInf, 0.0f},
        {k::miktar, -5.0f, 0.0f},
        {k::taptoplam, 3.4e38f, 3.4e38f},  // huge but possible: kept
        {k::egglvl, int32_t{-1}, int32_t{0}},
        {k::taplvl, int32_t{999}, int32_t{20}},  // the tap ladder has 20 rows
        {k::lvl, int32_t{3}, int32_t{3}},
        {k::bekleme, int32_t{0}, int32_t{1}},      // bought (level 3): at least a second
        {k::goldbekleme, int32_t{0}, int32_t{0}},  // forage not bought: 0 is a fresh game's
        {k::reb, int32_t{-1000}, int32_t{1}},
        {k::dil, int32_t{7}, int32_t{0}},
        {k::moon, int32_t{5}, int32_t{0}},
        {k::ses, int32_t{1}, int32_t{1}},
        {k::price, std::string("50"), std::string("50")},
        // Saved with the wrong kind: converted where the value is exact, else reset.
        {k::goldmiktar, int32_t{5000}, 5000.0f},
        {k::pegg, int32_t{16777217}, 0.0f},  // no float names it
        {k::haylvl, 2.0f, int32_t{2}},
        {k::shovellvl, 2.5f, int32_t{0}},
        {k::broomlvl, kNaN, int32_t{0}},
        {k::chick, -3.0f, int32_t{0}},  // converted, then repaired as a level
        {k::pricehay, int32_t{7}, std::string()},
        {k::tutstart, std::string("1"), int32_t{0}},
    };
    // Writes through the setter of the stored kind, so that rows with the wrong kind really reach
    // the store that way.
    for (const auto& c : cases) {
        std::string key(c.key.name);
        if (auto* i = std::get_if<int32_t>(&c.stored)) store.setInt(key, *i);
        if (auto* f = std::get_if<float>(&c.stored)) store.setFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&c.stored)) store.setString(key, *s);
    }
    std::vector<std::string> log;
    // The return value counts repairs, not keys. chick goes from -3.0f to int32_t -3 and then to
    // 0, which makes two repairs and two log lines.
    int n = persistence::repairStore(
        store, game::valueLimits(game::shippedBalances(EGGFARM_SOURCE_ASSETS)),
        [&log](const std::string& l) { log.push_back(l); });
    EXPECT_EQ(n, 18);  // chick is repaired twice
    EXPECT_EQ(log.size(), 18u);
    for (const auto& c : cases) {
        std::string key(c.key.name);
        platform::PrefValue now;
        store.forEach([&](const std::string& kk, const platform::PrefValue& v) {
            if (kk == key) now = v;
        });
        EXPECT_EQ(now, c.expected) << key;
        // Also true for the rows that stored NaN, since NaN differs from everything, itself
        // included.
        bool repaired = now != c.stored;
        bool named = false;
        // The quotes are part of the search, so a key whose name is contained in another key's
        // name is not found by accident.
        for (const auto& l : log) named = named || l.find("'" + key + "'") != std::string::npos;
        EXPECT_EQ(named, repaired) << key;
    }
    // A second pass must find nothing to do: every replacement value has to lie within the limits
    // itself.
    EXPECT_EQ(persistence::repairStore(
                  store, game::valueLimits(game::shippedBalances(EGGFARM_SOURCE_ASSETS)),
                  [](const std::string&) {}),
              0);
}

// Gives all variables the same stamp, so the verdict can depend on the values alone.
CloudDocument doc(std::initializer_list<std::pair<const char*, platform::CloudValue>> vars) {
    CloudDocument d;
    for (const auto& [name, v] : vars) d.variables[name] = StampedValue{v, 1000};
    return d;
}

TEST(ValueRules, ACloudDocumentWithAnImpossibleValueIsRefused) {
    const auto limits = game::valueLimits(game::shippedBalances(EGGFARM_SOURCE_ASSETS));
    struct Case {
        CloudDocument d;
        const char* refusedVariable;  // nullptr: accepted
    } cases[] = {
        {doc({{"egg", 120.0f},
              {"tavuklvl", int32_t{3}},
              {"beklemesuresi", int32_t{7}},
              {"rebirthCarpan", int32_t{2}},
              {"dil", int32_t{1}},
              {"moon", int32_t{0}}}),
         nullptr},
        {doc({{"egg", -1.0f}}), "egg"},
        {doc({{"eggmiktar", -3.0f}}), "eggmiktar"},
        {doc({{"rebirthCarpan", int32_t{-1000}}}), "rebirthCarpan"},
        {doc({{"tavuklvl", int32_t{2}}, {"beklemesuresi", int32_t{0}}}), "beklemesuresi"},
        {doc({{"beklemesuresi", int32_t{-100}}}), "beklemesuresi"},
        {doc({{"egglvl", int32_t{-1}}}), "egglvl"},
        {doc({{"foragelvl", int32_t{11}}}), "foragelvl"},
        {doc({{"dil", int32_t{7}}}), "dil"},
        {doc({{"dil", int32_t{-1}}}), "dil"},
        {doc({{"moon", int32_t{5}}}), "moon"},
        {doc({{"moon", int32_t{-1}}}), "moon"},
    };
    for (const auto& c : cases) {
        // An empty string means accepted. Levels and waits are judged together: with tavuklvl 2 a
        // wait of 0 is refused, while -100 is refused without any level present.
        std::string why = persistence::vetCloudDocument(c.d, limits);
        if (!c.refusedVariable) {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_NE(why.find(std::string("variable '") + c.refusedVariable + "'"), std::string::npos)
            << why;
    }
}

// Comparisons with NaN are false, so a guard of the form "if egg < price, return" would let the
// purchase through. A handler has to ask whether egg >= price and act on yes.
TEST(ValueRules, NoPurchaseSucceedsAgainstANaN) {
    farmtest::FarmFixture f;
    farm::AutoEgg& farm = f.enter();
    farm.egg = kNaN;
    farm.goldegg = kNaN;
    for (const char* handler : {"tavukupgrade", "eggupgrade", "tap", "hay", "shovel", "buyEggOne"})
        f.press(handler);
    EXPECT_EQ(farm.tavuklvl, 0);
    EXPECT_EQ(farm.egglvl, 0);
    EXPECT_EQ(farm.taplvl, 0);
    EXPECT_EQ(f.store.getInt(std::string(k::haylvl.name)), 0);
    EXPECT_EQ(f.store.getInt(std::string(k::shovellvl.name)), 0);
    EXPECT_TRUE(std::isnan(farm.egg));  // nothing was added either
}

}  // namespace
