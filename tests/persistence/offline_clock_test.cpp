// The time away is paid by the network clock even when the device clock was moved on: the
// payment at the farm start waits for the server's reading.
#include <gtest/gtest.h>

#include "../frontend/run_binary.h"
#include "../platform/net_fake_daytime_server.h"

namespace {

using testing_support::runGame;
using testing_support::TempDir;

TEST(OfflineClock, AMovedDeviceClockIsPaidTheTimeTheServerSaysPassed) {
    // The player left at 10:00:00; the server says 10:00:10, the device clock says 11:00:00.
    nettest::FakeDaytimeServer server(nettest::Reply::Text,
                                      "\n61032 26-12-23 10:00:10 00 0 0  50.0 UTC(NIST) * \n",
                                      std::chrono::milliseconds(300));
    TempDir data;
    auto r = runGame("--data-dir " + data.path() + " --time-server 127.0.0.1:" +
                         std::to_string(server.port()) + " --utc 2026-12-23T11:00:00Z",
                     "set dateQuit string 2026-12-23T10:00:00.000Z\n"
                     "set lvl int 1\nset bekleme int 2\nset miktar float 5\nset reb int 1\n"
                     "wait 1\nsettle\nwait 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto& d = r.dumps.at(0);
    int away = -1;
    for (const auto& l : d["log"]) {
        std::string line = l;
        if (line.starts_with("quit for: ")) away = std::stoi(line.substr(10));
    }
    EXPECT_GE(away, 10);
    EXPECT_LT(away, 60) << "paid by the device clock";
    EXPECT_EQ(d["prefs"]["dateQuit"], "");
    EXPECT_EQ(server.connections(), 1);
}

}  // namespace
