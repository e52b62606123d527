// AutoEgg: what the shared saving, clock and cloud code needs to know of the farm.
#include "farm/auto_egg.h"

namespace farm {

namespace k = core::keys;

persistence::StageDescription AutoEgg::describeStage() {
    persistence::StageDescription d = persistence::describe(core::Stage::Farm);
    d.first = {&egg, k::egg, &eggmiktar, &beklemesuresi, d.first.captions};
    d.second = {&goldegg, k::goldegg, &goldeggmiktar, &goldbeklemesuresi, d.second.captions};
    d.rebirthCarpan = &rebirthCarpan;
    d.dil = &dil;
    d.moon = &moon;
    d.saver = &saver;
    d.cloudsave = &cloudsave;
    d.fields = fields().bind(*this);
    d.closeResetConfirm = [this] { no(); };
    d.restart = [this] { startLoadScene(); };
    return d;
}

}  // namespace farm
