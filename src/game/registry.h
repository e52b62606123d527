#pragma once
#include "core/services.h"
#include "engine/component.h"
#include "game/balances.h"

namespace game {

// Every component type a scene file may name; the stage controllers buy by these balances, which
// must outlive the factory's components.
engine::ComponentFactory makeComponentFactory(core::Services& services, const Balances& balances);

// The balances shipped in assets/balance/ of the source tree, loaded once; for tests and tools.
// A shipped file that does not load is a build fault: it throws with every problem.
const Balances& shippedBalances(const std::string& assetsDir);

}  // namespace game
