// AutoEgg's earnings: the chicken and golden cycles, the tap on the farm and the falling eggs.
#include <algorithm>

#include "core/format.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "farm/auto_egg.h"
#include "i18n/text_table.h"
#include "i18n/texts.h"
#include "stage/falling_eggs.h"

namespace farm {

namespace k = core::keys;

engine::Routine AutoEgg::EggBekle() {
    beklemesuresi = prefs_.getInt(k::bekleme);
    while (OtoEgg) {
        cycleStartedAt_ = engine().time();
        // The field as it stands now: a cooldown bought during this wait applies from the next.
        co_await engine::wait(beklemesuresi);
        // The reset clears the flag and the store in one step; nothing may be written after it.
        if (!OtoEgg) co_return;
        if (reklamdeger == 1) {
            reklam = true;
            egg += eggmiktar * 2 * rebirthCarpan;
            prefs_.setFloat(k::egg, egg);
        } else if (reklamdeger == 0) {
            reklam = false;
            egg += eggmiktar * rebirthCarpan;
            prefs_.setFloat(k::egg, egg);
        }
        spawnEggs();
    }
}

engine::Routine AutoEgg::GoldEggBeklee() {
    goldbeklemesuresi = prefs_.getInt(k::goldbekleme);
    while (GoldOtoEgg) {
        co_await engine::wait(goldbeklemesuresi);
        if (!GoldOtoEgg) co_return;
        goldegg += goldeggmiktar * rebirthCarpan;
        prefs_.setFloat(k::goldegg, goldegg);
        spawnGoldEggs();
    }
}

void AutoEgg::moneyUp() {
    float earned = taptoplam * rebirthCarpan;
    egg += earned;
    prefs_.setFloat(k::egg, egg);
    std::optional<engine::Vec2> at = scene->pressPoint();
    if (!at) {
        spawnEggs();
        return;
    }
    // The answer stands where the finger was: "+N" rising, the counter pulsing, an egg
    // dropping from just above the tap and its sound.
    scene->popup("+" + core::formatAmount(earned), *at);
    eggText->play("bump", engine().time());
    services_.play(core::Cue::Tap);
    spawnEggAt(*at);
}

void AutoEgg::refreshRate() {
    bool producing = OtoEgg && cycleStartedAt_ >= 0 && beklemesuresi > 0;
    rateText->setActive(producing);
    payoutBar->setActive(producing);
    if (!producing) return;
    float perCycle = eggmiktar * rebirthCarpan * (reklamdeger == 1 ? 2 : 1);
    if (auto t = i18n::texts::perSecond.in(dil))
        rateText->text = i18n::fill(*t, {{"rate", core::formatRate(perCycle / beklemesuresi)}});
    payoutBar->value = static_cast<float>(
        std::clamp((engine().time() - cycleStartedAt_) / beklemesuresi, 0.0, 1.0));
}

void AutoEgg::spawnEggAt(engine::Vec2 screenPoint) {
    if (eggTemplates.empty()) return;
    auto w = static_cast<float>(engine().screenWidth());
    auto h = static_cast<float>(engine().screenHeight());
    const float above = 12 * scene->layout().scale();  // just clear of the fingertip
    float fromBottom = h - (screenPoint.y - above);    // the camera counts y from the bottom
    engine::Vec2 p = scene->camera().screenToWorld(screenPoint.x, fromBottom, w, h);
    scene->spawn(*eggTemplates.front(), p, object->rotation);
}

void AutoEgg::spawnEggs() {
    stage::spawnAtRandomPoint(*scene, services_.device, spawnPoints, eggTemplates,
                              object->rotation);
}

void AutoEgg::spawnGoldEggs() {
    stage::spawnAtRandomPoint(*scene, services_.device, GoldspawnPoints, GoldeggTemplates,
                              object->rotation);
}

}  // namespace farm
