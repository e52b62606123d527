// A daytime server's reply: a date the calendar has, or nothing. A reading, written again in the
// free-text layouts, reads back the same.
#include <cstdint>
#include <cstdio>
#include <string>

#include "persistence/time_cal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto t = persistence::parseDaytimeReply(text);
    if (!t) return 0;
    // Years 2000 to 2099 as the reply gives them, moved by an offset of at most 14 hours.
    const int64_t slack = 14 * 3600 * 1000;
    if (t->ms < persistence::utcFromCivil(2000, 1, 1, 0, 0, 0).ms - slack ||
        t->ms >= persistence::utcFromCivil(2100, 1, 1, 0, 0, 0).ms + slack || t->ms % 1000 != 0)
        __builtin_trap();
    // "2026-12-25T16:27:22.000Z"
    std::string iso = persistence::quitTimeText(*t);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        __builtin_trap();
    if (y < 2000 || y > 2099) return 0;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char again[2][64];
    std::snprintf(again[0], sizeof again[0], "%02d %s %04d %02d:%02d:%02d UTC\r\n", d,
                  kMonths[mo - 1], y, h, mi, s);
    std::snprintf(again[1], sizeof again[1], "Mon %s %2d %02d:%02d:%02d %04d\n", kMonths[mo - 1], d,
                  h, mi, s, y);
    for (const char* reply : again)
        if (persistence::parseDaytimeReply(reply) != t) __builtin_trap();
    return 0;
}
