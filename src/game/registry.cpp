#include "game/registry.h"

#include <nlohmann/json.hpp>

#include "i18n/load_dil.h"
#include "presentation/loading_screen.h"

namespace game {

engine::ComponentFactory makeComponentFactory(core::Services& services) {
    return [&services](const std::string& type,
                       const nlohmann::json& config) -> std::unique_ptr<engine::Component> {
        (void)config;
        if (type == "LoadingScreen") return std::make_unique<presentation::LoadingScreen>(services);
        if (type == "sonrakisahnekodu") return std::make_unique<presentation::sonrakisahnekodu>();
        if (type == "LoadDil") return std::make_unique<i18n::LoadDil>(services);
        // Further component types are added above this line, one line each.
        return nullptr;
    };
}

}  // namespace game
