#pragma once
// The clock offline earnings are paid against. The game's one asks a time server; the shared units
// only need what it answers, so they see this and not how it is kept.
#include <compare>
#include <cstdint>

namespace core {

// A UTC date-time, milliseconds since 1970-01-01.
struct UtcTime {
    int64_t ms = 0;
    friend bool operator==(UtcTime, UtcTime) = default;
    friend auto operator<=>(UtcTime, UtcTime) = default;
};

class NetworkClock {
public:
    virtual ~NetworkClock() = default;
    virtual UtcTime UtcNow() = 0;
    // Starts a fresh reading in the background and returns at once.
    virtual void InitializeTime() = 0;
    // A reading asked for has not answered yet (a time away must wait for it).
    virtual bool awaitingReading() const = 0;
};

}  // namespace core
