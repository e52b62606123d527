// The balance files: the shipped ones load, a broken one is refused with every problem named by
// file, table, row and field, and another folder's prices are what the game charges.
#include "stage/balance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../frontend/run_binary.h"
#include "game/balances.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Parses the file again on each call, so a test can edit the returned document without affecting
// another test's copy. A file that can't be opened makes the parse throw instead of yielding an
// empty document.
json shippedFarm() {
    std::ifstream in(std::string(EGGFARM_SOURCE_ASSETS) + "/balance/farm.json");
    return json::parse(in);
}

// The schema is built from the assets folder on the first call and shared by reference after that.
const stage::StageSchema& farmSchema() {
    static const stage::StageSchema s = game::schemaOf(core::Stage::Farm, EGGFARM_SOURCE_ASSETS);
    return s;
}

// Turns the edited document back into text so that it takes the same parsing route as a file. The
// name passed here is the prefix of the messages expected below.
std::vector<std::string> errorsOf(const json& doc) {
    return stage::parseBalance("farm.json", doc.dump(), farmSchema()).errors;
}

TEST(Balance, ShippedFarmLoadsWithEveryLadderTopAtMax) {
    auto load = stage::parseBalance("farm.json", shippedFarm().dump(), farmSchema());
    ASSERT_TRUE(load.balance) << (load.errors.empty() ? "" : load.errors.front());
    // This reference points into load, which must stay alive while b is used; the assertion above
    // stops the test before an empty result is dereferenced.
    const stage::Balance& b = *load.balance;
    ASSERT_EQ(b.ladders.size(), 5u);  // the four and the launch
    ASSERT_EQ(b.shop.size(), 8u);
    ASSERT_EQ(b.packs.size(), 3u);
    for (const stage::Item* item : b.items()) {
        SCOPED_TRACE(item->handler);
        // An item with an empty price is excused from the price check only; its next texts are
        // still checked below.
        if (!item->price.empty()) {
            EXPECT_EQ(item->rows.back().price, "MAX");
        }
        for (const std::string& next : item->rows.back().next) EXPECT_EQ(next, "MAX");
    }
}

// Each case breaks one thing; the message must say where.
TEST(Balance, EveryProblemIsNamedByFileTableRowAndField) {
    struct Case {
        const char* what;
        void (*breakIt)(json&);
        const char* expected;
    };
    // Each edit must cause exactly one error, both alone and combined with the others. The first
    // case drops row 0 of ladders[0], leaving 24 rows for level 25 and shifting the later rows
    // down, so another case that edits that ladder's rows would hit a different row in the
    // combined document.
    const Case cases[] = {
        {"row count", [](json& d) { d["ladders"][0]["rows"].erase(0); },
         "farm.json: ladders[0] tavukupgrade, rows: has 24 rows for a top level of 25"},
        {"unknown notice", [](json& d) { d["shop"][1]["rows"][1]["notice"] = "nope"; },
         "farm.json: shop[1] shovel, row 1, notice: no notice 'nope' in this stage"},
        {"unknown prop", [](json& d) { d["shop"][0]["rows"][0]["show"] = {"hayuc"}; },
         "farm.json: shop[0] hay, row 0, show: no object 'hayuc' in this stage"},
        {"missing field", [](json& d) { d["ladders"][2]["rows"][3].erase("cost"); },
         "farm.json: ladders[2] tap, row 3, cost: missing"},
        {"wrong type", [](json& d) { d["ladders"][1]["rows"][0]["cost"] = "3000"; },
         "farm.json: ladders[1] eggupgrade, row 0, cost: must be an amount of 0 or more"},
        {"wrong field type", [](json& d) { d["ladders"][0]["level"] = "priceint"; },
         "farm.json: ladders[0] tavukupgrade, level: field 'priceint' is a text, not a whole "
         "number"},
        {"misspelt key", [](json& d) { d["packs"][0]["prize"] = 1; },
         "farm.json: packs[0], prize: not a known setting here"},
        {"stage currency", [](json& d) { d["stage"]["currencies"][1]["cycle"] = "goldeggmiktar"; },
         "farm.json: stage, currencies[1], cycle: field 'goldeggmiktar' is an amount, not a "
         "whole number"},
        {"slider", [](json& d) { d["stage"]["sliders"]["SliderTap"] = "tapMiktar"; },
         "farm.json: stage, sliders: field 'tapMiktar' is a text, not a whole number"},
        {"panel", [](json& d) { d["stage"]["panels"][1]["panel"] = "shoppanel"; },
         "farm.json: stage, panels[1], panel: no object 'shoppanel' in this stage"},
        {"row routine", [](json& d) { d["ladders"][4]["rows"][0]["routine"] = "Shipp"; },
         "farm.json: ladders[4] reachthemoon, row 0, routine: no routine 'Shipp' in this stage"},
    };
    // Collects the breaks of all the cases, while doc in the loop starts from the shipped file
    // each time.
    json both = shippedFarm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = shippedFarm();
        c.breakIt(doc);
        c.breakIt(both);
        auto errors = errorsOf(doc);
        // Must stay an assertion: it guards errors[0] below against an empty list.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(errors[0], c.expected);
    }
    // Reported together, not the first alone.
    EXPECT_EQ(errorsOf(both).size(), std::size(cases));
}

struct BalanceDir {
    testing_support::TempDir dir;
    explicit BalanceDir(const json& farm) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game is started.
        std::ofstream(dir.path() + "/farm.json") << farm.dump();
        fs::copy_file(std::string(EGGFARM_SOURCE_ASSETS) + "/balance/moon.json",
                      dir.path() + "/moon.json");
    }
};

TEST(Balance, TheGameRefusesToStartOnABrokenFileAndSaysWhere) {
    json doc = shippedFarm();
    // The document is still valid JSON; only the field name, with its doubled last letter, is
    // wrong.
    doc["shop"][4]["rows"][2]["adds"]["eggmiktarr"] = 5;
    BalanceDir bad(doc);
    testing_support::TempDir data;
    auto run = testing_support::runGame(
        "--data-dir " + data.path() + " --balance " + bad.dir.path(), "dump\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("farm.json: shop[4] eggdec, row 2, adds: no field 'eggmiktarr'"),
              std::string::npos)
        << run.err;
    // The script asks for a dump, so having none shows that the refusal came before the script
    // produced any output.
    EXPECT_TRUE(run.dumps.empty());
}

TEST(Balance, AnotherFolderSetsWhatThePurchaseCharges) {
    json doc = shippedFarm();
    // With 10 eggs set by the script, a cost of 7 leaves 3. The 9 added to eggmiktar is read back
    // under the saved key miktar, and lvl 1 shows that one purchase went through.
    doc["ladders"][0]["rows"][0]["cost"] = 7;
    doc["ladders"][0]["rows"][0]["adds"]["eggmiktar"] = 9;
    BalanceDir variant(doc);
    testing_support::TempDir data;
    auto run = testing_support::runGame(
        "--data-dir " + data.path() + " --balance " + variant.dir.path(),
        "set egg float 10\nwait 1\ncall AutoEgg.tavukupgrade\nframes 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Calling back() on an empty list is undefined, so the test stops here if nothing was dumped.
    ASSERT_FALSE(run.dumps.empty());
    const json& keys = run.dumps.back()["prefs"];
    EXPECT_FLOAT_EQ(keys["egg"].get<float>(), 3.0f);
    EXPECT_FLOAT_EQ(keys["miktar"].get<float>(), 9.0f);
    EXPECT_EQ(keys["lvl"].get<int>(), 1);
}

}  // namespace
