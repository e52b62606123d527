#pragma once
// Offline earnings: the stage stores the network-clock time when the app is paused or quits
// ("dateQuit") and, when it starts or comes back, pays the whole cycles of automatic production
// in the time away, at most 30 minutes of it, with a welcome-back panel for 3 s. Nothing is stored
// or paid while the device is offline: the network clock is what makes the time away trustworthy.
#include <cstdint>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "persistence/stage.h"

namespace persistence {

class TimeCal;

inline constexpr int32_t kMaxSecondsAway = 1800;

class OfflineEarnings {
public:
    OfflineEarnings(core::Services& services, const StageDescription& stage)
        : services_(services), stage_(stage) {}

    // Finds welcomePanel, WelcomeBackText, YouEarnedText, EarnEggText and EarnGoldText.
    void bind(engine::Binder& b, engine::Component& owner);

    // The pause handler: going away stores the time and stops game time; coming back restores
    // it and pays.
    void onApplicationPause(bool pause);
    void onApplicationQuit();
    void offlineEarn();
    void startWelcomePanelSayac();

    engine::Object* welcomePanel = nullptr;
    engine::Object* WelcomeBackText = nullptr;
    engine::Object* YouEarnedText = nullptr;
    engine::Object* EarnEggText = nullptr;
    engine::Object* EarnGoldText = nullptr;

private:
    void storeQuitTime();
    void payTimeAway();
    engine::Routine payWhenTheClockAnswers();
    // Pays one currency's whole cycles; false when it earned nothing.
    bool pay(const Currency& c, int32_t away, bool capped, engine::Object* amountLabel);
    void showPaidRows(bool first, bool second);
    engine::Routine welcomePanelSayac();
    void log(const std::string& line) { services_.device.log(line); }

    core::Services& services_;
    const StageDescription& stage_;
    engine::Component* owner_ = nullptr;
    std::vector<float> rowHomes_;  // the rows' canvas y as the scene places them
};

}  // namespace persistence
