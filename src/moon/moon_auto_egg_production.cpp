// MoonAutoEgg's earnings: the chicken and pure-egg payouts, the tap on the moon and the falling
// eggs.
#include <optional>

#include "core/format.h"
#include "engine/scene.h"
#include "moon/moon_auto_egg.h"
#include "stage/falling_eggs.h"

namespace moon {

namespace k = core::keys;

engine::Routine MoonAutoEgg::autopegg() {
    otoeggbekle = prefs_.getInt(k::otopeggbekle);
    while (otopegg) {
        // The field as it stands now: a cooldown bought during this wait applies from the next.
        co_await engine::wait(otoeggbekle);
        // The rebirth and the reset clear the flag before they wipe the store; nothing may be
        // written into the next game.
        if (!otopegg || leaving_) co_return;
        if (reklamdeger == 1) {
            reklam = true;
            egg += eggmiktar * 2 * rebirthCarpan;
            prefs_.setFloat(k::pegg, egg);
        } else if (reklamdeger == 0) {
            reklam = false;
            egg += eggmiktar * rebirthCarpan;
            prefs_.setFloat(k::pegg, egg);
        }
        spawnEggs();
    }
}

engine::Routine MoonAutoEgg::autopureegg() {
    pureeggbekle = prefs_.getInt(k::pureeggbekle);
    while (otopureegg) {
        co_await engine::wait(pureeggbekle);
        if (!otopureegg || leaving_) co_return;
        // The 2x reward doubles moon eggs only.
        pureegg += pureeggmiktar * rebirthCarpan;
        prefs_.setFloat(k::pureegg, pureegg);
        spawnGoldEggs();
    }
}

void MoonAutoEgg::moneyUp() {
    if (leaving_) return;
    float earned = tiklatmiktar * rebirthCarpan;
    egg += earned;
    prefs_.setFloat(k::pegg, egg);
    spawnEggs();
    // As on the farm: "+N" rises from where the finger was, with the tap's sound.
    if (std::optional<engine::Vec2> at = scene->pressPoint()) {
        scene->popup("+" + core::formatAmount(earned), *at);
        services_.play(core::Cue::Tap);
    }
}

void MoonAutoEgg::spawnEggs() {
    stage::spawnAtRandomPoint(*scene, services_.device, spawnPoints, eggTemplates,
                              object->rotation);
}

void MoonAutoEgg::spawnGoldEggs() {
    stage::spawnAtRandomPoint(*scene, services_.device, GoldspawnPoints, GoldeggTemplates,
                              object->rotation);
}

}  // namespace moon
