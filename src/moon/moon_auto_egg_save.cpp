// MoonAutoEgg: what the shared saving, clock and cloud code needs to know of the moon.
#include "engine/engine.h"
#include "engine/scene.h"
#include "moon/moon_auto_egg.h"

namespace moon {

namespace k = core::keys;

persistence::StageDescription MoonAutoEgg::describeStage() {
    persistence::StageDescription d;
    d.stage = persistence::Stage::Moon;
    d.first = {&egg, k::pegg, &eggmiktar, &otoeggbekle};
    d.second = {&pureegg, k::pureegg, &pureeggmiktar, &pureeggbekle};
    d.rebirthCarpan = &rebirthCarpan;
    d.dil = &dil;
    d.moon = &moon;
    d.saver = &saver;
    d.cloudsave = &cloudsave;
    // Each moon cloud variable and the field it is saved from and restored to.
    d.fields = {
        {"eggm", &egg},
        {"tiklatmiktar", &tiklatmiktar},
        {"pureegg", &pureegg},
        {"chicklvl", &chicklvl},
        {"chickpricestring", &chickpricestring},
        {"eggmiktarm", &eggmiktar},
        {"otoeggbekle", &otoeggbekle},
        {"cracklvl", &cracklvl},
        {"crackpricestring", &crackpricestring},
        {"tapplvl", &tapplvl},
        {"tapppricestring", &tapppricestring},
        {"pureegglvl", &pureegglvl},
        {"pureeggpricestring", &pureeggpricestring},
        {"pureeggmiktar", &pureeggmiktar},
        {"pureeggbekle", &pureeggbekle},
        {"reactorlvl", &reactorlvl},
        {"reactorpricestring", &reactorpricestring},
        {"shiplvl", &shiplvl},
        {"lightlvl", &lightlvl},
        {"lightpricestring", &lightpricestring},
        {"adlightlvl", &adlightlvl},
        {"adlightpricestring", &adlightpricestring},
        {"antennalvl", &antennalvl},
        {"antennapricestring", &antennapricestring},
        {"serverlvl", &serverlvl},
        {"serverpricestring", &serverpricestring},
        {"fuellvl", &fuellvl},
        {"fuelpricestring", &fuelpricestring},
        {"antenlvl", &antenlvl},
        {"antenpricestring", &antenpricestring},
        {"tutstarterM", &tutstarter},
    };
    d.closeResetConfirm = [this] { nosure(); };
    // The moon leaves for the loading scene at once after a recovery.
    d.restart = [this] { engine().loadScene(core::scenes::kLoading); };
    return d;
}

}  // namespace moon
