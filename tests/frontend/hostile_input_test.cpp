// The real binary against input from outside that once ended or misled it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "run_binary.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runGame;
using testing_support::TempDir;

// It points the game at a local port so that no run depends on a real time server. The leading
// space lets it be appended to other arguments.
const std::string kNoTimeServer = " --time-server 127.0.0.1:9";

// The document is valid JSON, so parsing succeeds and the wrong type only shows when the format is
// read as text. It is placed in the cloud folder and in the local copy, so both ways of reading it
// are covered.
TEST(HostileInput, ACloudDocumentWhoseFormatIsNotTextEndsNothing) {
    TempDir data, cloud;
    const char* doc = R"({"format":1,"version":1})";
    std::ofstream(cloud.path() + "/eggfarm-cloud.json") << doc;
    std::ofstream(data.path() + "/cloud-local.json") << doc;
    // The script lets the start deal with the document first, then switches the cloud save on and
    // waits again, so saving meets it as well.
    auto r = runGame("--data-dir " + data.path() + " --cloud-dir " + cloud.path() + kNoTimeServer,
                     "wait 3\nsettle\ncall AutoEgg.CloudSaveActive\nwait 6\nsettle\ndump\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Surviving is not enough: the log must say that the document was refused, or it might have
    // been taken silently.
    bool refused = false;
    for (const auto& l : r.dumps.at(0)["log"])
        refused = refused || l.get<std::string>().find("is refused") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST(HostileInput, AnEmptyDataDirIsRefusedRatherThanMeaningTheDefault) {
    for (const char* flag : {"--data-dir", "--cloud-dir"}) {
        // The escaped quotes stand for an argument that is present but empty, which is not the
        // same as leaving the flag out.
        auto r = runGame(std::string(flag) + " \"\"" + kNoTimeServer, "quit\n");
        EXPECT_EQ(r.exitCode, 1) << flag;
        EXPECT_NE(r.err.find(std::string(flag) + " must name a folder"), std::string::npos)
            << r.err;
    }
}

// Numbers on the command line are read whole or refused: none wraps round into one that fits.
TEST(HostileInput, ANumberOutOfRangeOnTheCommandLineIsRefused) {
    // The large numbers would fit if they wrapped: 4294967836 is 2 to the 32nd plus 540,
    // 4294968256 is the same plus 960, and 18446744073709552156 is 2 to the 64th plus 540.
    // 5400x960 is well formed and is refused for its size alone.
    for (const char* screen : {"4294967836x960", "540x4294968256", "18446744073709552156x960",
                               "-540x960", "540x960x", "540x", "x960", "0x0", "5400x960"}) {
        auto r = runGame(std::string("--screen ") + screen + kNoTimeServer, "quit\n");
        EXPECT_EQ(r.exitCode, 2) << screen;
        EXPECT_NE(r.err.find("--screen must be WIDTHxHEIGHT"), std::string::npos) << r.err;
    }
    // 4294967309 would wrap to port 13 in 32 bits. The common time server argument is left out
    // here because the flag itself is under test.
    for (const char* server : {"127.0.0.1:4294967309", "127.0.0.1:13x", "127.0.0.1:-13"}) {
        auto r = runGame(std::string("--time-server ") + server, "quit\n");
        EXPECT_EQ(r.exitCode, 1) << server;
        EXPECT_NE(r.err.find("--time-server must be HOST:PORT"), std::string::npos) << r.err;
    }
}

// Every file the game reads from outside is refused, with a message naming it, when it is a FIFO,
// a device behind a symlink or a huge file: the start neither hangs nor grows without end.
TEST(HostileInput, AFileThatIsNotARegularOneOrIsHugeIsRefusedAtOnce) {
    enum class Plant { Fifo, DevZero, Huge };
    auto plant = [](const std::string& path, Plant p) {
        // The regular file has to go first, since neither a FIFO nor a symlink can be created on a
        // path that exists.
        fs::remove(path);
        if (p == Plant::Fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        if (p == Plant::DevZero) fs::create_symlink("/dev/zero", path);
        if (p == Plant::Huge) {
            std::ofstream{path};
            fs::resize_file(path, std::uintmax_t{1} << 30);  // sparse: no disk is used
        }
    };
    const std::string assets = EGGFARM_SOURCE_ASSETS;
    struct Where {
        // Each row names a file and the arguments that make the game read it. Rows with no
        // arguments are reached through the assets folder set below.
        const char* what;
        std::string file;  // under the case's folder
        std::string args;  // "DIR" stands for that folder
    } wheres[] = {
        {"settings", "settings.json", "--config DIR/settings.json"},
        {"balance", "balance/farm.json", "--balance DIR/balance"},
        {"scene", "assets/scenes/loading.json", ""},
        {"texts", "assets/texts/moon.json", ""},
        {"import", "save.txt", "--import DIR/save.txt"},
    };
    for (const auto& w : wheres)
        for (Plant p : {Plant::Fifo, Plant::DevZero, Plant::Huge}) {
            TempDir dir;
            const std::string d = dir.path();
            // Folders in which a file gets replaced are real copies. Were they symlinks, plant
            // would delete the file in the source tree; the two linked folders at the end are
            // never planted in.
            fs::copy(assets + "/balance", d + "/balance");
            fs::create_directories(d + "/assets");
            fs::copy(assets + "/scenes", d + "/assets/scenes");
            fs::copy(assets + "/texts", d + "/assets/texts");
            fs::create_directory_symlink(assets + "/balance", d + "/assets/balance");
            fs::create_directory_symlink(assets + "/art", d + "/assets/art");
            plant(d + "/" + w.file, p);
            std::string args = w.args;
            if (auto at = args.find("DIR"); at != std::string::npos) args.replace(at, 3, d);
            ::setenv("EGGFARM_ASSETS", (d + "/assets").c_str(), 1);
            // The game inherits EGGFARM_ASSETS from this process. It is set just around the run,
            // so later tests do not start on a folder that is gone.
            auto r = runGame(args + " --data-dir " + d + "/data" + kNoTimeServer, "quit\n");
            ::unsetenv("EGGFARM_ASSETS");
            const std::string label = std::string(w.what) + " plant " + std::to_string(int(p));
            EXPECT_EQ(r.exitCode, 1) << label << ": " << r.err;
            EXPECT_NE(r.err.find(d + "/" + w.file), std::string::npos) << label << ": " << r.err;
            // Each kind would do its own harm if simply read: a FIFO blocks until someone writes,
            // /dev/zero never ends, and the huge file fills memory. Its size of 1 shifted left by
            // 30 is the 1073741824 in the message.
            const char* why =
                p == Plant::Huge ? "is 1073741824 bytes, more than the" : "is not a regular file";
            EXPECT_NE(r.err.find(why), std::string::npos) << label << ": " << r.err;
        }
}

// It takes two runs because the check belongs to the start: the first run stores the bad values
// and still ends with 0, the second finds them and repairs them.
TEST(HostileInput, AnImpossibleSavedValueIsRepairedAtTheNextStartWithItsKeyNamed) {
    TempDir data;
    std::string dir = "--data-dir " + data.path() + kNoTimeServer;
    ASSERT_EQ(runGame(dir, "set egglvl int -1\nset dil int 7\nset egg int 5000\nquit\n").exitCode,
              0);
    // A tap on the farm: the eggs saved as an int must not read as none.
    auto r = runGame(dir, "wait 2\ncall AutoEgg.moneyUp\nframes 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto& d = r.dumps.at(0);
    EXPECT_EQ(d["prefs"]["egglvl"], 0);
    EXPECT_EQ(d["prefs"]["dil"], 0);
    // Were the int read as no eggs, the tap alone would leave a handful here. More than 5000 shows
    // that the old amount was kept and the tap added to it.
    EXPECT_GT(d["prefs"]["egg"].get<double>(), 5000);
    std::string log = d["log"].dump();
    // The log has to give the key together with the value it held, as the repair overwrites that
    // value in the store.
    EXPECT_NE(log.find("'egglvl' held -1"), std::string::npos) << log;
    EXPECT_NE(log.find("'dil' held 7"), std::string::npos) << log;
    EXPECT_NE(log.find("'egg' held the int 5000, but the key keeps a float"), std::string::npos)
        << log;
}

}  // namespace
