// Every buy button of both stages, as the headless dump shows it, with too little and enough of
// each currency: "ok" when it can be bought, "short" while the player cannot pay or lacks what
// the item requires, "max" at the top.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../frontend/run_binary.h"

namespace {

using Names = std::set<std::string>;

struct Case {
    const char* what;
    const char* setUp;  // script lines before the stage starts
    size_t buttons;     // every buy button of the stage, packs too
    Names ok, max;      // every other button is "short"
};

const Names kPacks = {"buyEggOneButton", "buyEggTwoButton", "buyEggThreeButton"};
const Names kFarmEggs = {"chickenBuyButton", "eggBuyButton",    "tapBuyButton",
                         "forageBuyButton",  "hayBuyButton",    "shovelBuyButton",
                         "broomBuyButton",   "barrelBuyButton", "eggdecBuyButton"};
const Names kMoonEggs = {"chickenRowBuyButton", "crackRowBuyButton", "tapRowBuyButton",
                         "pureRowBuyButton",    "lightRowBuyButton", "adlightRowBuyButton",
                         "antennaRowBuyButton", "serverRowBuyButton"};

Names with(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

Names without(Names a, const Names& b) {
    for (const auto& n : b) a.erase(n);
    return a;
}

const Case kCases[] = {
    {"farm, nothing", "", 16, {}, {}},
    {"farm, eggs only", "set egg float 1e12\n", 16, kFarmEggs, {}},
    // The fertilizer needs the tree and the lantern the barrel, whatever the golden eggs.
    {"farm, golden eggs only",
     "set goldegg float 1e7\n",
     16,
     with({"goldentreeBuyButton"}, kPacks),
     {}},
    {"farm, both",
     "set egg float 1e12\nset goldegg float 1e7\n",
     16,
     with(with(kFarmEggs, kPacks), {"goldentreeBuyButton", "moonBuyButton"}),
     {}},
    {"farm, tree and barrel bought, two items at the top",
     "set egg float 1e12\nset goldegg float 1e7\nset lvl int 25\nset haylvl int 2\n"
     "set treelvl int 1\nset barrellvl int 1\n",
     16,
     with(without(kFarmEggs, {"chickenBuyButton", "hayBuyButton", "barrelBuyButton"}),
          with(kPacks, {"goldentreeBuyButton", "fertilizerBuyButton", "lanternBuyButton",
                        "moonBuyButton"})),
     {"chickenBuyButton", "hayBuyButton", "barrelBuyButton"}},
    {"moon, nothing", "set moon int 1\n", 15, {}, {}},
    {"moon, moon eggs only", "set moon int 1\nset pegg float 1e12\n", 15, kMoonEggs, {}},
    // The reactor fuel needs the reactor.
    {"moon, pure eggs only",
     "set moon int 1\nset pureegg float 1e7\n",
     15,
     with(kPacks, {"reactorRowBuyButton", "stationRowBuyButton"}),
     {}},
    {"moon, both",
     "set moon int 1\nset pegg float 1e12\nset pureegg float 1e7\n",
     15,
     with(with(kMoonEggs, kPacks),
          {"reactorRowBuyButton", "stationRowBuyButton", "shipRowBuyButton"}),
     {}},
    {"moon, reactor bought, chickens at the top",
     "set moon int 1\nset pegg float 1e12\nset pureegg float 1e7\nset chick int 25\n"
     "set reactor int 1\n",
     15,
     with(without(kMoonEggs, {"chickenRowBuyButton"}),
          with(kPacks, {"stationRowBuyButton", "shipRowBuyButton", "fuelRowBuyButton"})),
     {"chickenRowBuyButton", "reactorRowBuyButton"}},
};

TEST(PriceMarks, EveryBuyButtonOfBothStagesIsMarkedByWhatThePlayerHas) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir data;
        auto run =
            testing_support::runGame("--data-dir " + data.path(),
                                     std::string("set reb int 1\n") + c.setUp + "wait 2\ndump\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_FALSE(run.dumps.empty());
        size_t marked = 0;
        for (const auto& [name, o] : run.dumps.back()["objects"].items()) {
            if (!o.contains("mark")) continue;
            ++marked;
            const char* expected = c.max.count(name) ? "max" : c.ok.count(name) ? "ok" : "short";
            EXPECT_EQ(o["mark"], expected) << name;
        }
        EXPECT_EQ(marked, c.buttons);
    }
}

}  // namespace
