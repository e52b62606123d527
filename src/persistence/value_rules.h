#pragma once
// Values no play can produce: a non-finite or negative amount, a negative level or one above its
// top, a cycle below a second once bought, a multiplier below 1, a language or stage flag out of
// range, a value of the wrong kind. The store is repaired on load (each repair logged by key); a
// cloud document or an imported save holding such a value is refused whole, so that no
// impossible number ever reaches a payout or a price.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/saved_fields.h"
#include "platform/cloud_document.h"
#include "platform/pref_store.h"

namespace persistence {

// What the stages' tables know; both callbacks may run on the cloud's worker thread.
struct ValueLimits {
    // The highest level of a level key; nullopt where no top is known.
    std::function<std::optional<int32_t>(std::string_view levelKey)> levelTop;
    // The level key whose purchase sets a cycle key; "" where none is known.
    std::function<std::string_view(std::string_view cycleKey)> cycleLevel;
};

struct Judgement {
    std::string why;               // "" when play can produce the value
    platform::PrefValue repaired;  // the nearest value play can produce, when why is set
};

// levelOf reads the current value of another level key (for whether a cycle is bought).
Judgement judgeValue(const core::SavedField& field, const platform::PrefValue& value,
                     const ValueLimits& limits,
                     const std::function<int32_t(std::string_view)>& levelOf);

// Repairs every impossible saved value in the store and logs each by key; returns how many
// repairs it made. A value of the wrong kind is converted where it is exact (an int to the float
// it names, a whole float to its int), else reset to what a key never written reads as.
int repairStore(platform::PrefStore& store, const ValueLimits& limits,
                const std::function<void(const std::string&)>& log);

// Why the values (by store key) hold one no play can produce, naming its key, or "".
std::string vetValues(const std::map<std::string, platform::PrefValue>& values,
                      const ValueLimits& limits);

// Why the document holds a value no play can produce, or "".
std::string vetCloudDocument(const platform::CloudDocument& doc, const ValueLimits& limits);

}  // namespace persistence
