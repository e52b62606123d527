#include "frontend/headless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "run_binary.h"

namespace {

using testing_support::runGame;
using testing_support::TempDir;

TEST(Headless, TheLoadingSceneForwardsByTheMoonKey) {
    struct Case {
        const char* setup;
        int scene;
    } cases[] = {{"", 1}, {"set moon int 1\n", 2}, {"set moon int 7\n", 1}};
    for (const auto& c : cases) {
        TempDir data;
        auto r = runGame("--data-dir " + data.path(), std::string(c.setup) + "wait 2\ndump\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0]["scene"], c.scene) << c.setup;
    }
}

TEST(Headless, TheLoadingSliderStaysWithinItsRangeAndTheLabelFollowsTheLanguage) {
    TempDir data;
    std::string script = "set dil int 1\n";
    for (int i = 0; i < 40; ++i) script += "frames 1\ndump\n";
    auto r = runGame("--data-dir " + data.path(), script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool sawLoading = false;
    float last = 0;
    std::set<float> shown;
    for (auto& d : r.dumps) {
        if (d["scene"] != 0) continue;
        sawLoading = true;
        float v = d["objects"]["slider"]["value"];
        EXPECT_GE(v, last) << "the bar never goes back";
        EXPECT_LE(v, 1.0f);
        last = v;
        shown.insert(v);
        EXPECT_EQ(d["objects"]["loadText"]["text"], "Yukleniyor...");
    }
    EXPECT_TRUE(sawLoading);
    EXPECT_GT(shown.size(), 10u) << "the bar moves visibly over the load, not in one jump";
    EXPECT_GE(last, 0.6f);
    EXPECT_NE(r.dumps.back()["scene"], 0);
}

TEST(Headless, ScriptErrorsNameTheLineAndFail) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"dump\nfly away\n", "line 2: unknown command 'fly'"},
        {"# comment\ncall Nobody.home\n", "line 2: no handler 'Nobody.home'"},
        {"frames many\n", "line 1: the frame count must be a whole number"},
        {"set egg float lots\n", "line 1: the value must be a number"},
        {"click ghost\n", "line 1: no object 'ghost'"},
    };
    for (const auto& c : cases) {
        TempDir data;
        auto r = runGame("--data-dir " + data.path(), c.script);
        EXPECT_NE(r.exitCode, 0) << c.script;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(Headless, SetKeysSurviveARestartAndQuitExitsCleanly) {
    TempDir data;
    auto first = runGame("--data-dir " + data.path(),
                         "set egg float 0.1\nset price string 1.5K\nset lvl int 3\nquit\nfly\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;  // quit ends the script before the bad line
    auto second = runGame("--data-dir " + data.path(), "dump\n");
    ASSERT_EQ(second.dumps.size(), 1u);
    auto& prefs = second.dumps[0]["prefs"];
    EXPECT_EQ(prefs["egg"].get<float>(), 0.1f);
    EXPECT_EQ(prefs["price"], "1.5K");
    EXPECT_EQ(prefs["lvl"], 3);
}

TEST(Headless, FloatsArePrintedSoTheyReadBackExactly) {
    for (float f : {0.1f, 1.0f / 3.0f, 62802488.0f, 1e-7f, 3.4e38f, -0.5f, 16777217.0f}) {
        std::string t = frontend::floatText(f);
        EXPECT_EQ(std::strtof(t.c_str(), nullptr), f) << t;
    }
    EXPECT_EQ(frontend::floatText(0.1f), "0.1");
}

}  // namespace
