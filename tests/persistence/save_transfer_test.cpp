// A save carried by hand: every value comes back exactly, and a text that is not ours, damaged
// or newer is refused without touching the store.
#include "persistence/save_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../farm/farm_fixture.h"
#include "../frontend/run_binary.h"
#include "game/value_limits.h"

namespace {

using persistence::ImportError;

// A save text with a right checksum around any payload.
std::string saveText(const std::string& payload) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", persistence::crc32(payload));
    return std::string("EGGFARM-SAVE:1:") + crc + ":" + persistence::base64Encode(payload);
}

const persistence::ValueLimits& shippedLimits() {
    static const auto limits = game::valueLimits(game::shippedBalances(EGGFARM_SOURCE_ASSETS));
    return limits;
}

// The farm on a data folder of its own, the tutorial closed and the settings open.
farm::AutoEgg& openSettings(farmtest::FarmFixture& f, const std::string& dataDir) {
    f.settings.dataDir = dataDir;
    farm::AutoEgg& farm = f.enter();
    f.press("tutkapat");
    f.press("settingsPanelAc");
    f.frames(1);
    return farm;
}

// reb -1000, dil 7 and a NaN egg count, as a hand-made text can hold them.
const std::string kImpossible = R"({"i":{"reb":-1000,"dil":7},"f":{"egg":2143289344}})";

TEST(SaveTransfer, Base64AndCrcAgreeWithTheirStandards) {
    const std::pair<const char*, const char*> known[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (auto [plain, coded] : known) {
        EXPECT_EQ(persistence::base64Encode(plain), coded);
        EXPECT_EQ(persistence::base64Decode(coded), std::optional<std::string>(plain));
    }
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=Zm9"})
        EXPECT_FALSE(persistence::base64Decode(bad)) << bad;
    EXPECT_EQ(persistence::crc32("123456789"), 0xCBF43926u);
}

TEST(SaveTransfer, EveryValueComesBackExactly) {
    platform::MemoryPrefStore from;
    from.setFloat("egg", 16777217.0f);
    from.setFloat("goldegg", std::nextafter(0.1f, 1.0f));
    from.setFloat("odd", std::bit_cast<float>(0x7fc00001u));  // a NaN keeps its bits
    from.setInt("unlisted", -7);  // a key the game does not list is not judged
    from.setInt("lvl", INT32_MAX);
    from.setString("dateQuit", "2026-12-23T10:00:00.000Z");
    from.setString("name", "Takım Elbiseli Tavuk \"quoted\"\n");
    std::string text = persistence::exportSave(from);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line, to paste anywhere";

    auto save = persistence::readSave("  \n" + text + "\r\n", {});
    ASSERT_TRUE(save.ok());
    platform::MemoryPrefStore to;
    to.setInt("stale", 1);
    persistence::replaceStore(to, save);
    EXPECT_FALSE(to.contains("stale")) << "the import replaces the game, it does not merge";
    EXPECT_EQ(to.size(), from.size());
    from.forEach([&to](const std::string& k, const platform::PrefValue& v) {
        if (auto* f = std::get_if<float>(&v))
            EXPECT_EQ(std::bit_cast<uint32_t>(to.getFloat(k)), std::bit_cast<uint32_t>(*f)) << k;
        else if (auto* i = std::get_if<int32_t>(&v))
            EXPECT_EQ(to.getInt(k), *i) << k;
        else
            EXPECT_EQ(to.getString(k), std::get<std::string>(v)) << k;
    });
}

TEST(SaveTransfer, RefusedTextsChangeNothing) {
    platform::MemoryPrefStore from;
    from.setFloat("egg", 5);
    std::string good = persistence::exportSave(from);
    std::string flipped = good;
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    // A save whose checksum is right but whose known key has the wrong type.
    std::string wrongType = saveText(R"({"s":{"egg":"lots"}})");
    const std::pair<std::string, ImportError> cases[] = {
        {"", ImportError::NotOurs},
        {"hello there", ImportError::NotOurs},
        {"{\"egg\": 5}", ImportError::NotOurs},
        {"EGGFARM-SAVE:2" + good.substr(14), ImportError::Newer},
        {"EGGFARM-SAVE:x" + good.substr(14), ImportError::Damaged},
        {flipped, ImportError::Damaged},
        {good.substr(0, good.size() - 4), ImportError::Damaged},
        {good.substr(0, 20), ImportError::Damaged},
        {wrongType, ImportError::Damaged},
    };
    for (const auto& [text, want] : cases) {
        auto save = persistence::readSave(text, shippedLimits());
        ASSERT_FALSE(save.ok()) << text;
        EXPECT_EQ(*save.error, want) << text;
        platform::MemoryPrefStore to;
        to.setFloat("egg", 99);
        persistence::replaceStore(to, save);
        EXPECT_EQ(to.getFloat("egg"), 99) << text;
    }
}

// The rules that repair a save at start judge an imported one: a value no play can produce
// refuses the whole text, naming the key, so the running game stays as it is.
TEST(SaveTransfer, ASaveHoldingAValueNoPlayCanProduceIsRefused) {
    const std::pair<std::string, const char*> cases[] = {
        {R"({"i":{"reb":2,"dil":1,"lvl":3,"bekleme":4},"f":{"egg":1120403456}})", nullptr},
        {R"({"f":{"egg":2143289344}})", "'egg'"},  // NaN
        {R"({"f":{"egg":4286578688}})", "'egg'"},  // minus infinity
        {R"({"i":{"reb":-1000}})", "'reb'"},
        {R"({"i":{"dil":7}})", "'dil'"},
        {R"({"i":{"taplvl":21}})", "'taplvl'"},           // above the top
        {R"({"i":{"lvl":2,"bekleme":0}})", "'bekleme'"},  // bought, yet no cycle
    };
    for (const auto& [payload, key] : cases) {
        auto save = persistence::readSave(saveText(payload), shippedLimits());
        if (!key) {
            EXPECT_TRUE(save.ok()) << payload << ": " << save.detail;
            continue;
        }
        ASSERT_FALSE(save.ok()) << payload;
        EXPECT_EQ(*save.error, ImportError::Impossible) << payload;
        EXPECT_NE(save.detail.find(key), std::string::npos) << save.detail;
        EXPECT_TRUE(save.values.empty());
    }
}

// A save exported from one data folder and imported into another gives the same game there.
TEST(SaveTransfer, ExportOnOneFolderImportIntoAnotherGivesTheSameGame) {
    using testing_support::runGame;
    using testing_support::TempDir;
    TempDir a, b, files;
    const std::string quiet = " --time-server 127.0.0.1:9 --utc 2026-12-23T10:00:00Z";
    auto played = runGame("--data-dir " + a.path() + quiet,
                          "set egg float 5000\nwait 2\ncall AutoEgg.tutkapat\ncall "
                          "AutoEgg.tavukupgrade\ncall AutoEgg.hay\nquit\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::string bin = EGGFARM_BINARY, file = files.path() + "/save.txt";
    ASSERT_EQ(
        std::system((bin + " --export " + file + " --data-dir " + a.path() + quiet + " >/dev/null")
                        .c_str()),
        0);
    ASSERT_EQ(
        std::system((bin + " --import " + file + " --data-dir " + b.path() + quiet + " >/dev/null")
                        .c_str()),
        0);
    auto dumpOf = [&quiet](const std::string& dir) {
        return runGame("--data-dir " + dir + quiet, "dump\n").dumps.at(0)["prefs"];
    };
    auto left = dumpOf(a.path()), right = dumpOf(b.path());
    EXPECT_EQ(left, right);
    EXPECT_EQ(right["lvl"], 1);
    EXPECT_EQ(right["haylvl"], 1);
    // A refused file leaves the folder as it was.
    for (const std::string& bad : {std::string("not a save"), saveText(kImpossible)}) {
        std::ofstream(file) << bad;
        EXPECT_NE(std::system((bin + " --import " + file + " --data-dir " + b.path() + quiet +
                               " 2>/dev/null")
                                  .c_str()),
                  0)
            << bad;
        EXPECT_EQ(dumpOf(b.path()), right) << bad;
    }
}

}  // namespace

namespace {

// In the settings: export to the clipboard and a file, import asks first, then replaces the
// game once the farm has gone; a text that is not a save says so and changes nothing.
TEST(SaveTransfer, TheSettingsExportAndImportWithAConfirmation) {
    testing_support::TempDir dirA, dirB;
    farmtest::FarmFixture a;
    openSettings(a, dirA.path()).egg = 500;
    a.press("tavukupgrade");
    ASSERT_TRUE(a.eng->scene()->click("exportButton"));
    std::string text = a.device.clipboard();
    ASSERT_EQ(text.rfind("EGGFARM-SAVE:1:", 0), 0u);
    std::ifstream file(dirA.path() + "/eggfarm-save.txt");
    std::string written{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(written, text + "\n");
    EXPECT_TRUE(a.shown("transferNotice"));

    farmtest::FarmFixture b;
    openSettings(b, dirB.path());
    b.device.setClipboard("hello");
    ASSERT_TRUE(b.eng->scene()->click("importButton"));
    EXPECT_FALSE(b.shown("importConfirm"));
    EXPECT_EQ(b.text("transferNoticeText"), "That is not an Egg Farm save; nothing changed");

    b.device.setClipboard(text);
    ASSERT_TRUE(b.eng->scene()->click("importButton"));
    ASSERT_TRUE(b.shown("importConfirm"));
    EXPECT_TRUE(b.eng->scene()->closeTopPanel()) << "the back key keeps the game";
    EXPECT_EQ(b.store.getInt("lvl"), 0);

    ASSERT_TRUE(b.eng->scene()->click("importButton"));
    ASSERT_TRUE(b.eng->scene()->click("importYesButton"));
    b.frames(1);
    EXPECT_EQ(b.eng->sceneIndex(), 0) << "the game starts over from the loading scene";
    std::map<std::string, platform::PrefValue> left, right;
    a.store.forEach([&left](const std::string& k, const platform::PrefValue& v) { left[k] = v; });
    b.store.forEach([&right](const std::string& k, const platform::PrefValue& v) { right[k] = v; });
    EXPECT_EQ(left, right);
    b.seconds(3);
    EXPECT_EQ(b.eng->sceneIndex(), 1);
    EXPECT_EQ(b.farm().tavuklvl, 1);
}

// The settings' import refuses a text with an impossible value before asking, with the game's
// own notice, and the running game keeps every value.
TEST(SaveTransfer, TheSettingsImportRefusesAValueNoPlayCanProduce) {
    testing_support::TempDir dir;
    farmtest::FarmFixture f;
    openSettings(f, dir.path()).egg = 500;
    f.device.setClipboard(saveText(kImpossible));
    ASSERT_TRUE(f.eng->scene()->click("importButton"));
    EXPECT_FALSE(f.shown("importConfirm"));
    EXPECT_EQ(f.text("transferNoticeText"), "The save is damaged; nothing changed");
    f.frames(1);
    EXPECT_EQ(f.eng->sceneIndex(), 1);
    EXPECT_EQ(f.farm().egg, 500);
    EXPECT_EQ(f.store.getInt("dil"), 0);
    bool named = false;
    for (const auto& l : f.device.allLog()) named = named || l.find("'reb'") != std::string::npos;
    EXPECT_TRUE(named);
}

// The import button reads the file beside the save only when it is a regular file within the
// cap, and the clipboard only within the same cap: nothing it reads can hold up the frame.
TEST(SaveTransfer, TheSettingsImportRefusesAFileOrClipboardItCannotReadAtOnce) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    farmtest::FarmFixture f;
    openSettings(f, dir.path());
    const std::string file = dir.path() + "/eggfarm-save.txt";
    auto logged = [&f](const std::string& part) {
        for (const auto& l : f.device.allLog())
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    const struct {
        const char* what;
        std::function<void()> plant;
        std::string clipboard, said;
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "", file + " is not"},
        {"device", [&] { fs::create_symlink("/dev/zero", file); }, "", file + " is not"},
        {"huge",
         [&] {
             std::ofstream{file};
             fs::resize_file(file, std::uintmax_t{1} << 30);
         },
         "", file + " is 1073741824 bytes"},
        {"huge clipboard", [] {}, std::string(persistence::kMaxSaveTextBytes + 1, 'A'),
         "longer than a save can be"},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        c.plant();
        f.device.setClipboard(c.clipboard);
        ASSERT_TRUE(f.eng->scene()->click("importButton"));
        EXPECT_FALSE(f.shown("importConfirm")) << c.what;
        EXPECT_EQ(f.text("transferNoticeText"), "That is not an Egg Farm save; nothing changed")
            << c.what;
        EXPECT_TRUE(logged(c.said)) << c.what;
    }
}

}  // namespace

// Captions that are hidden follow a language switch at once, and one written over while hidden
// reads right again in the frame it shows.
TEST(SaveTransfer, HiddenCaptionsFollowTheLanguageAndReadRightOnceShown) {
    struct Case {
        const char* label;
        std::function<void(farmtest::FarmFixture&)> show;
        const char *english, *turkish;
    } cases[] = {
        {"exportCaption", [](farmtest::FarmFixture& f) { f.press("settingsPanelAc"); }, "export",
         "disa aktar"},
        {"importYesCaption",
         [](farmtest::FarmFixture& f) {
             f.press("settingsPanelAc");
             f.obj("importConfirm").setActive(true);
         },
         "replace", "degistir"},
        {"freeEggTexts", [](farmtest::FarmFixture& f) { f.obj("freeEgg").setActive(true); }, "free",
         "bedava"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        farmtest::FarmFixture f;
        f.enter();
        f.press("tutkapat");
        f.frames(2);
        ASSERT_FALSE(f.shown(c.label));
        EXPECT_EQ(f.text(c.label), c.english);
        f.store.setInt("dil", 1);
        f.frames(1);
        EXPECT_EQ(f.text(c.label), c.turkish);
        f.obj(c.label).text = "stale";
        f.frames(2);
        c.show(f);
        f.frames(1);
        ASSERT_TRUE(f.shown(c.label));
        EXPECT_EQ(f.text(c.label), c.turkish);
    }
}
