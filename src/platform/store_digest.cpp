/*
 * Hashes a store's contents into one 64-bit number, feeding entries in key order so that two
 * stores with equal contents agree whatever order they were filled in.
 */
#include "platform/store_digest.h"

#include "compat/bit.h"

namespace platform {

namespace {

void mix(uint64_t& h, const std::string& bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;  // FNV-1a
    }
    // Ending each field keeps "ab" then "c" from hashing like "a" then "bc".
    h ^= 0xff;  // a separator no UTF-8 text holds
    h *= 1099511628211ULL;
}

std::string bitsOf(const PrefValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v))
        return std::to_string(compat::bit_cast<uint32_t>(*f));
    return std::get<std::string>(v);
}

}  // namespace

uint64_t digestOf(const std::map<std::string, PrefValue>& values) {
    uint64_t h = 14695981039346656037ULL;
    for (const auto& [key, v] : values) {
        mix(h, key);
        // Without the kind, the int 5 and the string "5" would hash alike.
        mix(h, std::to_string(v.index()));
        mix(h, bitsOf(v));
    }
    return h;
}

uint64_t digestOf(const PrefStore& store) {
    std::map<std::string, PrefValue> all;
    store.forEach([&all](const std::string& k, const PrefValue& v) { all.emplace(k, v); });
    return digestOf(all);
}

}  // namespace platform
