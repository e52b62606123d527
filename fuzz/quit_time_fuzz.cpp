// The stored quit time: anything either fails to parse or reads back to exactly its own text.
#include <cstdint>
#include <string>

#include "persistence/time_cal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto t = persistence::parseQuitTime(text)) {
        if (persistence::quitTimeText(*t) != text) __builtin_trap();
    }
    return 0;
}
