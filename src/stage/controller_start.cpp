// StageController's start-up sequence: the same steps on both stages, in the same order; the
// description's flags say which of the optional ones a stage takes.
#include "core/stage_id.h"
#include "engine/engine.h"
#include "stage/controller.h"

namespace stage {

namespace k = core::keys;

void StageController::start() {
    engine().setVSyncCount(0);
    engine().setTargetFrameRate(core::kTargetFrameRate);
    if (info().asksNetworkTime) save_.InitializeTime();
    if (info().repairsMultiplierAtStart) rebirthCarpan = prefs_.rebirthMultiplier();
    if (info().setsUpCloud) save_.CloudSave();
    save_.startBaglantiDongusu();
    // A game that has left this stage goes on through the loading scene after this frame; the
    // rest of the sequence still runs.
    moon = prefs_.getInt(k::moon);
    if (info().leavesWhenMoonIs >= 0 && moon == info().leavesWhenMoonIs)
        engine().loadScene(core::scenes::kLoading);
    // A cloud save recovered on the other stage is applied here once; the mark goes first, so a
    // restore that fails is not tried again at every start.
    if (info().appliesRecoveredSave && prefs_.getInt(k::MoonCloud) == 1) {
        prefs_.setInt(k::MoonCloud, 0);
        save_.UpdateAccept();
    }
    saver = prefs_.getInt(k::saver);
    cloudsave = saver == 1;
    CloudSaveButtonActive->setActive(cloudsave);
    CloudSaveButtonDeactive->setActive(!cloudsave);
    save_.startSaveAuto();
    dil = prefs_.getInt(k::dil);
    // The 2x reward ends with every scene start.
    reklamdeger = 0;
    prefs_.setInt(k::odul, 0);
    reklam = false;
    showGreeting();
    readAmounts();
    purchases_.start();
    save_.offlineEarn();
    moneyplusButton->setActive(services_.dev);
}

// The tutorial greets a first run that has never been through a rebirth.
void StageController::showGreeting() {
    tutstarter = prefs_.getInt(tutorialKey_);
    if (!info().repairsMultiplierAtStart) rebirthCarpan = prefs_.getInt(k::reb);
    if (tutstarter != 0 || rebirthCarpan != 1) return;
    tutmenu->setActive(true);
    if (tutlvl < 1) texts_.greeting.write(tuttext, dil);
}

// The amounts held and what the payouts and the tap pay, before the items' start-up repairs
// those of a stage bought nothing of.
void StageController::readAmounts() {
    for (Payout& p : payouts_) {
        *p.owned = prefs_.store().getFloat(p.ownedKey);
        *p.perCycle = prefs_.store().getFloat(p.perCycleKey);
        *p.cycle = prefs_.store().getInt(p.cycleKey);
    }
    *perTap_ = prefs_.store().getFloat(perTapKey_);
}

}  // namespace stage
