#pragma once
// Values no play can produce: a non-finite or negative amount, a negative level or one above its
// top, a cycle below a second once bought, a multiplier below 1, a language or stage flag out of
// range. The store is repaired on load (each repair logged by key) and a cloud document holding
// such a value is refused whole, so that no impossible number ever reaches a payout or a price.
#include <cstdint>
#include <functional>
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

// Repairs every impossible saved value in the store and logs each by key; returns how many.
int repairStore(platform::PrefStore& store, const ValueLimits& limits,
                const std::function<void(const std::string&)>& log);

// Why the document holds a value no play can produce, or "".
std::string vetCloudDocument(const platform::CloudDocument& doc, const ValueLimits& limits);

}  // namespace persistence
