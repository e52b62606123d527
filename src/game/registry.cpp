/*
 * Turns the type names found in scene files into live components, and gives each one the services,
 * configuration or balances it needs. The factory is a single closure over references to the
 * services and the balances, so the components of a scene share the same data. Both stage
 * controllers and their localisers are wired here with their own stage's balance and texts. The
 * balances come from the caller, or from a copy that is loaded once per process.
 */
#include "game/registry.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ads/tarsa_ads.h"
#include "farm/auto_egg.h"
#include "game/value_limits.h"
#include "i18n/leveldil.h"
#include "i18n/load_dil.h"
#include "i18n/localiser.h"
#include "moon/moon_auto_egg.h"
#include "persistence/cloud_variables.h"
#include "persistence/save_transfer_panel.h"
#include "presentation/animators.h"
#include "presentation/camera_size.h"
#include "presentation/iap_panel.h"
#include "presentation/loading_screen.h"
#include "presentation/on_click.h"
#include "presentation/rebirth_news.h"
#include "presentation/sound_manager.h"
#include "stage/egg_spawner.h"

namespace game {

const Balances& shippedBalances(const std::string& assetsDir) {
    // The first successful call fixes the result: later calls return the same object and ignore
    // their assetsDir. If the load throws, the static stays uninitialised and the next call tries
    // again.
    static const Balances balances = [&] {
        BalancesLoad load = loadBalances(assetsDir + "/balance", assetsDir);
        if (!load.balances) {
            std::string all = "the shipped balance does not load:";
            for (const auto& e : load.errors) all += "\n  " + e;
            throw std::runtime_error(all);
        }
        // The explicit move is needed because the returned expression is the content of an
        // optional, not a plain local variable, and would otherwise be copied.
        return std::move(*load.balances);
    }();
    return balances;
}

engine::ComponentFactory makeComponentFactory(core::Services& services, const Balances& balances) {
    // Both captures are references, so the services must outlive the factory as well as the
    // balances. Names are compared exactly, and an unknown type gives nullptr, which the caller
    // has to handle.
    return [&services, &balances](
               const std::string& type,
               const nlohmann::json& config) -> std::unique_ptr<engine::Component> {
        if (type == "LoadingScreen") return std::make_unique<presentation::LoadingScreen>(services);
        if (type == "sonrakisahnekodu") return std::make_unique<presentation::sonrakisahnekodu>();
        if (type == "LoadDil") return std::make_unique<i18n::LoadDil>(services);
        if (type == "TarsaADS") return std::make_unique<ads::TarsaADS>(services, config);
        // Asks the cloud state anew at each call, so a localiser that keeps this function sees
        // later saves and not just the time known when it was created.
        auto lastSave = [&services] {
            return persistence::CloudVariables::lastSaveTime(services.cloud);
        };
        // The name ends in a dotless i; the same word spelt with a dotted i does not match.
        if (type == "dilayarları")
            return std::make_unique<i18n::Localiser>(services, balances.farmTexts, lastSave);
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
        if (type == "RebirthNews") return std::make_unique<presentation::RebirthNews>(services);
        if (type == "AutoEgg") {
            auto farm =
                std::make_unique<farm::AutoEgg>(services, balances.farm, balances.farmTexts);
            // The farm controller is constructed with the farm's balance only, so the moon's
            // starting prices are handed over separately, before the component is returned to the
            // engine.
            farm->moonStartPrices =
                stage::StageController::startPrices(balances.moon, core::Stage::Moon);
            return farm;
        }
        // The limits hold callbacks that read these balances, so the panel depends on their
        // lifetime just as the controllers do.
        if (type == "SaveTransferPanel")
            return std::make_unique<persistence::SaveTransferPanel>(services,
                                                                    valueLimits(balances));
        // Both stages' falling eggs are one kind under two names.
        if (type == "YumurtaSpawner" || type == "MoonEggSpawner")
            return std::make_unique<stage::YumurtaSpawner>(config);
        if (type == "OnClick") return std::make_unique<presentation::OnClick>(services);
        if (type == "MoonAutoEgg")
            return std::make_unique<moon::MoonAutoEgg>(services, balances.moon, balances.moonTexts);
        if (type == "moonDil")
            return std::make_unique<i18n::Localiser>(services, balances.moonTexts, lastSave);
        // Further component types are added above this line, one line each.
        return nullptr;
    };
}

}  // namespace game
