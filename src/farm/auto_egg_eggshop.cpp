// AutoEgg's moon launch button and the scene-change cover.
#include "engine/engine.h"
#include "farm/auto_egg.h"
#include "persistence/cloud_variables.h"

namespace farm {

namespace k = core::keys;

// 1e11 eggs (as a float 99,999,997,952) and 100,000 golden eggs leave the farm for the moon for
// good: the farm's values stay in the store untouched until the next rebirth wipes them.
void AutoEgg::reachthemoon() {
    // Once launched the press is spent: the cover runs and the store already says "moon".
    if (leaving_ || moon == 1) return;
    if (egg < 1e11f || goldegg < 100000.0f) {
        startNotice("notE");
        return;
    }
    cloudsave = false;
    egg -= 1e11f;
    prefs_.setFloat(k::egg, egg);
    goldegg -= 100000.0f;
    prefs_.setFloat(k::goldegg, goldegg);
    moon = 1;
    prefs_.setInt(k::moon, 1);
    if (services_.cloud)
        persistence::CloudVariables::saveMoonLaunch(*services_.cloud, moonStartPrices);
    // The moon pays no offline earnings for the time before its first quit.
    prefs_.setString(k::dateQuit, "");
    services_.play(core::Cue::Purchase);
    startLoadScene();
}

void AutoEgg::startLoadScene() {
    startRoutine(loadscene(), "loadscene");
}

engine::Routine AutoEgg::loadscene() {
    black->setActive(true);
    co_await engine::wait(3.0);
    engine().loadScene(core::scenes::kLoading);
}

}  // namespace farm
