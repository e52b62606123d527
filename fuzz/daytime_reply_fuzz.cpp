// A daytime server's reply: a date the calendar has, or nothing.
#include <cstdint>
#include <string>

#include "persistence/time_cal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto t = persistence::parseDaytimeReply(text)) {
        // Years 2000 to 2099 only: the reply has two digits for the year.
        if (t->ms < persistence::utcFromCivil(2000, 1, 1, 0, 0, 0).ms ||
            t->ms >= persistence::utcFromCivil(2100, 1, 1, 0, 0, 0).ms)
            __builtin_trap();
    }
    return 0;
}
