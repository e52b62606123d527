#pragma once
// Everything a stage controller needs of saving, the clock and the cloud, in one member: the
// offline earnings, the cloud save flow and the connectivity watch, bound to the controller's
// fields through its StageDescription. The controller owns one for the life of its scene and
// calls it at its steps; routines run on its scene under its name, handlers are registered under
// its name ("AutoEgg.CloudMenuAc").
#include <string>

#include "core/services.h"
#include "engine/component.h"
#include "persistence/cloud_save_flow.h"
#include "persistence/connectivity.h"
#include "persistence/offline_earnings.h"
#include "persistence/stage.h"

namespace persistence {

class StageSave {
public:
    StageSave(core::Services& services, StageDescription stage);
    StageSave(const StageSave&) = delete;
    StageSave& operator=(const StageSave&) = delete;

    // From the controller's bind and registerHandlers.
    void bind(engine::Binder& b, engine::Component& owner);
    void registerHandlers(engine::HandlerTable& t, const std::string& component);

    // Start-up steps.
    void InitializeTime();  // the farm only: asks the time server
    void CloudSave() { cloud.CloudSave(); }
    void startBaglantiDongusu() { connectivity.startBaglantiDongusu(); }
    void startSaveAuto() { cloud.startSaveAuto(); }
    void UpdateAccept() { cloud.UpdateAccept(); }
    void offlineEarn() { offline.offlineEarn(); }

    // Per-frame steps, in the refresh's order. The network display also shows whether the game
    // service is signed in.
    void showNetworkState() {
        connectivity.showNetworkState();
        cloud.showSignInState();
    }
    void enableCloudLoadButton() { cloud.enableCloudLoadButton(); }
    void unlockAchievements() { cloud.unlockAchievements(); }
    void update();  // the three above

    // Lifecycle notices.
    void onApplicationPause(bool paused) { offline.onApplicationPause(paused); }
    void onApplicationQuit() { offline.onApplicationQuit(); }

    // Used by the controller's own handlers.
    void CloudMenuKapat() { cloud.CloudMenuKapat(); }
    void Save() { cloud.Save(); }

private:
    core::Services& services_;
    StageDescription stage_;

public:
    OfflineEarnings offline;
    CloudSaveFlow cloud;
    Connectivity connectivity;
};

}  // namespace persistence
