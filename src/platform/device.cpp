/*
 * Supplies the shared device services: a cached network check, a clock that can be pinned,
 * filtered link opening, random numbers and a bounded log. Overrides held in the object win over
 * the system's answers. Separate mutexes guard the reachability cache and the log buffers, and
 * refused links end up in that log.
 */
#include "platform/device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <cstdio>

#include "platform/links.h"

namespace platform {

BasicDevice::BasicDevice(std::function<double()> realtime, uint32_t seed)
    : realtime_(std::move(realtime)), rng_(seed) {}

bool BasicDevice::reachable() const {
    if (reachableOverride_) return *reachableOverride_;
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(reachMutex_);
    // Holding the mutex through the read lets callers that arrive together share one fresh answer.
    if (!reachCached_ || now - reachReadAt_ >= std::chrono::seconds(1)) {
        reachCached_ = hasNetworkInterface();
        reachReadAt_ = now;
    }
    return *reachCached_;
}

double BasicDevice::utcNowSeconds() const {
    if (fixedUtc_) {
        // A fixed clock starts at its value on first use and then runs with real time.
        if (!utcBase_) {
            // Fixed at 1000 and first asked at realtime 5, the clock reads 1003 at realtime 8.
            utcBase_ = *fixedUtc_;
            utcBaseRealtime_ = realtime_();
        }
        return *utcBase_ + (realtime_() - utcBaseRealtime_);
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool BasicDevice::openUrl(const std::string& url) {
    if (!isOpenableLink(url)) {
        log("refusing to open a link that is not a plain https link with a host: " + url);
        return false;
    }
    // Recorded before the opener runs, so a link whose opener fails is listed too.
    links_.push_back(url);
    return opener_ ? opener_(url) : true;
}

int BasicDevice::randomRange(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: (0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(rng_);
}

float BasicDevice::randomRange(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(rng_);
}

void BasicDevice::log(const std::string& text) {
    // Bounded, however long the game runs without anyone reading the log.
    const std::string line =
        text.size() > kMaxLogLineBytes ? text.substr(0, kMaxLogLineBytes) + "..." : text;
    {
        std::lock_guard lock(logMutex_);
        for (auto* lines : {&fresh_, &all_}) {
            lines->push_back(line);
            if (lines->size() > kMaxLogLines)
                lines->erase(lines->begin(), lines->begin() + kMaxLogLines / 2);
        }
    }
    // Called after the mutex is released, so the sink may call takeLog without deadlock.
    if (sink_) sink_(line);
}

std::vector<std::string> BasicDevice::takeLog() {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> out;
    out.swap(fresh_);
    return out;
}

bool hasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An entry may carry no address; such an interface does not count as a network.
        if (!i->ifa_addr) continue;
        bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        if (up && !(i->ifa_flags & IFF_LOOPBACK)) found = true;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace platform
