// The headless driver across runs: the offline earnings between two runs on one data folder,
// and the cloud save between two data folders that share one cloud folder (two devices).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "../frontend/run_binary.h"
#include "../platform/webdav_server.h"
#include "persistence/time_cal.h"

namespace {

namespace fs = std::filesystem;
using persistence::UtcTime;
using testing_support::runGame;
using testing_support::TempDir;

// Nobody answers on port 9 of this machine: the network clock keeps the device's time.
const std::string kNoTimeServer = " --time-server 127.0.0.1:9";
const UtcTime kT0 = persistence::utcFromCivil(2026, 12, 23, 10, 0, 0);

// A missing file gives an empty script, not an error, so a wrong name shows up only in the checks
// that follow.
std::string scenario(const std::string& name) {
    std::ifstream in(std::string(EGGFARM_TEST_SCENARIOS) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses the quit time's text form. The leading space lets the argument be appended straight to
// others.
std::string utcArg(UtcTime t) {
    return " --utc " + persistence::quitTimeText(t);
}

// The real time at which a fresh farm scene starts (the frame in which "reb" is first written).
double farmStartTime() {
    // Measured once and kept for later calls. If no dump ever shows the key it stays at -1, which
    // the caller checks before using it.
    static double t = -1;
    if (t < 0) {
        TempDir d;
        std::string script;
        // One dump after each frame, so the first dump holding the key gives the start to the
        // exact frame.
        for (int i = 0; i < 120; ++i) script += "frames 1\ndump\n";
        for (auto& dump : runGame("--data-dir " + d.path() + kNoTimeServer, script).dumps)
            if (dump["prefs"].contains("reb")) {
                t = dump["time"];
                break;
            }
    }
    return t;
}

// Narrows to float before rounding to milliseconds. Beyond 16384 s neighbouring floats lie about 2
// ms apart, so the result can differ from rounding the double. Quit and start times both have to
// go through here for their difference to match the away time.
int64_t clockMs(double realtime) {
    return std::llround(static_cast<double>(static_cast<float>(realtime)) * 1000.0);
}

bool logHas(const nlohmann::json& dump, const std::string& line) {
    for (auto& l : dump["log"])
        if (l == line) return true;
    return false;
}

TEST(OfflineScenarios, TheSecondRunPaysTheTimeAwayByTheNetworkClock) {
    struct Case {
        // Pay is whole cycles times yield times reb, with the time away capped at 1800 s. An hour
        // away with a 7 s cycle counts as 1800 s, which holds 257 full cycles, and 257 * 15 * 2 is
        // 7710. The capped case has its own caption in a smaller size. Ten seconds away pays
        // nothing, even though a 10 s cycle would fit once.
        int away, cycle;
        float perCycle;
        int reb;
        float eggs;
        const char *label, *caption;
        int size;
        int goldCycle = 0;  // 0: the forage never bought, so no golden eggs and no row for them
    } cases[] = {
        {10, 10, 5, 1, 0, nullptr, nullptr, 0},
        {3600, 7, 15, 2, 7710, "7.71K", "You Earned, max 30mins counts", 12},
        {1800, 7, 15, 2, 7710, "7.71K", "You Earned", 15},
        {1800, 7, 15, 2, 7710, "7.71K", "You Earned", 15, 30},
        {-100, 1, 15, 1, 0, nullptr, nullptr, 0},  // a clock that went back
    };
    double start = farmStartTime();
    ASSERT_GT(start, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE("away " + std::to_string(c.away));
        TempDir data;
        std::string dir = " --data-dir " + data.path() + kNoTimeServer;
        auto first = runGame(dir + utcArg(kT0), scenario("offline_leave.txt"));
        ASSERT_EQ(first.exitCode, 0) << first.err;
        // The moment of quitting is the first run's UTC start plus the running time in its last
        // dump.
        int64_t quitMs = kT0.ms + clockMs(first.dumps.at(0)["time"]);
        // The launch is moved back by the time the farm scene needs to start, so that the scene,
        // not the process, begins exactly the away time after quitting. With a start at 2 s and
        // 3600 s away, the launch falls 3598 s after the quit.
        UtcTime back{quitMs + c.away * 1000 - clockMs(start)};
        // These lines come before the scenario's own, so the yields and cycles are in place before
        // any of its steps run.
        std::string sets = "set bekleme int " + std::to_string(c.cycle) + "\nset miktar float " +
                           std::to_string(c.perCycle) + "\nset reb int " + std::to_string(c.reb) +
                           "\nset goldbekleme int " + std::to_string(c.goldCycle) +
                           "\nset goldmiktar float 2\n";
        auto second = runGame(dir + utcArg(back), sets + scenario("offline_return.txt"));
        ASSERT_EQ(second.exitCode, 0) << second.err;
        ASSERT_EQ(second.dumps.size(), 2u);
        auto& d = second.dumps[0];
        EXPECT_EQ(d["prefs"]["dateQuit"], "");
        // A key that was never written counts as 0, so the cases without pay need no entry for it.
        EXPECT_EQ(d["prefs"].value("egg", 0.0), c.eggs);
        // The line is expected for each positive time away, even the ten seconds that pay nothing,
        // but not for a clock that went back.
        EXPECT_EQ(logHas(d, "quit for: " + std::to_string(c.away) + "  seconds"), c.away > 0);
        EXPECT_EQ(d["objects"]["welcomePanel"]["active"], c.label != nullptr);
        if (c.label) {
            // Only the rows paid show; a lone one stands between the two rows' places.
            auto& o = d["objects"];
            EXPECT_EQ(o["welcomeEggRow"]["active"], true);
            EXPECT_EQ(o["welcomeGoldRow"]["active"], c.goldCycle > 0);
            double eggRowY = o["welcomeEggRow"]["rect"][1], panelY = o["welcomePanel"]["rect"][1];
            // Measured from the panel, the egg row sits at 114 with the gold row present and at
            // 147 when alone.
            EXPECT_NEAR(eggRowY - panelY, c.goldCycle > 0 ? 114 : 147, 1);
            EXPECT_EQ(d["objects"]["EarnEggText"]["text"], c.label);
            EXPECT_EQ(d["objects"]["YouEarnedText"]["text"], c.caption);
            EXPECT_EQ(d["objects"]["YouEarnedText"]["font_size"], c.size);
        }
        EXPECT_EQ(second.dumps[1]["objects"]["welcomePanel"]["active"], false);
    }
}

TEST(OfflineScenarios, APauseOfflineKeepsTheStoredTimeAndTheGameRunning) {
    TempDir data;
    auto r =
        runGame("--data-dir " + data.path() + kNoTimeServer, scenario("offline_pause_offline.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto& d = r.dumps.at(0);
    // The stored time is an hour before the start time the other scenarios use, and a pause
    // without a network must not replace it.
    EXPECT_EQ(d["prefs"]["dateQuit"], "2026-12-23T09:00:00.000Z");
    // Game time equal to real time shows that the pause did not stop the game.
    EXPECT_NEAR(d["game_time"].get<double>(), d["time"].get<double>(), 1e-6);
}

TEST(CloudScenarios, AFreshInstallSavesNothingAndSubmitsOne) {
    TempDir data;
    auto r =
        runGame("--data-dir " + data.path() + kNoTimeServer, scenario("cloud_fresh_install.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto& d = r.dumps.at(0);
    EXPECT_EQ(d["objects"]["CloudSaveButtonDeactive"]["active"], true);
    EXPECT_EQ(d["cloud"]["variables"]["timeWorld"], "0");
    EXPECT_EQ(d["cloud"]["leaderboard"], 1);
    EXPECT_EQ(d["cloud"]["initialised"], true);
    // This is the line the two-device test below expects after a save, so its absence shows that
    // none was made.
    EXPECT_FALSE(logHas(d, "Kaydedildi"));
    EXPECT_EQ(d["objects"]["cloudloadButton"]["interactable"], false);
}

// On a shared folder and on a WebDAV server (Apache with mod_dav), as the settings name it.
TEST(CloudScenarios, TwoDevicesSharingACloudRecoverTheNewestSave) {
    for (bool dav : {false, true}) {
        SCOPED_TRACE(dav ? "webdav" : "folder");
        TempDir a, b, cloud;
        // Started only for the second round and destroyed with it, so it runs until both devices
        // are done.
        std::optional<testing_support::WebDavServer> server;
        std::string shared = " --cloud-dir " + cloud.path() + kNoTimeServer;
        std::string document = cloud.path() + "/eggfarm-cloud.json";
        if (dav) {
            server.emplace();
            std::string config = cloud.path() + "/settings.json";
            // The temporary stream closes at the end of the statement, so the settings are
            // complete before a run reads them.
            std::ofstream(config) << nlohmann::json{
                {"cloud_url", server->url()},
                {"cloud_user", server->kUser},
                {"cloud_password_file", server->passwordFile()},
                {"cloud_ca_file",
                 server->caFile()}}.dump();
            shared = " --config " + config + kNoTimeServer;
            document = server->folder() + "/eggfarm-cloud.json";
        }
        auto first = runGame("--data-dir " + a.path() + shared + utcArg(kT0),
                             scenario("cloud_device_a.txt"));
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_TRUE(logHas(first.dumps.at(0), "Kaydedildi"));
        EXPECT_TRUE(fs::exists(document));

        // The second device starts one hour after the first, in an empty data folder, so the first
        // one's values can reach it only through the cloud.
        auto second = runGame("--data-dir " + b.path() + shared + utcArg({kT0.ms + 3'600'000}),
                              scenario("cloud_device_b.txt"));
        ASSERT_EQ(second.exitCode, 0) << second.err;
        ASSERT_EQ(second.dumps.size(), 3u);
        // The three dumps follow the recovery: the cloud's values have arrived but are not
        // applied, then they are applied, then they have survived a restart.
        auto& loaded = second.dumps[0];
        EXPECT_EQ(loaded["cloud"]["variables"]["egg"], 1234);
        EXPECT_EQ(loaded["prefs"]["egg"], 3);  // the live state wins until the player recovers
        EXPECT_EQ(loaded["objects"]["cloudloadButton"]["interactable"], true);
        auto& recovered = second.dumps[1];
        EXPECT_EQ(recovered["prefs"]["egg"], 1234);
        EXPECT_EQ(recovered["prefs"]["lvl"], 7);
        EXPECT_EQ(recovered["prefs"]["chickmiktar"], "45");
        EXPECT_EQ(second.dumps[2]["prefs"]["egg"], 1234);  // restarted through the loading scene
        // The settings name only a file that holds the password, and neither run may print its
        // content.
        if (dav) {
            for (const auto& run : {first.out + first.err, second.out + second.err})
                EXPECT_EQ(run.find(testing_support::WebDavServer::kPassword), std::string::npos);
        }
    }
}

TEST(CloudScenarios, ACorruptCloudDocumentChangesNothingLocal) {
    TempDir data, cloud;
    // Well-formed except for 1e999, which is too large for a double, so the document has to be
    // refused for its value and not for its layout.
    const std::string corrupt =
        "{\"format\":\"eggfarm-cloud\",\"version\":1,\"variables\":{\"egg\":"
        "{\"type\":\"float\",\"value\":1e999,\"set\":1}}}";
    std::ofstream(cloud.path() + "/eggfarm-cloud.json") << corrupt;
    auto r = runGame("--data-dir " + data.path() + " --cloud-dir " + cloud.path() + kNoTimeServer,
                     scenario("cloud_corrupt_document.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto& d = r.dumps.at(0);
    // The local 5 must stand both in the store and among the cloud variables, so nothing was taken
    // over from the refused document.
    EXPECT_EQ(d["prefs"]["egg"], 5);
    EXPECT_EQ(d["cloud"]["variables"]["egg"], 5);
    bool refused = false;
    for (auto& l : d["log"])
        refused = refused || l.get<std::string>().find("is refused") != std::string::npos;
    EXPECT_TRUE(refused);
    // The refused document is kept under a numbered name, byte for byte, so its content is not
    // lost.
    std::ifstream kept(cloud.path() + "/eggfarm-cloud.json.rejected-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), corrupt);
}

}  // namespace
