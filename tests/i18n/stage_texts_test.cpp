// The stages' text files: a broken one is refused with every problem named by file, row and
// field, the game does not start on it, and a language is one more column of the files.
#include "i18n/stage_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../frontend/run_binary.h"
#include "../presentation/scene_harness.h"
#include "i18n/localiser.h"
#include "i18n/texts.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Reads the file from disk on each call, so a test may break its copy without touching another's.
// A file that cannot be opened makes the parse throw, which fails the test.
json shipped(const std::string& stage) {
    std::ifstream in(std::string(EGGFARM_SOURCE_ASSETS) + "/texts/" + stage + ".json");
    return json::parse(in);
}

// Sends the document through text, as the game reads it. The name given here becomes the prefix of
// the messages, and the list holds the only object names a label may use, which is why "pureeggs"
// is refused below.
std::vector<std::string> errorsOf(const json& doc) {
    return i18n::parseStageTexts("farm.json", doc.dump(), {"chicken", "acikchick"}).errors;
}

// Each case breaks one thing; the message must say where.
TEST(StageTexts, EveryProblemIsNamedByFileRowAndField) {
    struct Case {
        const char* what;
        // Changes the document in place, so the same break can go to a fresh copy and to the one
        // that collects them all.
        void (*breakIt)(json&);
        const char* expected;
    };
    const Case cases[] = {
        {"a language missing", [](json& d) { d["labels"][0].erase("tr"); },
         "farm.json: labels[0], tr: missing"},
        {"a value nobody has", [](json& d) { d["labels"][1]["en"] = "+{chickMiktarr}"; },
         "farm.json: labels[1], en: no value 'chickMiktarr' to fill in"},
        {"an odd rule", [](json& d) { d["labels"][0]["others"] = "de"; },
         "farm.json: labels[0], others: must be nothing or one of the file's languages"},
        {"a label of another scene", [](json& d) { d["labels"][0]["label"] = "pureeggs"; },
         "farm.json: labels[0], label: no object 'pureeggs' in this stage's scene"},
        {"a misspelt setting", [](json& d) { d["labels"][0]["fontsize"] = 3; },
         "farm.json: labels[0], fontsize: not a known setting here"},
        {"a value of no text key", [](json& d) { d["values"]["hayMiktar"] = "lvl"; },
         "farm.json, values: 'hayMiktar' must name a saved text key"},
    };
    // The labels are cut down to two known rows, so the messages can count on labels[0] and
    // labels[1] whatever the shipped file holds further on.
    json base = shipped("farm");
    // Two labels the scene of the check has, the second drawing on a value.
    base["labels"] = json::array({base["labels"][0],
                                  {{"label", "acikchick"},
                                   {"when", "frame"},
                                   {"en", "+{chickMiktar} x{multiplier}"},
                                   {"tr", "+{chickMiktar} x{multiplier}"},
                                   {"others", "nothing"}}});
    // The starting document must have no errors of its own, or each case would count them beside
    // the one it causes.
    ASSERT_TRUE(errorsOf(base).empty()) << errorsOf(base).front();
    // Collects the breaks of all the cases. They touch different fields, so none hides another and
    // the six messages can be counted at the end.
    json all = base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = base;
        c.breakIt(doc);
        c.breakIt(all);
        auto errors = errorsOf(doc);
        // Must be an ASSERT, since the next line indexes the list. A count above one would mean
        // that a single mistake is reported twice or sets off a second message.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(errors[0], c.expected);
    }
    EXPECT_EQ(errorsOf(all).size(), std::size(cases)) << "reported together, not the first alone";
}

// The scene's no-network text is the one the connection watch writes in the same label.
TEST(StageTexts, TheNoNetworkLabelSaysWhatTheConnectionWatchSays) {
    // Both stages carry their own copy of this text, so each file is checked against the shared
    // constants.
    for (const char* stage : {"farm", "moon"}) {
        SCOPED_TRACE(stage);
        auto load = i18n::parseStageTexts(std::string(stage) + ".json", shipped(stage).dump());
        ASSERT_TRUE(load.texts) << load.errors.front();
        int rows = 0;
        for (const i18n::LabelText& l : load.texts->labels) {
            if (l.label != "noWifiText") continue;
            ++rows;
            // The texts stand in the order of the file's languages, so index 0 is English and
            // index 1 Turkish, the same numbers "dil" saves.
            EXPECT_EQ(l.text, (std::vector<std::string>{std::string(i18n::texts::noWifi.en),
                                                        std::string(i18n::texts::noWifi.tr)}));
            EXPECT_EQ(l.fontSize,
                      (std::vector<int>{i18n::texts::noWifi.fontEn, i18n::texts::noWifi.fontTr}));
        }
        // Without this count a file lacking the row would pass, because the loop would have
        // compared nothing.
        EXPECT_EQ(rows, 1);
    }
}

TEST(StageTexts, TheGameRefusesToStartOnABrokenFileAndSaysWhere) {
    // The game gets an asset folder of its own: three folders are links to the real ones, while
    // "texts" is a real folder, so the broken moon.json never reaches the sources.
    testing_support::TempDir assets, data;
    for (const char* dir : {"art", "balance", "scenes"})
        fs::create_directory_symlink(fs::path(EGGFARM_SOURCE_ASSETS) / dir,
                                     fs::path(assets.path()) / dir);
    fs::create_directory(fs::path(assets.path()) / "texts");
    json moon = shipped("moon");
    moon["labels"][2].erase("en");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game is started.
    std::ofstream(assets.path() + "/texts/moon.json") << moon.dump();
    fs::copy_file(std::string(EGGFARM_SOURCE_ASSETS) + "/texts/farm.json",
                  assets.path() + "/texts/farm.json");
    // Must be set before the run and removed after it, or later tests in this process would start
    // the game on a temporary folder that is gone.
    setenv("EGGFARM_ASSETS", assets.path().c_str(), 1);
    auto run = testing_support::runGame("--data-dir " + data.path(), "dump\n");
    unsetenv("EGGFARM_ASSETS");
    // Three things make up a refusal: a failing exit code, the message on the error stream, and no
    // dump although the script asked for one.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("moon.json: labels[2], en: missing"), std::string::npos) << run.err;
    EXPECT_TRUE(run.dumps.empty());
}

// A translator adds a language as a column of every row and its code to "languages": "dil" 2
// then shows it, with no change to the code.
TEST(StageTexts, ALanguageIsOneMoreColumn) {
    json doc = shipped("farm");
    // Appended last, so "de" takes index 2 and the saved numbers of the two languages before it
    // stay as they are.
    doc["languages"].push_back("de");
    // Fills the new column of one line from its English text, for example "de:Better than tap".
    // Font size and variant text get a column only where the line has them.
    auto addColumn = [](json& line) {
        line["de"] = "de:" + line["en"].get<std::string>();
        if (line.contains("fontSize")) line["fontSize"]["de"] = 22;
        if (line.contains("variantText"))
            line["variantText"]["de"] = "de:" + line["variantText"]["en"].get<std::string>();
    };
    for (const char* line : {"greeting", "secondsUnit", "perSecond", "atTheTop"})
        addColumn(doc[line]);
    for (json& row : doc["tutorial"]) addColumn(row);
    for (json& row : doc["labels"]) addColumn(row);
    auto load = i18n::parseStageTexts("farm.json", doc.dump());
    ASSERT_TRUE(load.texts) << load.errors.front();
    // Declared ahead of the harness, whose factory holds it by reference, so it outlives the
    // scene.
    const i18n::StageTexts texts = std::move(*load.texts);

    // The scene is made from the names the localiser says it writes to, so a label added to the
    // file needs no change here.
    json scene = json::array(
        {scenetest::object("localiser", "panel", {{"components", {{{"type", "dilayarları"}}}}})});
    for (const auto& name : i18n::Localiser::objectNames(texts))
        scene.push_back(scenetest::object(name, "label"));
    scenetest::Harness h(
        scene, [&](const std::string& type, const json&) -> std::unique_ptr<engine::Component> {
            if (type != "dilayarları") return nullptr;
            return std::make_unique<i18n::Localiser>(h.services, texts);
        });
    // Fills the amount in the "acikchick" text, which becomes "+5"; with no rebirth saved the
    // multiplier shows as x1.
    h.store.setString("chickmiktar", "5");
    ASSERT_TRUE(h.start());
    // Nothing has saved "dil" yet, so the first column is shown, which proves that the added one
    // does not disturb it.
    EXPECT_EQ(h.at("chicken").text, "Better than tap");
    // The language panel's button for it calls the localiser's choose with the column.
    ASSERT_TRUE(h.eng->scene()->invoke("dilayarları.choose", 2));
    // One frame lets the texts that are built anew in each frame take up the language too.
    h.frames(1);
    EXPECT_EQ(h.store.getInt("dil"), 2);
    EXPECT_EQ(h.at("chicken").text, "de:Better than tap");
    EXPECT_EQ(h.at("noWifiText").fontSize, 22);
    // Compares the start of the text only: rfind with position 0 gives 0 when the text begins with
    // these words.
    EXPECT_EQ(h.at("acikchick").text.rfind("de:(Incoming eggs increases +5 x1)", 0), 0u);
}

}  // namespace
