/*
 * Checks the set of cloud variables through a cloud service kept in a temporary folder: their keys
 * and starting values, and which of them a rebirth clears. Each test builds its own fixture, which
 * declares the variables before any is read or written. The rebirth test first fills both stages'
 * state with a non-zero value, so a variable that was reset can be told from one that was left
 * alone.
 */
#include "persistence/cloud_variables.h"

#include <gtest/gtest.h>

#include <set>

#include "../frontend/run_binary.h"

namespace {

using persistence::CloudVariables;
using platform::CloudType;

// dir must stay declared above service: members are built in that order and the service's paths
// come from dir.path(). Destruction runs in reverse, so the service goes first.
struct Cloud {
    testing_support::TempDir dir;
    platform::CloudService service{platform::CloudService::Config{dir.path() + "/cloud",
                                                                  dir.path() + "/local.json",
                                                                  [] { return 1e9; },
                                                                  [] { return false; },
                                                                  [](std::function<void()>) {},
                                                                  {},
                                                                  {},
                                                                  {}}};
    Cloud() { CloudVariables::declareAll(service); }
};

TEST(CloudVariables, NinetyFourDistinctVariablesStartAtZeroAndTheTextZero) {
    Cloud c;
    // A set drops duplicates, so a key or mirror listed twice would leave its count short.
    std::set<std::string> keys, mirrors;
    for (auto list :
         {CloudVariables::state(core::Stage::Farm), CloudVariables::texts(core::Stage::Farm),
          CloudVariables::state(core::Stage::Moon), CloudVariables::texts(core::Stage::Moon),
          CloudVariables::shared()})
        for (const auto& v : list) {
            keys.insert(v.key());
            if (!v.mirror.name.empty()) mirrors.insert(v.mirror.str());
        }
    EXPECT_EQ(keys.size(), 94u);
    EXPECT_EQ(mirrors.size(), 93u);  // timeWorld alone mirrors no store key
    EXPECT_EQ(mirrors.count("pricefor"), 0u);
    for (const auto& [key, value] : c.service.variables()) {
        if (auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(*s, "0") << key;
        } else if (auto* i = std::get_if<int32_t>(&value)) {
            EXPECT_EQ(*i, 0) << key;
        } else {
            // std::get throws for any type but float, so a variable of a fourth type would fail
            // the test too.
            EXPECT_EQ(std::get<float>(value), 0.0f) << key;
        }
    }
}

TEST(CloudVariables, TheRebirthResetsTheMoonAndKeepsTheFarm) {
    Cloud c;
    for (const auto& list :
         {CloudVariables::state(core::Stage::Farm), CloudVariables::state(core::Stage::Moon)})
        for (const auto& v : list) {
            if (v.type == CloudType::Int) c.service.setInt(v.key(), 9);
            if (v.type == CloudType::Float) c.service.setFloat(v.key(), 9);
            if (v.type == CloudType::String) c.service.setString(v.key(), "9");
        }
    // Set after the loop, so the flag is 1 here whether or not the loop also wrote it.
    c.service.setInt("moon", 1);
    const persistence::StartPrice prices[] = {{"chickpricestring", "100"},
                                              {"adlightpricestring", "7.5K"}};
    CloudVariables::saveRebirth(c.service, 3, 1e9, prices);
    EXPECT_EQ(c.service.getInt("moon"), 0);
    EXPECT_EQ(c.service.getInt("rebirthCarpan"), 3);
    EXPECT_EQ(c.service.getString("timeWorld"), CloudVariables::localDateTimeText(1e9));
    EXPECT_EQ(c.service.getFloat("eggm"), 0);
    EXPECT_EQ(c.service.getInt("shiplvl"), 0);
    EXPECT_EQ(c.service.getString("chickpricestring"), "100");
    EXPECT_EQ(c.service.getString("adlightpricestring"), "7.5K");
    EXPECT_EQ(c.service.getString("antenpricestring"), "9");  // not given: left alone
    // These three keep the 9 from the loop, so the rebirth must not clear everything it can reach.
    EXPECT_EQ(c.service.getInt("tutstarterM"), 9);
    EXPECT_EQ(c.service.getFloat("egg"), 9);
    EXPECT_EQ(c.service.getString("priceint"), "9");
}

}  // namespace
