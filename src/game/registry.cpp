#include "game/registry.h"

#include <nlohmann/json.hpp>

#include "ads/tarsa_ads.h"
#include "farm/auto_egg.h"
#include "farm/yumurta_spawner.h"
#include "i18n/dilayarlari.h"
#include "i18n/leveldil.h"
#include "i18n/load_dil.h"
#include "persistence/cloud_variables.h"
#include "persistence/save_transfer_panel.h"
#include "presentation/animators.h"
#include "presentation/camera_size.h"
#include "presentation/iap_panel.h"
#include "presentation/loading_screen.h"
#include "presentation/sound_manager.h"

namespace game {

engine::ComponentFactory makeComponentFactory(core::Services& services) {
    return [&services](const std::string& type,
                       const nlohmann::json& config) -> std::unique_ptr<engine::Component> {
        (void)config;
        if (type == "LoadingScreen") return std::make_unique<presentation::LoadingScreen>(services);
        if (type == "sonrakisahnekodu") return std::make_unique<presentation::sonrakisahnekodu>();
        if (type == "LoadDil") return std::make_unique<i18n::LoadDil>(services);
        if (type == "TarsaADS") return std::make_unique<ads::TarsaADS>(services, config);
        if (type == "dilayarları")
            return std::make_unique<i18n::dilayarlari>(services, [&services] {
                return persistence::CloudVariables::lastSaveTime(services.cloud);
            });
        if (type == "Leveldil") return std::make_unique<i18n::Leveldil>(services, config);
        if (type == "TavukAnimator") return std::make_unique<presentation::TavukAnimator>(config);
        if (type == "SuitAnim") return std::make_unique<presentation::SuitAnim>(config);
        if (type == "MoonChickenAnimation")
            return std::make_unique<presentation::MoonChickenAnimation>(config);
        if (type == "SpaceShip") return std::make_unique<presentation::SpaceShip>();
        if (type == "SoundManager") return std::make_unique<presentation::SoundManager>(services);
        if (type == "seskontrol") return std::make_unique<presentation::seskontrol>();
        if (type == "CameraSize") return std::make_unique<presentation::CameraSize>();
        if (type == "IAPSpecial") return std::make_unique<presentation::IAPSpecial>();
        if (type == "AutoEgg") return std::make_unique<farm::AutoEgg>(services);
        if (type == "SaveTransferPanel")
            return std::make_unique<persistence::SaveTransferPanel>(services);
        if (type == "YumurtaSpawner") return std::make_unique<farm::YumurtaSpawner>(config);
        if (type == "OnClick") return std::make_unique<farm::OnClick>(services);
        // Further component types are added above this line, one line each.
        return nullptr;
    };
}

}  // namespace game
