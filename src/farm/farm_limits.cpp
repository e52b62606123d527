/*
 * Turns the farm's ladder and shop tables into two lookups by store key: the highest level a key
 * can reach, and the level that governs a cycle length.
 */
#include "farm/farm_limits.h"

#include "farm/farm_tables.h"

namespace farm {

persistence::ValueLimits valueLimits() {
    persistence::ValueLimits limits;
    limits.levelTop = [](std::string_view key) -> std::optional<int32_t> {
        // The row count is the top because rows are indexed by the level before purchase: 5 rows
        // allow levels 0 to 5.
        for (const Ladder& l : ladders())
            if (l.levelKey.name == key) return static_cast<int32_t>(l.rows.size());
        for (const ShopItem& s : shopItems())
            if (s.levelKey.name == key) return static_cast<int32_t>(s.rows.size());
        return std::nullopt;
    };
    limits.cycleLevel = [](std::string_view key) -> std::string_view {
        for (const Ladder& l : ladders())
            if (l.cycle && l.cycleKey.name == key) return l.levelKey.name;
        return "";
    };
    return limits;
}

}  // namespace farm
