#pragma once
// The network clock: a start time plus the seconds the app has run. The start time comes from the
// device's UTC clock at first use and is replaced by each reading of a daytime server, so moving
// the device clock does not move this clock (offline earnings are paid against it).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/network_clock.h"
#include "platform/device.h"
#include "platform/settings.h"

namespace persistence {

using core::UtcTime;

UtcTime utcFromCivil(int year, int month, int day, int hour, int minute, int second);

// Characters 7 to 23 of a daytime reply: "yy-MM-dd HH:mm:ss", the year read as 20yy; else a
// free-text date and time ("25 DEC 2026 16:27:22 UTC", "Wed Dec 25 16:27:22 2026"), as UTC
// unless it gives an offset. Years 2000 to 2099 only.
std::optional<UtcTime> parseDaytimeReply(const std::string& reply);

// An HTTP Date header to UTC: "Sun, 06 Nov 1994 08:49:37 GMT", or one of the two older forms a
// server may still send ("Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994").
std::optional<UtcTime> parseHttpDate(const std::string& header);

// The one text form of a stored quit time, independent of the device's language and region:
// "2025-03-01T12:00:00.000Z". parseQuitTime reads exactly that form back.
std::string quitTimeText(UtcTime t);
std::optional<UtcTime> parseQuitTime(const std::string& text);

class TimeCal : public core::NetworkClock {
public:
    // Runs fn on the main thread later (the engine's queue); empty: the query stores its result
    // itself, atomically.
    using Poster = std::function<void(std::function<void()>)>;
    // One reading of the network's time, or why there is none. Blocking: it runs on the query's
    // own thread, bounded by its own timeout.
    struct Reading {
        std::optional<UtcTime> time;
        std::string error;
    };
    using Source = std::function<Reading()>;

    TimeCal(platform::Device& device, const platform::Settings& settings, Poster post = {});
    ~TimeCal() override;
    TimeCal(const TimeCal&) = delete;
    TimeCal& operator=(const TimeCal&) = delete;

    // Start time plus the device's real-time counter.
    UtcTime UtcNow() override;
    // Starts one server query in the background and returns at once. While one is still running
    // a second call adds nothing: its answer would be the same reading.
    void InitializeTime() override;
    // True while a query runs (the headless driver settles on it).
    bool busy() const;
    // True from the start of a query until its reading (or failure) has reached this clock on the
    // main thread: what is paid against the clock waits for this.
    bool awaitingReading() const override;
    // Stops delivering: a query still running is left to end on its own.
    void shutdown();
    // Reads the time from this source instead of the settings' daytime server (a browser asks
    // its page's own web server).
    void setSource(Source source);

private:
    struct Shared;
    void firstUse();
    static void GetUtcTimeAsync(std::shared_ptr<Shared> shared);

    platform::Device& device_;
    const platform::Settings& settings_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    bool started_ = false;
};

}  // namespace persistence
