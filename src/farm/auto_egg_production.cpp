// AutoEgg's earnings: the chicken and golden cycles, the tap on the farm and the falling eggs.
#include "engine/scene.h"
#include "farm/auto_egg.h"

namespace farm {

namespace k = core::keys;

engine::Routine AutoEgg::EggBekle() {
    beklemesuresi = prefs_.getInt(k::bekleme);
    while (OtoEgg) {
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
    egg += taptoplam * rebirthCarpan;
    prefs_.setFloat(k::egg, egg);
    spawnEggs();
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

void AutoEgg::spawnEggs() {
    spawnAtRandomPoint(*scene, services_.device, spawnPoints, eggTemplates, object->rotation);
}

void AutoEgg::spawnGoldEggs() {
    spawnAtRandomPoint(*scene, services_.device, GoldspawnPoints, GoldeggTemplates,
                       object->rotation);
}

}  // namespace farm
