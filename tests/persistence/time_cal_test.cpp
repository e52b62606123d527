/*
 * Checks where the network clock takes its time from and how strictly time texts are read. The
 * clock tests run a query against a server on this machine, or a replacement source, and then look
 * at UtcNow and the device's log. They rest on one rule: the time is a start moment plus the
 * device's running counter, and a query can only replace the start moment. The remaining tests
 * call the parsers directly with tables of accepted and refused texts, covering daytime replies,
 * HTTP dates and the stored quit time.
 */
#include "persistence/time_cal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "../platform/net_fake_daytime_server.h"
#include "../platform/xinetd_daytime_server.h"
#include "engine/engine.h"

namespace {

using namespace std::chrono_literals;
using nettest::FakeDaytimeServer;
using nettest::Reply;
using persistence::TimeCal;
using persistence::utcFromCivil;
using persistence::UtcTime;

// Lies more than a year after the date in the good reply, so a result shows at once whether it
// came from the device or the server.
const UtcTime kDeviceStart = utcFromCivil(2026, 12, 23, 10, 0, 0);
// The newline, five digits and a space fill positions 0 to 6, which puts the date and time at
// positions 7 to 23.
const std::string kGoodReply = "\n60735 25-03-01 12:00:00 00 0 0  50.0 UTC(NIST) * \n";

struct Rig {
    platform::FakeDevice device;
    platform::Settings settings;
    // The settings are complete before a test builds its TimeCal from them. The short default
    // timeout keeps the failing queries quick.
    explicit Rig(int port, double timeout = 0.5) {
        device.setFixedUtc(kDeviceStart.ms / 1000.0);
        settings.timeServerHost = "127.0.0.1";
        settings.timeServerPort = port;
        settings.timeServerTimeoutSeconds = timeout;
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    bool logged(const std::string& line) const {
        const auto& log = device.allLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

// Runs one query to its end; returns how long it took.
std::chrono::duration<double> runQuery(TimeCal& clock) {
    auto start = std::chrono::steady_clock::now();
    clock.InitializeTime();
    // InitializeTime returns while the query still runs, so its end is polled. The 10 s limit
    // turns a query that never ends into a failed check instead of a hung test.
    while (clock.busy() && std::chrono::steady_clock::now() - start < 10s)
        std::this_thread::sleep_for(2ms);
    return std::chrono::steady_clock::now() - start;
}

TEST(TimeCal, AGoodReplySetsTheClockAndEveryBadOneLeavesItAlone) {
    // Each bad text is a small change to the good one. Without the newline the date starts one
    // position early, and the short reply lacks only its last digit. The endless case carries the
    // good text and must still be refused.
    struct Case {
        const char* what;
        Reply mode;
        std::string text;
        bool sets;
    } cases[] = {
        {"good", Reply::Text, kGoodReply, true},
        {"no blank line first", Reply::Text, "60735 25-03-01 12:00:00 00 0 0  50.0 UTC", false},
        {"short", Reply::Text, "\n60735 25-03-01 12:00:0", false},
        {"garbled month", Reply::Text, "\n60735 25-13-01 12:00:00 00 0 0  50.0 UTC(NIST) *", false},
        {"garbled layout", Reply::Text, "\n60735 25/03/01 12:00:00 00 0 0  50.0 UTC(NIST) *",
         false},
        {"endless", Reply::Endless, kGoodReply, false},
        {"silent", Reply::Silent, "", false},
    };
    for (const auto& c : cases) {
        FakeDaytimeServer server(c.mode, c.text);
        Rig rig(server.port());
        TimeCal clock(rig.device, rig.settings);
        rig.device.clock = 5;
        auto took = runQuery(clock);
        EXPECT_LT(took.count(), 1.5) << c.what;  // within the 0.5 s timeout and some slack
        // With the counter at 5, a good reply gives 12:00:05 on the server's date, and any other
        // leaves 10:00:05 on the device's.
        UtcTime start = c.sets ? utcFromCivil(2025, 3, 1, 12, 0, 0) : kDeviceStart;
        EXPECT_EQ(clock.UtcNow().ms, start.ms + 5000) << c.what;
        // The error line has to appear exactly when the reply was refused, so a good reply must
        // not log it.
        EXPECT_EQ(rig.logged("Saat Hatasi"), !c.sets) << c.what;
    }
}

TEST(TimeCal, NoServerLogsTheErrorAndKeepsTheDeviceTime) {
    int port;
    { port = FakeDaytimeServer(Reply::Silent).port(); }  // closed again: nobody listens
    Rig rig(port);
    TimeCal clock(rig.device, rig.settings);
    runQuery(clock);
    EXPECT_TRUE(rig.logged("Saat Hatasi"));
    EXPECT_EQ(clock.UtcNow(), kDeviceStart);
}

TEST(TimeCal, OfflineNoQueryIsMade) {
    FakeDaytimeServer server(Reply::Text, kGoodReply);
    Rig rig(server.port());
    rig.device.setReachable(false);
    TimeCal clock(rig.device, rig.settings);
    runQuery(clock);
    EXPECT_FALSE(clock.busy());
    // The server is up with a good reply, so no connections means the query was never tried, not
    // that it failed.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(rig.logged("Saat Hatasi"));
    EXPECT_EQ(clock.UtcNow(), kDeviceStart);
}

// A device whose UTC clock the player can move.
class MovableClockDevice : public platform::FakeDevice {
public:
    // Replaces the fixed UTC of the fake device, so a test can move the wall clock without
    // touching the running counter.
    double utc = 0;
    double utcNowSeconds() const override { return utc; }
};

TEST(TimeCal, TheClockIsTheStartTimePlusTheSecondsRunAndIgnoresTheDeviceClock) {
    FakeDaytimeServer server(Reply::Text, kGoodReply);
    MovableClockDevice device;
    platform::Settings settings;
    settings.timeServerHost = "127.0.0.1";
    settings.timeServerPort = server.port();
    device.utc = kDeviceStart.ms / 1000.0;
    device.clock = 2;
    TimeCal clock(device, settings);
    // The counter already stood at 2 when the clock was built, and those 2 s are added in full to
    // the device's UTC of that moment.
    EXPECT_EQ(clock.UtcNow().ms, kDeviceStart.ms + 2000);
    device.utc += 86400;  // the player moves the device clock a day on
    device.clock = 600;
    // Only the counter's 600 s show. Had the wall clock been read again, the result would be a day
    // further on.
    EXPECT_EQ(clock.UtcNow().ms, kDeviceStart.ms + 600'000);
    // A reading taken 600 s after the app started: the start time is the server's time itself.
    runQuery(clock);
    EXPECT_EQ(clock.UtcNow(), utcFromCivil(2025, 3, 1, 12, 10, 0));
}

// The browser's source: the Date header of its page's server, whatever the device's clock says.
TEST(TimeCal, AnotherSourceReplacesTheDaytimeServer) {
    struct Case {
        const char* what;
        TimeCal::Reading reading;
        // Doubles as the switch for the log check: with a start the error line must be missing,
        // without one it must be there.
        std::optional<UtcTime> start;  // none: the device's own time stays
    } cases[] = {
        {"a header a day behind the device",
         {utcFromCivil(2026, 12, 22, 10, 0, 0), ""},
         utcFromCivil(2026, 12, 22, 10, 0, 0)},
        {"no Date header", {std::nullopt, "the reply has no Date header"}, std::nullopt},
        {"a bad Date header", {persistence::parseHttpDate("yesterday"), "bad"}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The port plays no part, because the source set below answers in place of a server.
        Rig rig(1);
        TimeCal clock(rig.device, rig.settings);
        // Holds the case by reference, which works because runQuery waits for the query before the
        // loop moves on.
        clock.setSource([&c] { return c.reading; });
        runQuery(clock);
        EXPECT_EQ(clock.UtcNow(), c.start.value_or(kDeviceStart)) << c.what;
        EXPECT_EQ(rig.logged("time server: " + c.reading.error), !c.start) << c.what;
    }
}

TEST(TimeCal, AReplyArrivingWhileFramesRunIsSeenWhole) {
    // The reply is held back 150 ms, so frames are already running when it arrives. The 5 s
    // timeout leaves ample room for that.
    FakeDaytimeServer server(Reply::Text, kGoodReply, 150ms);
    Rig rig(server.port(), 5.0);
    engine::Engine eng({}, {}, {});
    // The third argument hands the reading to the engine, so it is applied inside a frame, on the
    // thread that also calls UtcNow.
    TimeCal clock(rig.device, rig.settings,
                  [&eng](std::function<void()> fn) { eng.post(std::move(fn)); });
    clock.InitializeTime();
    // Collects each distinct time seen. A half-written value would add a third entry and fail the
    // comparison at the end.
    std::set<int64_t> starts;
    auto until = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < until) {
        eng.frame(1.0 / 61);
        starts.insert(clock.UtcNow().ms);  // the counter stays at 0: the reading is the start
        // Stops as soon as both times were seen and the query is over. If the reply never takes
        // effect, the 3 s limit ends the loop with a single entry.
        if (starts.size() == 2 && !clock.busy()) break;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(starts, (std::set<int64_t>{utcFromCivil(2025, 3, 1, 12, 0, 0).ms, kDeviceStart.ms}));
}

TEST(TimeCal, AQueryLeftRunningDoesNotHoldUpTheExit) {
    FakeDaytimeServer server(Reply::Silent);
    Rig rig(server.port(), 2.0);
    auto start = std::chrono::steady_clock::now();
    {
        // The inner block ends while the silent server still keeps the query waiting. The
        // destructor has to return in under 1 s although the timeout is 2 s, so it cannot simply
        // wait the query out.
        TimeCal clock(rig.device, rig.settings);
        clock.InitializeTime();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// A real daytime server, xinetd's own service, answering in UTC and in a zone given as an offset:
// its reading replaces a device clock a year behind.
TEST(TimeCal, XinetdsDaytimeServiceSetsTheClock) {
    // In this POSIX form the sign is reversed: the second zone is named +03 and lies three hours
    // ahead of UTC. Reading its local time as UTC would miss by three hours, far outside the
    // tolerance below.
    for (const char* tz : {"UTC", "<+03>-3"}) {
        nettest::XinetdDaytimeServer server(tz);
        ASSERT_TRUE(server.ready()) << server.error();
        Rig rig(server.port(), 5.0);
        rig.device.setFixedUtc(static_cast<double>(kDeviceStart.ms / 1000 - 365 * 86400));
        TimeCal clock(rig.device, rig.settings);
        runQuery(clock);
        // The service reports this machine's real time, so the system clock is the reference. The
        // 5 s allowance covers whole-second replies and the time the query takes.
        auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        std::string log;
        for (const auto& l : rig.device.allLog()) log += l + "\n";
        EXPECT_NEAR(static_cast<double>(clock.UtcNow().ms), static_cast<double>(now), 5000.0)
            << tz << ": " << log;
        EXPECT_FALSE(rig.logged("Saat Hatasi")) << tz << ": " << log;
    }
}

TEST(TimeText, DaytimeDatesAreReadStrictly) {
    struct Case {
        const char* datetime;  // characters 7 to 23
        bool ok;
    } cases[] = {
        {"24-02-29 23:59:59", true},  {"25-02-29 12:00:00", false}, {"25-03-01 24:00:00", false},
        {"25-03-01 12:60:00", false}, {"25-00-10 12:00:00", false}, {"2x-03-01 12:00:00", false},
    };
    for (const auto& c : cases) {
        // The prefix puts the text at position 7. The same leading number goes with dates in 2024
        // and 2025, so it is not checked against the date.
        auto t = persistence::parseDaytimeReply(std::string("\n60735 ") + c.datetime + " 00 0 0");
        EXPECT_EQ(t.has_value(), c.ok) << c.datetime;
    }
    EXPECT_EQ(persistence::parseDaytimeReply("\n60369 24-02-29 23:59:59 00"),
              utcFromCivil(2024, 2, 29, 23, 59, 59));
}

TEST(TimeText, HttpDatesAreReadInTheirThreeFormsAndNothingElse) {
    // One moment for the first four rows: three layouts, and one of them again with a line ending.
    // The two-digit year 94 must become 1994, and only the last layout pads its day with a space.
    const UtcTime t = utcFromCivil(1994, 11, 6, 8, 49, 37);
    struct Case {
        const char* header;
        std::optional<UtcTime> time;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", t},
        {"Sun, 06 Nov 1994 08:49:37 GMT\r\n", t},
        {"Sunday, 06-Nov-94 08:49:37 GMT", t},
        {"Sun Nov  6 08:49:37 1994", t},
        {"Thu, 29 Feb 2024 23:59:59 GMT", utcFromCivil(2024, 2, 29, 23, 59, 59)},
        {"", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 PST", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37", std::nullopt},
        {"Sun, 06 Now 1994 08:49:37 GMT", std::nullopt},
        {"Thu, 29 Feb 2023 12:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Xyz, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"1994-11-06T08:49:37Z", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(persistence::parseHttpDate(c.header), c.time) << c.header;
}

// Servers of the daytime protocol answer in more layouts than the one above: the common free-text
// ones are read too, as UTC unless they give an offset.
TEST(TimeText, DaytimeRepliesInTheCommonFreeTextLayoutsAreRead) {
    // Offsets are subtracted to reach this moment: 19:27:22 +03 gives 16:27:22, and 01:57:22+09:30
    // on the 26th falls back to the 25th.
    const UtcTime at = utcFromCivil(2026, 12, 25, 16, 27, 22);
    // An empty result under a name, so the refused rows can be told from the accepted ones at a
    // glance.
    const std::optional<UtcTime> refused;
    // Month names match in any case, short or in full, but DECEMBRE is refused. Each reply needs
    // exactly one day, month, year and full time, so a doubled or missing part fails, as does
    // trailing text. An offset of +0360 fails because its minutes reach 60.
    const std::pair<const char*, std::optional<UtcTime>> cases[] = {
        {"25 DEC 2026 16:27:22 UTC\r\n", at},
        {"Wed Dec 25 16:27:22 2026\n", at},  // the weekday is not checked
        {"Fri Dec 25 16:27:22 UTC 2026", at},
        {"Friday, December 25, 2026 16:27:22-UTC", at},
        {"25 dec 26 16:27:22 GMT", at},
        {"Fri Dec 25 16:27:22 2026 Z", at},
        {"25 DEC 2026 19:27:22 +03\r\n", at},
        {"25 DEC 2026 11:27:22 -0500", at},
        {"26 DEC 2026 01:57:22+09:30", at},
        {"Tue Feb  3 04:05:06 2026", utcFromCivil(2026, 2, 3, 4, 5, 6)},
        {"29 FEB 2028 00:00:00 UTC", utcFromCivil(2028, 2, 29, 0, 0, 0)},
        {"25 DEC 2026 16:27:22 PST", refused},  // a zone name whose offset we cannot know
        {"25 DEC 2026 16:27:22 +15", refused},
        {"25 DEC 2026 16:27:22 +0360", refused},
        {"29 FEB 2026 16:27:22 UTC", refused},
        {"25 DEC 2026 24:00:00 UTC", refused},
        {"25 DEC 2026 16:27:60 UTC", refused},
        {"25 DEC 1999 16:27:22 UTC", refused},  // outside the years a reply can give
        {"25 DEC 2100 16:27:22 UTC", refused},
        {"25 DEC 2026 UTC", refused},
        {"25 2026 16:27:22 UTC", refused},
        {"DEC 2026 16:27:22 UTC", refused},
        {"25 DEC DEC 2026 16:27:22", refused},
        {"25 DEC 2026 16:27:22 16:27:22", refused},
        {"25 DEC 2026 16:27:22 UTC UTC", refused},
        {"Dec 25 12 16:27:22 2026", refused},
        {"25 DEC 2026 16:27:22 UTC soon", refused},
        {"25 DEC 2026 16:27 UTC", refused},
        {"25 DEC 2026 6:27:22:01 UTC", refused},
        {"25 DECEMBRE 2026 16:27:22", refused},
        {"", refused},
    };
    for (const auto& [reply, want] : cases)
        EXPECT_EQ(persistence::parseDaytimeReply(reply), want) << reply;
}

TEST(TimeText, TheQuitTimeReadsBackExactlyAndNothingElseParses) {
    // The second value ends in 999 ms, so a writer or reader that dropped milliseconds would not
    // return the same time. The third is the zero moment itself.
    for (UtcTime t : {utcFromCivil(2025, 3, 1, 12, 0, 0),
                      UtcTime{utcFromCivil(1999, 12, 31, 23, 59, 59).ms + 999}, UtcTime{0}}) {
        std::string text = persistence::quitTimeText(t);
        EXPECT_EQ(persistence::parseQuitTime(text), t) << text;
    }
    EXPECT_EQ(persistence::quitTimeText(utcFromCivil(2025, 3, 1, 12, 0, 0)),
              "2025-03-01T12:00:00.000Z");
    // Each of these is close to a valid text: regional formats, missing milliseconds, a day that
    // does not exist, a trailing space, and a full-width digit in place of the first 2.
    for (const char* bad :
         {"", "3/1/2025 12:00:00 PM", "01.03.2025 12:00:00", "2025-03-01T12:00:00Z",
          "2025-02-30T12:00:00.000Z", "2025-03-01T12:00:00.000Z ", "２025-03-01T12:00:00.000Z"})
        EXPECT_FALSE(persistence::parseQuitTime(bad).has_value()) << bad;
}

// Leap days: every fourth year, except whole centuries, except every fourth century.
TEST(TimeText, TheQuitTimeKnowsTheCenturyLeapYears) {
    // 2000 divides by 400 and keeps its leap day, while 1900 and 2100 divide only by 100 and have
    // none.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"2024-02-29T00:00:00.000Z", true},
                 {"2000-02-29T00:00:00.000Z", true},
                 {"2100-02-29T00:00:00.000Z", false},
                 {"1900-02-29T00:00:00.000Z", false},
                 {"2023-02-29T00:00:00.000Z", false}};
    for (const auto& c : cases)
        EXPECT_EQ(persistence::parseQuitTime(c.text).has_value(), c.ok) << c.text;
    // Checks the writing side too: counting a leap day in 2100 in only one direction would shift
    // this text by a day.
    EXPECT_EQ(persistence::quitTimeText(utcFromCivil(2100, 3, 1, 0, 0, 0)),
              "2100-03-01T00:00:00.000Z");
}

}  // namespace
