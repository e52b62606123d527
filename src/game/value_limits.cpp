/*
 * Answers two questions about a saved key by searching the balances: the top of the level stored
 * under it, and the level whose purchases set the cycle stored under it. Both searches take the
 * farm before the moon and stop at the first match.
 */
#include "game/value_limits.h"

#include "core/saved_fields.h"

namespace game {

namespace {

struct StageBalance {
    core::Stage stage;
    const stage::Balance* balance;
};

std::vector<StageBalance> stagesOf(const Balances& b) {
    return {{core::Stage::Farm, &b.farm}, {core::Stage::Moon, &b.moon}};
}

// The same field name is looked up per stage, so the stage must travel with each item. A field
// that is not saved yields an empty view, which equals no real key.
std::string_view keyOf(core::Stage stage, const std::string& field) {
    const core::SavedField* row = core::savedField(stage, field);
    return row ? row->key.name : std::string_view{};
}

}  // namespace

persistence::ValueLimits valueLimits(const Balances& balances) {
    persistence::ValueLimits limits;
    limits.levelTop = [&balances](std::string_view key) -> std::optional<int32_t> {
        for (const StageBalance& s : stagesOf(balances))
            for (const stage::Item* item : s.balance->items())
                if (keyOf(s.stage, item->level) == key) return item->top;
        return std::nullopt;
    };
    // The match is on a field that a purchase row sets, but the answer is the key of the item's
    // level. An empty result means that no row sets this key.
    limits.cycleLevel = [&balances](std::string_view key) -> std::string_view {
        for (const StageBalance& s : stagesOf(balances))
            for (const stage::Item* item : s.balance->items())
                for (const stage::Row& row : item->rows)
                    for (const auto& [field, seconds] : row.sets)
                        if (keyOf(s.stage, field) == key) return keyOf(s.stage, item->level);
        return "";
    };
    return limits;
}

}  // namespace game
