// The shipped moon balance: it loads against the moon controller, every ladder and item ends at
// "MAX", and a moon file naming the farm's things is refused by name.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/balances.h"
#include "stage/balance.h"

namespace {

using nlohmann::json;

// Gives each test its own copy, read anew, so one test can alter rows without affecting the other.
json shippedMoon() {
    std::ifstream in(std::string(EGGFARM_SOURCE_ASSETS) + "/balance/moon.json");
    return json::parse(in);
}

TEST(MoonBalance, ShippedMoonLoadsWithEveryTopAtMax) {
    // The schema of the moon stage decides which handlers, fields and notices the file may name.
    auto load = stage::parseBalance("moon.json", shippedMoon().dump(),
                                    game::schemaOf(core::Stage::Moon, EGGFARM_SOURCE_ASSETS));
    ASSERT_TRUE(load.balance) << (load.errors.empty() ? "" : load.errors.front());
    const stage::Balance& b = *load.balance;
    // Fixed counts, so that an entry lost from the file is noticed; the loop below would simply
    // pass over it.
    ASSERT_EQ(b.ladders.size(), 4u);
    ASSERT_EQ(b.shop.size(), 8u);
    ASSERT_EQ(b.packs.size(), 3u);
    for (const stage::Item* item : b.items()) {
        SCOPED_TRACE(item->handler);
        // An item may have no price text; its next-purchase texts are still checked.
        if (!item->price.empty()) {
            EXPECT_EQ(item->rows.back().price, "MAX");
        }
        // The antenna alone says "Max".
        for (const std::string& next : item->rows.back().next)
            EXPECT_EQ(next, item->handler == "antennaup" ? "Max" : "MAX");
    }
}

// Breaks a shop row first and a ladder row second. Both must be reported from one load, and the
// ladder's message comes first, so the order follows the parser and not the edits.
TEST(MoonBalance, AFileNamingTheFarmsFieldsIsRefusedByName) {
    json doc = shippedMoon();
    doc["shop"][2]["rows"][0]["adds"] = {{"taptoplam", 60}};
    doc["ladders"][0]["rows"][0]["notice"] = "eggcool";
    auto errors = stage::parseBalance("moon.json", doc.dump(),
                                      game::schemaOf(core::Stage::Moon, EGGFARM_SOURCE_ASSETS))
                      .errors;
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "moon.json: ladders[0] chickupgrade, row 0, notice: no notice 'eggcool' in this stage");
    EXPECT_EQ(errors[1],
              "moon.json: shop[2] lightUp, row 0, adds: no field 'taptoplam' in this stage");
}

}  // namespace
