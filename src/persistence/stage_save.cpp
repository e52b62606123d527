/*
 * Passes a stage controller's start-up, binding and per-frame calls on to the offline, cloud and
 * connectivity parts, which share one stage description.
 */
#include "persistence/stage_save.h"

#include "persistence/time_cal.h"

namespace persistence {

// The parts are built from the stage_ member, since the parameter has been moved from, and cloud
// precedes connectivity, which takes it.
StageSave::StageSave(core::Services& services, StageDescription stage)
    : services_(services),
      stage_(std::move(stage)),
      offline(services, stage_),
      cloud(services, stage_),
      connectivity(services, stage_, cloud) {}

void StageSave::bind(engine::Binder& b, engine::Component& owner) {
    offline.bind(b, owner);
    cloud.bind(b, owner);
    connectivity.bind(b, owner);
}

void StageSave::registerHandlers(engine::HandlerTable& t, const std::string& component) {
    cloud.registerHandlers(t, component);
    connectivity.registerHandlers(t, component);
}

void StageSave::InitializeTime() {
    if (services_.clock) services_.clock->InitializeTime();
}

void StageSave::update() {
    showNetworkState();
    enableCloudLoadButton();
    unlockAchievements();
}

}  // namespace persistence
