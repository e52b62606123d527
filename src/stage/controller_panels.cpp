// StageController's panels, tutorial, reset, links, developer grant and the way out of the scene.
#include "engine/engine.h"
#include "i18n/language.h"
#include "stage/controller.h"

namespace stage {

namespace k = core::keys;

// ---- Main panels: opening one closes the others; the sub-panels close with their panel ----

void StageController::openPanel(const OpenPanel& p) {
    for (const OpenPanel& other : panels_)
        if (&other != &p) closePanel(other);
    p.panel->setActive(true);
    if (info().panelsCloseTutorial) tutkapat();
}

void StageController::closePanel(const OpenPanel& p) {
    for (const OpenPanel& sub : p.subPanels) closePanel(sub);
    if (!p.subPanels.empty() && info().subPanelsCloseCloudMenu) closeCloudMenu();
    p.panel->setActive(false);
}

void StageController::openSubPanel(const OpenPanel& parent, const OpenPanel& sub) {
    for (const OpenPanel& other : parent.subPanels)
        if (&other != &sub) other.panel->setActive(false);
    if (info().subPanelsCloseCloudMenu) closeCloudMenu();
    sub.panel->setActive(true);
}

void StageController::closePanels() {
    for (const OpenPanel& p : panels_) closePanel(p);
}

void StageController::closePanel(std::string_view name) {
    for (const OpenPanel& p : panels_)
        if (p.info->panel == name) closePanel(p);
}

void StageController::toggle(const BoundToggle& t) {
    if (!t.info->log.empty()) log(t.info->log);
    *t.flag = !*t.flag;
    t.panel->setActive(*t.flag);
}

// Closing the cloud menu is all the cloud menu's own close handler does.
void StageController::closeCloudMenu() {
    save_.CloudMenuKapat();
}

// ---- Tutorial ----

void StageController::showHighlights(bool on) {
    for (Object* o : highlights_) o->setActive(on);
}

void StageController::tutac() {
    dil = prefs_.getInt(k::dil);
    tutlvl = 0;
    tutmenu->setActive(true);
    showHighlights(true);
    closePanels();
    log(std::to_string(dil));
    texts_.greeting.write(tuttext, dil);
}

void StageController::tut() {
    if (!i18n::languageOf(dil)) return;
    const auto steps = static_cast<int32_t>(texts_.tutorial.size());
    if (tutlvl < 0 || tutlvl >= steps) {
        texts_.greeting.write(tuttext, dil);
        tutmenu->setActive(false);
        showHighlights(false);
        return;
    }
    texts_.tutorial[static_cast<size_t>(tutlvl)].write(tuttext, dil);
    ++tutlvl;
    if (tutlvl == steps) {
        tutstarter = 1;
        prefs_.setInt(tutorialKey_, 1);
    }
}

void StageController::tutkapat() {
    tutlvl = 0;
    tutmenu->setActive(false);
    tutstarter = 1;
    prefs_.setInt(tutorialKey_, 1);
    showHighlights(false);
}

// ---- Reset: everything goes, the multiplier too; the cloud save is left as it was ----

void StageController::resetGame() {
    if (leaving_) return;
    leaving_ = true;
    cloudsave = false;
    for (Payout& p : payouts_) *p.flag = false;
    if (resetPanel_) closePanel(*resetPanel_);
    if (!resetCover_) return wipeAndLeave();
    resetCover_->setActive(true);
    startRoutine(SifirlaPa(), "SifirlaPa");
}

engine::Routine StageController::SifirlaPa() {
    co_await engine::wait(info().resetCover.seconds);
    wipeAndLeave();
}

void StageController::wipeAndLeave() {
    for (Payout& p : payouts_) *p.owned = 0;
    prefs_.deleteAll();
    engine().loadScene(core::scenes::kLoading);
}

// ---- Leaving for the loading scene, which opens the stage the store names ----

void StageController::leave() {
    if (!leaveCover_) {
        engine().loadScene(core::scenes::kLoading);
        return;
    }
    leaveCover_->setActive(true);
    startRoutine(loadscene(), "loadscene");
}

engine::Routine StageController::loadscene() {
    co_await engine::wait(info().leaveCover.seconds);
    engine().loadScene(core::scenes::kLoading);
}

// ---- Links and the developer grant ----

void StageController::DiscordURL() {
    services_.device.openUrl(services_.settings.chatInviteUrl);
}

void StageController::PatreonURL() {
    services_.device.openUrl(services_.settings.membershipUrl);
}

void StageController::moneyplus() {
    pay(payouts_[0], 10000000000.0f);
    pay(payouts_[1], 50000);
}

}  // namespace stage
