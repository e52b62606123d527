// MoonAutoEgg's earnings: the chicken and pure-egg payouts, the tap on the moon and the falling
// eggs.
#include <optional>

#include "core/format.h"
#include "engine/scene.h"
#include "moon/moon_auto_egg.h"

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

namespace {

// A copy of the first template at a random one of the points; nothing if the scene has none.
void spawnAtRandomPoint(engine::Scene& scene, platform::Device& device,
                        const std::vector<Object*>& points, const std::vector<Object*>& templates,
                        float rotation) {
    if (points.empty() || templates.empty()) return;
    int i = device.randomRange(0, static_cast<int>(points.size()));
    if (i < 0 || i >= static_cast<int>(points.size())) return;
    const Object* p = points[static_cast<size_t>(i)];
    scene.spawn(*templates.front(), {p->x, p->y}, rotation);
}

}  // namespace

void MoonAutoEgg::spawnEggs() {
    spawnAtRandomPoint(*scene, services_.device, spawnPoints, eggTemplates, object->rotation);
}

void MoonAutoEgg::spawnGoldEggs() {
    spawnAtRandomPoint(*scene, services_.device, GoldspawnPoints, GoldeggTemplates,
                       object->rotation);
}

}  // namespace moon
