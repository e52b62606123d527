#include "platform/pref_store.h"

namespace platform {

// A key of another type reads like a missing key: each key keeps one type.
int32_t MemoryPrefStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}

float MemoryPrefStore::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

std::string MemoryPrefStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return "";
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : "";
}

void MemoryPrefStore::forEach(
    const std::function<void(const std::string&, const PrefValue&)>& fn) const {
    for (const auto& [k, v] : values_) fn(k, v);
}

}  // namespace platform
