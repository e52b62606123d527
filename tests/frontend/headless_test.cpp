/*
 * Runs the game from a command script and judges it by its exit code, its error text and the JSON
 * that each dump command leaves in r.dumps. Most tests start the binary through runGame on a
 * folder of their own, so what one run leaves for the next passes through --data-dir alone. The
 * tests of the float text and of the README table call the library directly. Script lines take
 * effect in order, so keys are set first, then frames or waits let the game react, and a dump
 * records the result.
 */
#include "script/headless.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "core/format.h"
#include "run_binary.h"

namespace {

using testing_support::runGame;
using testing_support::TempDir;

// Just the value 1 leads to scene 2. A 7 is treated like a missing key and leads to the farm,
// scene 1.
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
    // A dump after each single frame catches the bar at every step. Forty frames must also be
    // enough to leave the loading scene, which the last check relies on.
    for (int i = 0; i < 40; ++i) script += "frames 1\ndump\n";
    auto r = runGame("--data-dir " + data.path(), script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool sawLoading = false;
    float last = 0;
    std::set<float> shown;
    for (auto& d : r.dumps) {
        // Later scenes have no loading slider, so their dumps are passed over.
        if (d["scene"] != 0) continue;
        sawLoading = true;
        float v = d["objects"]["slider"]["value"];
        // As last starts at 0, this comparison also holds the first value to the lower end of the
        // range.
        EXPECT_GE(v, last) << "the bar never goes back";
        EXPECT_LE(v, 1.0f);
        last = v;
        shown.insert(v);
        EXPECT_EQ(d["objects"]["loadText"]["text"], "Yukleniyor...");
    }
    EXPECT_TRUE(sawLoading);
    EXPECT_GT(shown.size(), 10u) << "the bar moves visibly over the load, not in one jump";
    // The value is the last one seen before the scene changed, so it need not have reached 1.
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
        {"frames\n", "line 1: frames takes N"},
        {"dump now\n", "line 1: dump takes no argument"},
    };
    for (const auto& c : cases) {
        TempDir data;
        auto r = runGame("--data-dir " + data.path(), c.script);
        EXPECT_NE(r.exitCode, 0) << c.script;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// A script is checked line by line as it runs, not as a whole beforehand. Otherwise the unknown
// command after quit would fail the first run.
TEST(Headless, SetKeysSurviveARestartAndQuitExitsCleanly) {
    TempDir data;
    auto first = runGame("--data-dir " + data.path(),
                         "set egg float 0.1\nset price string 1.5K\nset lvl int 3\nquit\nfly\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;  // quit ends the script before the bad line
    auto second = runGame("--data-dir " + data.path(), "dump\n");
    ASSERT_EQ(second.dumps.size(), 1u);
    auto& prefs = second.dumps[0]["prefs"];
    // The number is narrowed to float before the comparison, because 0.1f and the double 0.1 are
    // different values.
    EXPECT_EQ(prefs["egg"].get<float>(), 0.1f);
    EXPECT_EQ(prefs["price"], "1.5K");
    EXPECT_EQ(prefs["lvl"], 3);
}

TEST(Headless, FloatsArePrintedSoTheyReadBackExactly) {
    // The values strain different limits: a third has no finite decimal form, 62802488 needs eight
    // digits, 3.4e38 is close to the largest float, and 16777217 is one above 2 to the 24th and
    // already becomes 16777216 in the literal.
    for (float f : {0.1f, 1.0f / 3.0f, 62802488.0f, 1e-7f, 3.4e38f, -0.5f, 16777217.0f}) {
        std::string t = core::floatText(f);
        EXPECT_EQ(std::strtof(t.c_str(), nullptr), f) << t;
    }
    // Reading back exactly is not enough: nine digits would give 0.100000001, which also reads
    // back. The short form is wanted.
    EXPECT_EQ(core::floatText(0.1f), "0.1");
}

// The README's command table is what --help prints, row for row.
TEST(Headless, TheReadmeListsTheCommandsHelpPrints) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    Rows help;
    std::istringstream h(script::scriptHelp());
    std::string head, effect;
    std::getline(h, head);  // the title
    // The help gives two lines to a command, its form and then its effect, both indented; the
    // indent is cut off before comparing.
    while (std::getline(h, head) && std::getline(h, effect))
        help.emplace_back(head.substr(head.find_first_not_of(' ')),
                          effect.substr(effect.find_first_not_of(' ')));

    std::ifstream readme(std::string(EGGFARM_SOURCE_ASSETS) + "/../README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    Rows table;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| command | effect |") inTable = true;
        // The rfind from position 0 tests for a prefix. Header and rule lines are skipped, and the
        // first blank line after the header ends the table.
        if (!inTable || line.rfind("| `", 0) != 0) {
            if (inTable && line.empty()) break;
            continue;
        }
        // A bar inside a Markdown table cell is written with a backslash before it, while the help
        // prints it bare, so the escape is undone before the row is split.
        for (size_t at; (at = line.find("\\|")) != std::string::npos;) line.replace(at, 2, "|");
        size_t close = line.find("` | ");
        ASSERT_NE(close, std::string::npos) << line;
        // The command starts at 3, and the effect runs from close + 4 to the closing space and
        // bar. In a 17-character row with the command quit and the effect ends, close is 7: the
        // command takes 4 characters, and the effect starts at 11 and takes 17 - 7 - 6 = 4.
        table.emplace_back(line.substr(3, close - 3),
                           line.substr(close + 4, line.size() - close - 6));
    }
    // Two empty lists would be equal, so a help text that parsed to nothing has to fail here.
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(table, help);
}

}  // namespace

namespace {

// --screen lays the game out on that shape: the dump's rectangles show the bars at the edges,
// a tap lands where its pixel is, the back key closes the panel on top, and the effects are
// listed.
TEST(Headless, TheScreenShapeTapsBackAndSoundsShowInTheDump) {
    testing_support::TempDir data;
    // The tutorial is closed first so that the tap at half the width reaches the field. The
    // languages open after the settings and so lie on top; each back closes one panel, with a dump
    // after each.
    auto r = testing_support::runGame(
        "--screen 444x960 --time-server 127.0.0.1:9 --data-dir " + data.path(),
        "wait 2\ncall AutoEgg.tutkapat\ntap 222 500\ncall AutoEgg.settingsPanelAc\n"
        "call AutoEgg.dilpanelac\nback\ndump\nback\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    auto& d = r.dumps[0];
    auto rect = [&d](const char* name) { return d["objects"][name]["rect"]; };
    EXPECT_EQ(rect("topBar")[0], 0);
    EXPECT_EQ(rect("topBar")[1], 0);
    EXPECT_EQ(rect("topBar")[2], 444);
    // A rectangle is x, y, width and height, so the lower edge is y plus height. Scaling may leave
    // a fraction, hence the tolerance.
    double bottom = rect("bottomBar")[1].get<double>() + rect("bottomBar")[3].get<double>();
    EXPECT_NEAR(bottom, 960, 0.1);
    EXPECT_TRUE(rect("rink").is_array()) << "world objects have their rectangle too";
    EXPECT_EQ(d["prefs"]["egg"], 1) << "the tap on the field earned its egg";
    EXPECT_EQ(d["sounds"], nlohmann::json::array({"tap"}));
    EXPECT_FALSE(d["objects"]["dilpanel"]["visible"]) << "back closed the languages";
    EXPECT_TRUE(d["objects"]["settingsPanel"]["visible"]);
    EXPECT_FALSE(r.dumps[1]["objects"]["settingsPanel"]["visible"]);
}

}  // namespace
