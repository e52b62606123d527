// A save text to import, mostly a payload wrapped in a right checksum so that its values reach
// the judgement: what is taken holds only values the start-up repair would leave as they are,
// and exports and reads back the same.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/registry.h"
#include "game/value_limits.h"
#include "persistence/save_transfer.h"
#include "persistence/value_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto limits = game::valueLimits(game::shippedBalances(EGGFARM_SOURCE_ASSETS));
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string text = input;
    if (!input.starts_with("EGGFARM-SAVE:")) {
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", persistence::crc32(input));
        text = std::string("EGGFARM-SAVE:1:") + crc + ":" + persistence::base64Encode(input);
    }
    auto save = persistence::readSave(text, limits);
    if (!save.ok()) {
        if (!save.values.empty()) __builtin_trap();
        return 0;
    }
    platform::MemoryPrefStore store;
    persistence::replaceStore(store, save);
    if (store.size() != save.values.size()) __builtin_trap();
    if (persistence::repairStore(store, limits, [](const std::string&) {}) != 0) __builtin_trap();
    auto again = persistence::readSave(persistence::exportSave(store), limits);
    if (!again.ok() || again.values.size() != save.values.size()) __builtin_trap();
    for (const auto& [k, v] : save.values) {
        const auto& w = again.values.at(k);
        if (v.index() != w.index()) __builtin_trap();
        if (const auto* f = std::get_if<float>(&v);
            f && std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(std::get<float>(w)))
            __builtin_trap();
        if (!std::holds_alternative<float>(v) && v != w) __builtin_trap();
    }
    return 0;
}
