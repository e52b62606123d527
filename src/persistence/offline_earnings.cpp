/*
 * Pays production for the time between two clock readings. A pause or quit stores the current time
 * under dateQuit; offlineEarn, run on return, turns the difference into whole cycles for the
 * stage's two currencies and empties the key. While the clock still awaits a reading, a routine on
 * the owner polls each frame and pays afterwards. bind has to come first, because paying writes
 * through the labels and panel it finds.
 */
#include "persistence/offline_earnings.h"

#include "core/format.h"
#include "engine/engine.h"
#include "i18n/language.h"
#include "i18n/texts.h"
#include "persistence/time_cal.h"

namespace persistence {

void OfflineEarnings::bind(engine::Binder& b, engine::Component& owner) {
    owner_ = &owner;
    welcomePanel = b.object("welcomePanel");
    WelcomeBackText = b.label("WelcomeBackText");
    YouEarnedText = b.label("YouEarnedText");
    EarnEggText = b.label("EarnEggText");
    EarnGoldText = b.label("EarnGoldText");
}

void OfflineEarnings::storeQuitTime() {
    // On any early return the key keeps its earlier content.
    if (!services_.device.reachable() || !services_.clock) return;
    std::string text = quitTimeText(services_.clock->UtcNow());
    if (text.empty()) return;
    services_.prefs().setString(core::keys::dateQuit, text);
    log("App Quit:" + text);
}

void OfflineEarnings::onApplicationPause(bool pause) {
    engine::Engine* eng = owner_ ? owner_->engineOrNull() : nullptr;
    if (pause) {
        storeQuitTime();
        if (services_.device.reachable() && eng) eng->setTimeScale(0);
        return;
    }
    // Restored without asking for a connection, so one lost during the pause cannot leave game
    // time stopped.
    if (eng) eng->setTimeScale(1);
    if (services_.device.reachable()) offlineEarn();
}

void OfflineEarnings::onApplicationQuit() {
    storeQuitTime();
}

void OfflineEarnings::offlineEarn() {
    if (!services_.device.reachable() || !services_.clock) return;
    // The time away is only as good as the clock: a device clock moved on must not be paid
    // before the network has had its say (the query is bounded, so this wait is too).
    if (services_.clock->awaitingReading() && owner_) {
        // Without an owner no routine can wait, so the payment below goes ahead at once.
        owner_->startRoutine(payWhenTheClockAnswers(), "payWhenTheClockAnswers");
        return;
    }
    payTimeAway();
}

engine::Routine OfflineEarnings::payWhenTheClockAnswers() {
    while (services_.clock && services_.clock->awaitingReading()) co_await engine::next_frame();
    // The connection may have dropped during the wait; dateQuit then stays stored, still unpaid.
    if (services_.device.reachable()) payTimeAway();
}

void OfflineEarnings::payTimeAway() {
    core::Prefs prefs = services_.prefs();
    UtcTime now = services_.clock->UtcNow();
    std::string quitText = prefs.getString(core::keys::dateQuit);
    if (!quitText.empty()) {
        std::optional<UtcTime> quit = parseQuitTime(quitText);
        if (!quit) {
            log("dateQuit '" + quitText + "' is not a time this game wrote; nothing is owed");
        } else if (now > *quit) {
            int64_t away = (now.ms - quit->ms) / 1000;
            log("quit for: " + std::to_string(away) + "  seconds");
            bool capped = away > kMaxSecondsAway;
            // Capping comes before the narrowing, so the value fits: 4000 s away counts as 1800,
            // while exactly 1800 is not marked capped.
            int32_t counted = capped ? kMaxSecondsAway : static_cast<int32_t>(away);
            // Two separate calls, since joining them with || would skip the second currency once
            // the first had paid.
            bool eggs = pay(stage_.first, counted, capped, EarnEggText);
            bool second = pay(stage_.second, counted, capped, EarnGoldText);
            if (eggs || second) showPaidRows(eggs, second);
        }
    }
    // Reached on every path, so one absence is paid once; an unreadable time, or one not before
    // now, is dropped too.
    prefs.setString(core::keys::dateQuit, "");
}

bool OfflineEarnings::pay(const Currency& c, int32_t away, bool capped,
                          engine::Object* amountLabel) {
    int32_t cycle = *c.cycleSeconds;
    // A cycle of 0 would divide by zero below. The absence must exceed one cycle: with a cycle of
    // 60, 60 s pays nothing and 61 s pays one.
    if (cycle < 1 || cycle >= away) return false;
    startWelcomePanelSayac();
    // The integer division drops the unfinished cycle: 100 s at a cycle of 30 gives 3, and with
    // 2.5 per cycle and a multiplier of 2 that earns 15.
    float cycles = static_cast<float>(away / cycle);
    float earned = *c.perCycle * cycles * static_cast<float>(*stage_.rebirthCarpan);
    *c.owned = *c.owned + earned;
    services_.prefs().setFloat(c.key, *c.owned);
    amountLabel->text = core::formatAmount(earned);
    const i18n::texts::WelcomeCaptions& w = *c.captions;
    // The amount is already credited and saved here, so an unwritten title skips only the caption.
    if (!i18n::write(WelcomeBackText, w.title, *stage_.dil)) return true;
    i18n::write(YouEarnedText, capped ? w.capped : w.caption, *stage_.dil);
    return true;
}

// The panel shows a row for each currency paid, an unpaid one hidden; a lone row stands in the
// middle of the two rows' places. A scene whose amounts are not in rows of their own keeps
// them as they are.
void OfflineEarnings::showPaidRows(bool first, bool second) {
    engine::Object* rows[2] = {EarnEggText->parent, EarnGoldText->parent};
    // Hiding a row that is the panel itself, or shared by both amounts, would hide more than the
    // unpaid currency.
    if (rows[0] == welcomePanel || rows[1] == welcomePanel || rows[0] == rows[1]) return;
    // Remembered once, because the lines below move the rows and a later reading could take a
    // moved place for home. With homes 100 and 200, a lone row stands at 150.
    if (rowHomes_.empty()) rowHomes_ = {rows[0]->y, rows[1]->y};
    rows[0]->setActive(first);
    rows[1]->setActive(second);
    float middle = (rowHomes_[0] + rowHomes_[1]) / 2;
    rows[0]->y = second ? rowHomes_[0] : middle;
    rows[1]->y = first ? rowHomes_[1] : middle;
}

void OfflineEarnings::startWelcomePanelSayac() {
    if (owner_) owner_->startRoutine(welcomePanelSayac(), "welcomePanelSayac");
}

engine::Routine OfflineEarnings::welcomePanelSayac() {
    welcomePanel->setActive(true);
    co_await engine::wait(3);
    welcomePanel->setActive(false);
}

}  // namespace persistence
