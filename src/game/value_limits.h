#pragma once
// The value rules' limits as the balance files give them: the top of every level and which
// level's purchase sets each cycle, for both stages.
#include "game/balances.h"
#include "persistence/value_rules.h"

namespace game {

// The balances must outlive the limits (their callbacks read them, also from the cloud worker).
persistence::ValueLimits valueLimits(const Balances& balances);

}  // namespace game
