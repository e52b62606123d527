#pragma once
// What the game's components are given: the platform services that outlive every scene.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/network_clock.h"
#include "core/prefs.h"
#include "core/sound_cues.h"
#include "platform/device.h"
#include "platform/pref_store.h"
#include "platform/settings.h"

namespace platform {
class CloudService;
class AdSdk;
}  // namespace platform

namespace core {

struct Services {
    platform::PrefStore& store;
    platform::Device& device;
    const platform::Settings& settings;
    bool dev = false;  // --dev: developer buttons shown
    platform::CloudService* cloud = nullptr;
    platform::AdSdk* ads = nullptr;
    NetworkClock* clock = nullptr;
    // Background work (time query, cloud and ad I/O) reports here whether it is still busy,
    // so the headless driver can settle before it reads the state.
    std::vector<std::function<bool()>> busyProbes;
    SoundCues* sounds = nullptr;  // none: silent (tests, headless without a recorder)
    // The multiplier a rebirth has just given, for the fresh farm to announce; 0: nothing to tell.
    int32_t rebirthNews = 0;

    void play(Cue c) const { playCue(sounds, prefs(), c); }

    Prefs prefs() const { return Prefs(store); }
};

}  // namespace core
