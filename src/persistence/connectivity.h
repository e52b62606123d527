#pragma once
// The connectivity watch: a loop that keeps reconnecting the cloud service while the network is
// there, the cloud icons and the no-network button that follow the network every frame, and the
// short explanation behind that button.
#include <cstdint>
#include <optional>

#include "core/services.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "persistence/stage.h"

namespace persistence {

class CloudSaveFlow;

class Connectivity {
public:
    Connectivity(core::Services& services, const StageDescription& stage, CloudSaveFlow& cloud)
        : services_(services), stage_(stage), cloud_(cloud) {}

    // Finds cloudActive, cloudDeactive, noWifiButton, noWifiPanel and noWifiText.
    void bind(engine::Binder& b, engine::Component& owner);
    void registerHandlers(engine::HandlerTable& t, const std::string& component);

    void startBaglantiDongusu();
    // Per frame.
    void showNetworkState();
    void noWifi();
    // The loop's period, the stage's own.
    double reconnectSeconds() const { return stage_.reconnectSeconds; }

    engine::Object *cloudActive = nullptr, *cloudDeactive = nullptr, *noWifiButton = nullptr,
                   *noWifiPanel = nullptr, *noWifiText = nullptr;

private:
    engine::Routine BaglantiDongusu();
    engine::Routine noWifiPanelSayac();

    core::Services& services_;
    const StageDescription& stage_;
    CloudSaveFlow& cloud_;
    engine::Component* owner_ = nullptr;
    std::optional<bool> shownOnline_;  // what the icons were last set for
    uint64_t shownAt_ = 0;             // engine::Object::activeChanges() then
};

}  // namespace persistence
