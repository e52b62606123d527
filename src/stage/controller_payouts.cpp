// StageController's earnings: the two payouts on their cycles, the tap on the field and the eggs
// that fall for them.
#include <optional>

#include "core/format.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "stage/controller.h"

namespace stage {

void StageController::startPayout(size_t currency) {
    startRoutine(payout(currency), payouts_[currency].info->routine);
}

engine::Routine StageController::payout(size_t currency) {
    Payout& p = payouts_[currency];
    *p.cycle = prefs_.store().getInt(p.cycleKey);
    while (*p.flag) {
        p.startedAt = engine().time();
        // The field as it stands now: a cooldown bought during this wait applies from the next.
        co_await engine::wait(*p.cycle);
        // The reset and the rebirth clear the flag before they wipe the store; nothing may be
        // written into the next game.
        if (!*p.flag || leaving_) co_return;
        if (!p.info->doubledByReward) {
            pay(p, *p.perCycle * rebirthCarpan);
        } else if (reklamdeger == 1) {
            reklam = true;
            pay(p, *p.perCycle * 2 * rebirthCarpan);
        } else if (reklamdeger == 0) {
            reklam = false;
            pay(p, *p.perCycle * rebirthCarpan);
        }
        spawnAtRandomPoint(p);
    }
}

void StageController::pay(Payout& p, float amount) {
    *p.owned += amount;
    prefs_.store().setFloat(p.ownedKey, *p.owned);
}

void StageController::moneyUp() {
    if (leaving_) return;
    Payout& first = payouts_[0];
    float earned = *perTap_ * rebirthCarpan;
    pay(first, earned);
    std::optional<engine::Vec2> at = scene->pressPoint();
    if (!at) {
        spawnAtRandomPoint(first);
        return;
    }
    // The answer stands where the finger was: "+N" rising, the counter pulsing, an egg
    // dropping from just above the tap and its sound.
    scene->popup("+" + core::formatAmount(earned), *at);
    first.label->play("bump", engine().time());
    services_.play(core::Cue::Tap);
    spawnEggAt(*at);
}

void StageController::spawnEggAt(engine::Vec2 screenPoint) {
    if (!payouts_[0].templ) return;
    auto w = static_cast<float>(engine().screenWidth());
    auto h = static_cast<float>(engine().screenHeight());
    const float above = 12 * scene->layout().scale();  // just clear of the fingertip
    float fromBottom = h - (screenPoint.y - above);    // the camera counts y from the bottom
    engine::Vec2 at = scene->camera().screenToWorld(screenPoint.x, fromBottom, w, h);
    scene->spawn(*payouts_[0].templ, at, object->rotation);
}

// A copy of the currency's falling egg at a random one of its points; nothing if the scene has
// none.
void StageController::spawnAtRandomPoint(const Payout& p) {
    if (p.points.empty() || !p.templ) return;
    int i = services_.device.randomRange(0, static_cast<int>(p.points.size()));
    if (i < 0 || i >= static_cast<int>(p.points.size())) return;
    const Object* point = p.points[static_cast<size_t>(i)];
    scene->spawn(*p.templ, {point->x, point->y}, object->rotation);
}

}  // namespace stage
