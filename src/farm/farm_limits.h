#pragma once
// The farm's tables as the value rules need them: the top of every level and which level's
// purchase sets each cycle.
#include "persistence/value_rules.h"

namespace farm {

persistence::ValueLimits valueLimits();

}  // namespace farm
