/*
 * Keeps the last seen value of each watched field and compares it with the present one. add sorts
 * the pointers by type into four lists, and changed walks them all, refreshing the copies as it
 * goes. The fields are not owned and must outlive the watch.
 */
#include "core/field_watch.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "compat/bit.h"

namespace core {

namespace {

template <class T>
void addOnce(std::vector<const T*>& to, const T* field) {
    if (field && std::find(to.begin(), to.end(), field) == to.end()) to.push_back(field);
}

// Compares every field, not only up to the first change: all of them are kept.
template <class T, class Seen, class Read>
bool look(const std::vector<const T*>& fields, std::vector<Seen>& seen, Read read) {
    seen.resize(fields.size());
    bool moved = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (read(*fields[i]) == seen[i]) continue;
        seen[i] = read(*fields[i]);
        moved = true;
    }
    return moved;
}

}  // namespace

void FieldWatch::add(const FieldRef& field) {
    // Copies for new fields start as zero or empty, so a new field holding 0 would look unchanged;
    // clearing this makes the next call report a change.
    looked_ = false;
    std::visit(
        [this](auto* f) {
            using T = std::remove_pointer_t<decltype(f)>;
            if constexpr (std::is_same_v<T, float>) addOnce(floats_, f);
            if constexpr (std::is_same_v<T, int32_t>) addOnce(ints_, f);
            if constexpr (std::is_same_v<T, bool>) addOnce(flags_, f);
            if constexpr (std::is_same_v<T, std::string>) addOnce(texts_, f);
        },
        field);
}

bool FieldWatch::changed() {
    bool moved = look(floats_, floatsSeen_, [](float v) { return compat::bit_cast<uint32_t>(v); });
    // Each list is looked at even after a change is found, otherwise its stale copies would report
    // again next time.
    moved |= look(ints_, intsSeen_, [](int32_t v) { return v; });
    moved |= look(flags_, flagsSeen_, [](bool v) { return static_cast<uint8_t>(v); });
    moved |= look(texts_, textsSeen_, [](const std::string& v) -> const std::string& { return v; });
    moved |= !looked_;
    looked_ = true;
    return moved;
}

}  // namespace core
