// StageController's per-frame refresh: the store is the shared state of the scene, so every
// label, slider and rate is redrawn from it, whoever wrote it. The two amounts held are the
// fields' own; what else is re-read, each item's row and each currency say. The store itself is
// read again only after it changed (the refresh steps only read it): between changes the fields
// get what it held at the last read. A frame in which neither the store nor a field the refresh
// reads changed has nothing new to show: only the payout bar, which moves with time, is redrawn.
#include <algorithm>

#include "core/format.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "i18n/text_table.h"
#include "stage/controller.h"

namespace stage {

namespace k = core::keys;

namespace {
// A label keeps its text, and its storage, while it already reads the same.
void show(std::string& text, const std::string& now) {
    if (text != now) text = now;
}
}  // namespace

void StageController::update() {
    if (leaving_) return;
    const bool reread = watch_.changed(prefs_.store());
    if (reread) readStore();
    const bool refresh = fieldWatch_.changed() || reread || refreshAgain_;
    if (refresh) {
        dil = stored_.dil;
        purchases_.refresh();
        refreshAmounts();
        reklamdeger = stored_.reklamdeger;
        refreshSliders();
        purchases_.markPrices();
    }
    refreshRate();  // the bar moves with time
    if (refresh || Object::activeChanges() != seenActive_) {
        seenActive_ = Object::activeChanges();
        refreshFirstRun();
    }
    if (refresh) {
        // Read last, as it may write the multiplier back: the next frame then reads again.
        if (reread) stored_.rebirthCarpan = prefs_.rebirthMultiplier();
        rebirthCarpan = stored_.rebirthCarpan;
        show(rebirthTextStat->text, rebirthText_.of(rebirthCarpan, "x"));
    }
    // Fields only; the second amount waits a frame while the first is repaired.
    if (*payouts_[0].owned < 0) {
        *payouts_[0].owned = 0;
    } else if (*payouts_[1].owned < 0) {
        *payouts_[1].owned = 0;
    }
    if (refresh) refreshAgain_ = fieldWatch_.changed();
    if (reklamdeger == 1) rewards.startSayacikix();
    save_.update();
    if (services_.device.platform() == platform::RuntimePlatform::Android &&
        services_.device.backKeyReleased())
        services_.device.quitApp();
}

void StageController::readStore() {
    stored_.dil = prefs_.getInt(k::dil);
    stored_.reklamdeger = prefs_.getInt(k::odul);
    for (Payout& p : payouts_) {
        p.storedPerCycle = prefs_.store().getFloat(p.perCycleKey);
        if (p.info->cycleEveryFrame) p.storedCycle = prefs_.store().getInt(p.cycleKey);
    }
    stored_.perTap = prefs_.store().getFloat(perTapKey_);
}

// The amounts, what each payout and a tap bring and the cycles. reklamdeger and rebirthCarpan
// are still the values read late in the previous frame.
void StageController::refreshAmounts() {
    for (Payout& p : payouts_) {
        *p.perCycle = p.storedPerCycle;
        if (p.info->cycleEveryFrame) *p.cycle = p.storedCycle;
        show(p.label->text, p.ownedText.of(*p.owned));
        // A language without the unit leaves the label as it was.
        if (auto unit = texts_.secondsUnit.in(dil))
            show(p.cycleLabel->text, p.cycleText.of(*p.cycle, *unit));
        // A reward state the game does not know leaves a doubled payout's label as it was.
        const bool doubled = p.info->doubledByReward && reklamdeger == 1;
        if (p.info->doubledByReward && !doubled && reklamdeger != 0) continue;
        float paid = *p.perCycle * rebirthCarpan;
        show(p.perCycleLabel->text, p.perCycleText.of(doubled ? paid * 2 : paid));
    }
    // Taps are never doubled.
    *perTap_ = stored_.perTap;
    show(perTapLabel_->text, perTapText_.of(*perTap_ * rebirthCarpan));
}

void StageController::refreshSliders() {
    for (Slider& s : sliders_) {
        if (s.shown == *s.level) continue;
        s.shown = *s.level;
        s.slider->value = static_cast<float>(*s.level);
    }
}

void StageController::refreshRate() {
    const Payout& p = payouts_[0];
    bool producing = *p.flag && p.startedAt >= 0 && *p.cycle > 0;
    rateText->setActive(producing);
    payoutBar->setActive(producing);
    if (!producing) return;
    float perCycle = *p.perCycle * rebirthCarpan * (reklamdeger == 1 ? 2 : 1);
    float rate = perCycle / *p.cycle;
    // The text is made again only when the rate or the language changes.
    if (rate != shownRate_ || dil != shownRateDil_) {
        if (auto t = texts_.perSecond.in(dil))
            i18n::fillInto(rateText->text, *t, {{"rate", core::formatRate(rate)}});
        shownRate_ = rate;
        shownRateDil_ = dil;
    }
    payoutBar->value =
        static_cast<float>(std::clamp((engine().time() - p.startedAt) / *p.cycle, 0.0, 1.0));
}

void StageController::refreshFirstRun() {
    // Not over the tutorial or an open panel; the scene is looked through only on a first run.
    bool first =
        !purchases_.anyBought() && rebirthCarpan <= 1 && !tutmenu->visible() && !scene->topPanel();
    bool canBuy = first && purchases_.canBuy(firstPurchase_);
    firstTapHint->setActive(first && !canBuy);
    firstUpgradeHint->setActive(first && canBuy);
}

}  // namespace stage
