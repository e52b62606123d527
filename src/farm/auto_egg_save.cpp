// AutoEgg: what the shared saving, clock and cloud code needs to know of the farm.
#include "farm/auto_egg.h"
#include "persistence/cloud_variables.h"

namespace farm {

namespace k = core::keys;

persistence::StageDescription AutoEgg::describeStage() {
    persistence::StageDescription d;
    d.stage = persistence::Stage::Farm;
    d.first = {&egg, k::egg, &eggmiktar, &beklemesuresi};
    d.second = {&goldegg, k::goldegg, &goldeggmiktar, &goldbeklemesuresi};
    d.rebirthCarpan = &rebirthCarpan;
    d.dil = &dil;
    d.moon = &moon;
    d.saver = &saver;
    d.cloudsave = &cloudsave;
    // Each farm cloud variable and the field of the same name.
    d.fields = {
        {"egg", &egg},
        {"goldegg", &goldegg},
        {"eggmiktar", &eggmiktar},
        {"beklemesuresi", &beklemesuresi},
        {"taptoplam", &taptoplam},
        {"goldeggmiktar", &goldeggmiktar},
        {"goldbeklemesuresi", &goldbeklemesuresi},
        {"tavuklvl", &tavuklvl},
        {"priceint", &priceint},
        {"egglvl", &egglvl},
        {"priceegg", &priceegg},
        {"taplvl", &taplvl},
        {"tappricestring", &tappricestring},
        {"foragelvl", &foragelvl},
        {"haylvl", &haylvl},
        {"haypricestring", &haypricestring},
        {"shovellvl", &shovellvl},
        {"shovelpricestring", &shovelpricestring},
        {"broomlvl", &broomlvl},
        {"broompricestring", &broompricestring},
        {"barrellvl", &barrellvl},
        {"barrelpricestring", &barrelpricestring},
        {"eggdeclvl", &eggdeclvl},
        {"eggdecpricestring", &eggdecpricestring},
        {"treelvl", &treelvl},
        {"treepricestring", &treepricestring},
        {"lanternlvl", &lanternlvl},
        {"lanternpricestring", &lanternpricestring},
        {"fertilizerlvl", &fertilizerlvl},
        {"fertilizerpricestring", &fertilizerpricestring},
        {"tutstarter", &tutstarter},
    };
    d.closeResetConfirm = [this] { no(); };
    d.restart = [this] { startLoadScene(); };
    return d;
}

}  // namespace farm
