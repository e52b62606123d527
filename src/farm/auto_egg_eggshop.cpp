// AutoEgg's egg shop (golden eggs for eggs), the moon launch's button and the scene-change cover.
#include "engine/engine.h"
#include "farm/auto_egg.h"
#include "farm/farm_tables.h"

namespace farm {

namespace k = core::keys;

void AutoEgg::buyEggOne() {
    buyEggPack(0);
}
void AutoEgg::buyEggTwo() {
    buyEggPack(1);
}
void AutoEgg::buyEggThree() {
    buyEggPack(2);
}

void AutoEgg::buyEggPack(int pack) {
    const EggPack& p = eggPacks()[static_cast<size_t>(pack)];
    if (goldegg < p.goldenEggs) {
        startNotice(Notice::notEEggShop);
        return;
    }
    goldegg -= p.goldenEggs;
    prefs_.setFloat(k::goldegg, goldegg);
    egg += p.eggs;
    prefs_.setFloat(k::egg, egg);
    services_.play(core::Cue::Purchase);
}

// The launch lands with the moon stage; until then the moon row's button does nothing.
void AutoEgg::reachthemoon() {}

void AutoEgg::startLoadScene() {
    startRoutine(loadscene(), "loadscene");
}

engine::Routine AutoEgg::loadscene() {
    black->setActive(true);
    co_await engine::wait(3.0);
    engine().loadScene(0);
}

}  // namespace farm
