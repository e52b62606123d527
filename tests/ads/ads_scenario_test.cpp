/*
 * Runs the game as a program on text scripts and checks its exit code, its error text and the JSON
 * state dumps it gives back. Each test has its own data directory, so saved values cannot carry
 * over from one to another. The dump count is asserted before any dump is indexed, and the dumps
 * are then read in order as successive moments of one run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../frontend/run_binary.h"

namespace {

using testing_support::runGame;
using testing_support::TempDir;

std::string scenario(const std::string& name) {
    std::ifstream in(std::string(EGGFARM_TEST_SCENARIOS) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares whole lines, not parts of them, so an expected message must carry its full text.
bool logged(const nlohmann::json& dump, const std::string& line) {
    for (const auto& l : dump["log"])
        if (l == line) return true;
    return false;
}

TEST(AdScenarios, TheTwoXOfferOnTheFarm) {
    TempDir data;
    auto r = runGame("--data-dir " + data.path(), scenario("ads_twox.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 4u);
    const auto& offered = r.dumps[0];
    EXPECT_EQ(offered["ads"]["initialised"], true);
    EXPECT_EQ(offered["objects"]["ikixegg"]["visible"], true);

    const auto& paid = r.dumps[1];
    EXPECT_TRUE(logged(paid, "2xFinished"));
    EXPECT_EQ(paid["ads"]["shown"], nlohmann::json::array({"Rewarded_Android"}));
    EXPECT_EQ(paid["ads"]["pending"], 0);
    EXPECT_EQ(paid["prefs"]["odul"], 1);
    EXPECT_EQ(paid["objects"]["thanks"]["visible"], true);
    EXPECT_EQ(paid["objects"]["ikixegg"]["visible"], false);

    // The two effects end at different times: in the third dump the reward period is over while
    // the offer is still hidden, and the fourth shows the offer again.
    EXPECT_EQ(r.dumps[2]["prefs"]["odul"], 0);
    EXPECT_EQ(r.dumps[2]["objects"]["ikixegg"]["visible"], false);
    EXPECT_EQ(r.dumps[3]["objects"]["ikixegg"]["visible"], true);
    EXPECT_EQ(r.dumps[3]["prefs"]["randomreklam"], 1);
}

TEST(AdScenarios, FailedAndSkippedRewardsPayNothing) {
    TempDir data;
    auto r = runGame("--data-dir " + data.path(), scenario("ads_not_watched.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    const auto& failed = r.dumps[0];
    EXPECT_TRUE(logged(failed,
                       "Error loading Ad Unit Rewarded_Android: NO_FILL - the test network was "
                       "told to fail this load"));
    EXPECT_EQ(failed["objects"]["not"]["visible"], true);
    EXPECT_EQ(failed["ads"]["pending"], 0);
    EXPECT_EQ(r.dumps[1]["objects"]["not"]["visible"], false);

    const auto& skipped = r.dumps[2];
    EXPECT_EQ(skipped["ads"]["shown"], nlohmann::json::array({"Rewarded_Android"}));
    // A skipped ad leaves the request pending at 1, whereas the failed load above cleared it to 0.
    EXPECT_EQ(skipped["ads"]["pending"], 1);
    EXPECT_EQ(skipped["prefs"]["odul"], 0);
    EXPECT_FALSE(logged(skipped, "Tarsa Ads Rewarded Ad Completed"));
}

TEST(AdScenarios, TheAdCommandNamesItsWords) {
    TempDir data;
    auto r = runGame("--data-dir " + data.path(), "ad watched\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("line 1: ad takes completed, skipped, undetermined, load-fail, "
                         "show-fail or init-fail, got 'watched'"),
              std::string::npos)
        << r.err;
}

}  // namespace
