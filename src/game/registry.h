#pragma once
#include "core/services.h"
#include "engine/component.h"

namespace game {

// Every component type a scene file may name.
engine::ComponentFactory makeComponentFactory(core::Services& services);

}  // namespace game
