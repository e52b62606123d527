// A stage's text file: every problem reported, never a crash.
#include <cstdint>
#include <string>

#include "i18n/stage_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r =
        i18n::parseStageTexts("farm.json", std::string(reinterpret_cast<const char*>(data), size),
                              {"chicken", "acikchick", "gelenegg"});
    if (r.texts && !r.errors.empty()) __builtin_trap();
    if (!r.texts && r.errors.empty()) __builtin_trap();
    return 0;
}
