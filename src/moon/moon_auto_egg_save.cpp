// MoonAutoEgg: what the shared saving, clock and cloud code needs to know of the moon.
#include "engine/engine.h"
#include "engine/scene.h"
#include "moon/moon_auto_egg.h"

namespace moon {

namespace k = core::keys;

persistence::StageDescription MoonAutoEgg::describeStage() {
    persistence::StageDescription d = persistence::describe(core::Stage::Moon);
    d.first = {&egg, k::pegg, &eggmiktar, &otoeggbekle, d.first.captions};
    d.second = {&pureegg, k::pureegg, &pureeggmiktar, &pureeggbekle, d.second.captions};
    d.rebirthCarpan = &rebirthCarpan;
    d.dil = &dil;
    d.moon = &moon;
    d.saver = &saver;
    d.cloudsave = &cloudsave;
    d.fields = fields().bind(*this);
    d.closeResetConfirm = [this] { nosure(); };
    // The moon leaves for the loading scene at once after a recovery.
    d.restart = [this] { engine().loadScene(core::scenes::kLoading); };
    return d;
}

}  // namespace moon
