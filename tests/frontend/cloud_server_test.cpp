// The game on a cloud server that misbehaves: what the player sees, and frames that never wait.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "../platform/http_stub.h"
#include "../platform/webdav_server.h"
#include "app/app.h"
#include "i18n/texts.h"
#include "platform/cloud_service.h"
#include "run_binary.h"

namespace {

using testing_support::TempDir;
using testing_support::WebDavServer;

// The stream is a temporary that is closed at the end of its statement, so the settings are fully
// on disk before the path is handed to a game that reads them.
std::string writeSettings(const TempDir& dir, const nlohmann::json& settings) {
    std::string path = dir.path() + "/settings.json";
    std::ofstream(path) << settings.dump();
    return path;
}

TEST(CloudServer, ARefusedPasswordIsShownInANoticeAndInTheCloudPanel) {
    WebDavServer server;
    TempDir data;
    // The file gets mode 0600 below because one that others may read ends the start, as the next
    // test shows. The server would then never get to refuse the password.
    std::ofstream(data.path() + "/wrong") << "not-the-password\n";
    ::chmod((data.path() + "/wrong").c_str(), 0600);
    std::string config = writeSettings(data, {{"cloud_url", server.url()},
                                              {"cloud_user", WebDavServer::kUser},
                                              {"cloud_password_file", data.path() + "/wrong"},
                                              {"cloud_ca_file", server.caFile()}});
    // The first dump comes once the server's answer is in, the second five seconds later, when the
    // notice has run out. The time server is a local port, so no real one is asked.
    auto r = testing_support::runGame(
        "--data-dir " + data.path() + " --config " + config + " --time-server 127.0.0.1:9",
        "wait 1\nsettle\nframes 2\ndump\nwait 5\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const std::string text(i18n::texts::cloudWrongPassword.en);
    auto& shown = r.dumps[0]["objects"];
    EXPECT_EQ(shown["cloudNotice"]["active"], true);
    EXPECT_EQ(shown["cloudNotice"]["text"], text);
    EXPECT_EQ(shown["cloudStatus"]["text"], text);
    auto& later = r.dumps[1]["objects"];
    EXPECT_EQ(later["cloudNotice"]["active"], false);  // the notice goes, the panel keeps it
    EXPECT_EQ(later["cloudStatus"]["text"], text);
    // The dumps are part of the output, so this covers the objects, the stored keys and the log in
    // one search.
    EXPECT_EQ(r.out.find("not-the-password"), std::string::npos);
}

TEST(CloudServer, APasswordFileOthersMayReadStopsTheStart) {
    TempDir data;
    std::ofstream(data.path() + "/pw") << "secret-on-show\n";
    ::chmod((data.path() + "/pw").c_str(), 0644);
    std::string config = writeSettings(data, {{"cloud_url", "https://cloud.example.com/dav/"},
                                              {"cloud_user", "me"},
                                              {"cloud_password_file", data.path() + "/pw"}});
    auto r = testing_support::runGame("--data-dir " + data.path() + " --config " + config, "");
    EXPECT_EQ(r.exitCode, 1);
    // The message has to name the setting and the cure, but must not quote what the file holds.
    EXPECT_NE(r.err.find("cloud_password_file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("chmod 600"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("secret-on-show"), std::string::npos);
}

// The server takes 1.5 s over every answer while the game plays with the auto-save on: the
// frames go on at their pace, and quitting waits a bounded time for the save under way.
TEST(CloudServer, ASlowServerNeverStallsAFrame) {
    testing_support::HttpStub stub({.delay = std::chrono::milliseconds(1500)});
    TempDir data;
    app::Options opt;
    opt.headless = true;
    opt.dataDir = data.path();
    opt.configFile = writeSettings(data, {{"cloud_url", stub.url()}});
    opt.timeServer = "127.0.0.1:9";
    opt.assetsDir = EGGFARM_SOURCE_ASSETS;
    app::App app(opt);
    ASSERT_TRUE(app.boot()) << app.error();
    using Clock = std::chrono::steady_clock;
    const double dt = 1.0 / 61;
    Clock::duration longest{};
    auto start = Clock::now();
    bool switchedOn = false;
    // The loop is bounded by real time, not by a number of frames, because the server's delay is
    // real as well.
    for (int frame = 0; Clock::now() - start < std::chrono::seconds(6); ++frame) {
        auto t0 = Clock::now();
        // The game's clock moves by a fixed step, so a slow frame shows in the measured time but
        // does not make the game skip ahead.
        app.clock += dt;
        app.frame(dt);
        // The AutoEgg handlers belong to the farm, scene 1, so the switch waits until the loading
        // scene is over. The flag keeps it to one call.
        if (!switchedOn && app.engine().sceneIndex() == 1) {
            app.engine().scene()->invoke("AutoEgg.CloudSaveActive");
            switchedOn = true;
        }
        // The time is taken before the sleep, so only the work of the frame counts.
        longest = std::max(longest, Clock::now() - t0);
        std::this_thread::sleep_until(t0 + std::chrono::duration<double>(dt));
    }
    auto quitStart = Clock::now();
    app.quit();
    double quitSeconds = std::chrono::duration<double>(Clock::now() - quitStart).count();
    double longestMs = std::chrono::duration<double, std::milli>(longest).count();
    std::printf(
        "slow server: longest frame %.1f ms over 6 s; the quit waited %.1f s; %d requests\n",
        longestMs, quitSeconds, stub.requests());
    EXPECT_TRUE(switchedOn);
    EXPECT_GE(stub.requests(), 3);  // the cloud was at work all along
    // A frame that waited for even one answer would take at least 1500 ms, so 500 tells waiting
    // from a busy machine with room on both sides.
    EXPECT_LT(longestMs, 500);
    // The extra second allows for the rest of the shutdown on top of the time given to the save.
    EXPECT_LT(quitSeconds, platform::CloudService::kFlushSeconds + 1);
}

}  // namespace
