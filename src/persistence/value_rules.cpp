/*
 * Tests saved values against the limits of play and either repairs them or names the first one
 * that breaks a rule. repairStore and the two vet functions all go through judgeValue, which
 * handles floats itself and gives whole numbers to judgeInt. Each supplies its own levelOf, so a
 * cycle is judged by the levels of the same store, value map or document it came from. repairStore
 * first brings the values to their keys' kinds and then judges them, writing as it goes; the vet
 * functions change nothing.
 */
#include "persistence/value_rules.h"

#include <cmath>

namespace persistence {

namespace {

using core::ValueKind;
using platform::PrefValue;

std::string valueText(const PrefValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) return std::to_string(*f);
    return "'" + std::get<std::string>(v) + "'";
}

// The variant's index picks the name, so the order here must be that of PrefValue's alternatives,
// as must the numbers in kindIndex.
const char* kindName(const PrefValue& v) {
    static const char* const names[] = {"int", "float", "text"};
    return names[v.index()];
}

size_t kindIndex(core::KeyType type) {
    switch (type) {
        case core::KeyType::Int:
            return 0;
        case core::KeyType::Float:
            return 1;
        case core::KeyType::String:
            return 2;
    }
    return 2;
}

// The value in the key's own kind: the same number where the other kind names it exactly,
// else what a key never written reads as.
PrefValue inKind(const PrefValue& v, core::KeyType type) {
    // The two sides are compared as doubles, which hold both exactly: 16777216 survives as a
    // float, but 16777217 would round to 16777216 and so becomes 0.0 instead.
    if (const auto* i = std::get_if<int32_t>(&v); i && type == core::KeyType::Float) {
        auto f = static_cast<float>(*i);
        if (static_cast<double>(f) == static_cast<double>(*i)) return f;
    }
    // 3.0 becomes 3, while 2.5 is not whole and falls through to 0. The upper bound is exclusive
    // because 2147483648 does not fit an int32_t.
    if (const auto* f = std::get_if<float>(&v); f && type == core::KeyType::Int) {
        // In range and whole: the cast below is then exact (NaN fails both tests).
        if (*f >= -2147483648.0f && *f < 2147483648.0f && std::trunc(*f) == *f)
            return static_cast<int32_t>(*f);
    }
    switch (type) {
        case core::KeyType::Int:
            return int32_t{0};
        case core::KeyType::Float:
            return 0.0f;
        case core::KeyType::String:
            return std::string();
    }
    return std::string();
}

void write(platform::PrefStore& store, const std::string& key, const PrefValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) store.setInt(key, *i);
    if (const auto* f = std::get_if<float>(&v)) store.setFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&v)) store.setString(key, *s);
}

Judgement judgeInt(ValueKind kind, int32_t v, std::optional<int32_t> top, bool bought) {
    switch (kind) {
        case ValueKind::Level:
            if (v < 0) return {"is a negative level", int32_t{0}};
            // Without a top there is no upper bound. With a top of 50, a level of 60 is cut back
            // to 50.
            if (top && v > *top) return {"is above the top level " + std::to_string(*top), *top};
            return {};
        case ValueKind::Cycle:
            if (v < 0) return {"is a negative cycle", int32_t{0}};
            // A cycle of 0 is allowed until the level that sets it is bought; from then on the
            // least is 1.
            if (bought && v < 1) return {"is a cycle below a second once bought", int32_t{1}};
            return {};
        case ValueKind::Multiplier:
            if (v < 1) return {"is a multiplier below 1", int32_t{1}};
            return {};
        case ValueKind::Language:
        case ValueKind::StageFlag:
            if (v != 0 && v != 1) return {"is neither 0 nor 1", int32_t{0}};
            return {};
        default:
            return {};
    }
}

}  // namespace

Judgement judgeValue(const core::SavedField& field, const PrefValue& value,
                     const ValueLimits& limits,
                     const std::function<int32_t(std::string_view)>& levelOf) {
    if (const auto* f = std::get_if<float>(&value)) {
        if (field.kind != ValueKind::Amount) return {};
        // This test comes first because NaN compares false with 0 and would pass the next one.
        if (!std::isfinite(*f)) return {"is not a finite amount", 0.0f};
        if (*f < 0) return {"is a negative amount", 0.0f};
        return {};
    }
    const auto* i = std::get_if<int32_t>(&value);
    if (!i) return {};
    std::optional<int32_t> top;
    // An unset callback is skipped, since calling an empty std::function throws; the level then
    // has no top, and below a cycle counts as not bought.
    if (field.kind == ValueKind::Level && limits.levelTop) top = limits.levelTop(field.key.name);
    bool bought = false;
    if (field.kind == ValueKind::Cycle && limits.cycleLevel) {
        std::string_view level = limits.cycleLevel(field.key.name);
        bought = !level.empty() && levelOf(level) > 0;
    }
    return judgeInt(field.kind, *i, top, bought);
}

int repairStore(platform::PrefStore& store, const ValueLimits& limits,
                const std::function<void(const std::string&)>& log) {
    auto levelOf = [&store](std::string_view key) { return store.getInt(std::string(key)); };
    std::map<std::string, PrefValue> all;
    // Works from a copy, so nothing is written to the store while forEach is walking it.
    store.forEach([&all](const std::string& k, const PrefValue& v) { all.emplace(k, v); });
    int repaired = 0;
    // Kinds first: the value rules then judge every value in its own kind.
    for (const core::SavedField& field : core::savedFields()) {
        auto stored = all.find(std::string(field.key.name));
        if (stored == all.end() || stored->second.index() == kindIndex(field.key.type)) continue;
        PrefValue now = inKind(stored->second, field.key.type);
        write(store, stored->first, now);
        log("save: '" + stored->first + "' held the " + kindName(stored->second) + " " +
            valueText(stored->second) + ", but the key keeps a " + kindName(now) + "; it is now " +
            valueText(now));
        // The second pass judges this copy, so it must follow the store. One key can count twice:
        // for a level, a stored -3.0 first becomes -3 and then 0, with two log lines.
        stored->second = now;
        ++repaired;
    }
    for (const core::SavedField& field : core::savedFields()) {
        const std::string key(field.key.name);
        auto stored = all.find(key);
        if (stored == all.end()) continue;  // never written: the game's own default applies
        Judgement j = judgeValue(field, stored->second, limits, levelOf);
        if (j.why.empty()) continue;
        write(store, key, j.repaired);
        log("save: '" + key + "' held " + valueText(stored->second) + ", which " + j.why +
            "; it is now " + valueText(j.repaired));
        ++repaired;
    }
    return repaired;
}

std::string vetValues(const std::map<std::string, PrefValue>& values, const ValueLimits& limits) {
    // A level that is missing or not an int counts as 0, so its cycle is treated as not bought.
    auto levelOf = [&values](std::string_view key) {
        auto it = values.find(std::string(key));
        const auto* v = it == values.end() ? nullptr : std::get_if<int32_t>(&it->second);
        return v ? *v : 0;
    };
    for (const core::SavedField& field : core::savedFields()) {
        auto it = values.find(std::string(field.key.name));
        if (it == values.end()) continue;
        Judgement j = judgeValue(field, it->second, limits, levelOf);
        if (!j.why.empty())
            return "'" + it->first + "' holds " + valueText(it->second) + ", which " + j.why;
    }
    return "";
}

std::string vetCloudDocument(const platform::CloudDocument& doc, const ValueLimits& limits) {
    auto byCloudName = [](std::string_view name) -> const core::SavedField* {
        for (const core::SavedField& f : core::savedFields())
            if (!f.cloud.empty() && f.cloud == name) return &f;
        return nullptr;
    };
    // cycleLevel answers with a store key, but the document is keyed by cloud names, so the key is
    // first looked up in the field table. A field without a cloud name, or a variable absent from
    // the document, counts as level 0.
    auto levelOf = [&](std::string_view storeKey) -> int32_t {
        for (const core::SavedField& f : core::savedFields()) {
            if (f.key.name != storeKey || f.cloud.empty()) continue;
            auto it = doc.variables.find(std::string(f.cloud));
            const auto* v =
                it == doc.variables.end() ? nullptr : std::get_if<int32_t>(&it->second.value);
            return v ? *v : 0;
        }
        return 0;
    };
    for (const auto& [name, stamped] : doc.variables) {
        const core::SavedField* field = byCloudName(name);
        // Names that match no field are passed over and do not cause a refusal.
        if (!field) continue;
        // The cloud's value kinds are the store's, in the same order.
        PrefValue value = std::visit([](const auto& v) { return PrefValue(v); }, stamped.value);
        Judgement j = judgeValue(*field, value, limits, levelOf);
        if (!j.why.empty())
            return "variable '" + name + "' holds " + valueText(value) + ", which " + j.why;
    }
    return "";
}

}  // namespace persistence
