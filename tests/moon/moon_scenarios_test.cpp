// The moon through the real game binary, headless, on the scripts in tests/scenarios/moon_*.
#include <gtest/gtest.h>

#include "../frontend/run_binary.h"

namespace {

using nlohmann::json;
using testing_support::amount;
using testing_support::runScenario;

// An object absent from the dump is a failure in its own right; returning false alone would let a
// misspelt name satisfy a check that something is hidden.
bool visible(const json& dump, const char* name) {
    if (!dump["objects"].contains(name)) {
        ADD_FAILURE() << "no object " << name << " in the dump";
        return false;
    }
    return dump["objects"][name].value("visible", false);
}

// The script must give five dumps: the new farm, the arrival on the moon, the bought ship, the
// return to the farm, and the farm's next payout. Scene 1 is the farm and scene 2 the moon.
TEST(MoonScenarios, AWholeGameFromANewFarmThroughTheMoonToADoubledFarm) {
    auto d = runScenario("moon_whole_run.txt", 5);
    EXPECT_EQ(d[0]["scene"], 1);
    EXPECT_EQ(amount(d[0], "egg"), 5.0f);
    EXPECT_EQ(d[1]["scene"], 2);
    EXPECT_EQ(d[1]["prefs"]["moon"], 1);
    EXPECT_EQ(d[1]["prefs"]["chickprice"], "100");
    EXPECT_TRUE(visible(d[1], "tutmenu"));
    EXPECT_EQ(d[2]["prefs"]["ship"], 1);
    EXPECT_TRUE(visible(d[2], "rebirthPanel"));
    EXPECT_TRUE(visible(d[2], "shipProp"));
    EXPECT_EQ(d[3]["scene"], 1);
    EXPECT_EQ(d[3]["prefs"]["reb"], 2);
    EXPECT_EQ(d[3]["prefs"]["moon"], 0);
    // The moon's eggs are removed by the rebirth, not set to zero.
    EXPECT_FALSE(d[3]["prefs"].contains("pegg"));
    EXPECT_EQ(amount(d[4], "egg"), 10.0f);  // the same chicken pays twice as much
}

}  // namespace
