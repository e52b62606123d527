#include "persistence/stage.h"

namespace persistence {

StageDescription describe(Stage stage) {
    namespace t = i18n::texts;
    StageDescription d;
    d.stage = stage;
    if (stage == Stage::Farm) {
        d.other = Stage::Moon;
        d.reconnectSeconds = 3.0;
        d.cloudQuestion = &t::questionCheckFarm;
        d.achievements = {"yuzYumurta", "onBinYumurta", "mYumurta", "bYumurta"};
        return d;
    }
    d.other = Stage::Farm;
    d.reconnectSeconds = 2.0;
    d.cloudQuestion = &t::questionCheckMoon;
    // The moon reads the save's place from the store; its recovery always writes the farm's half.
    d.placeFromStore = true;
    d.recoversOtherStageAlways = true;
    d.second.captions = &t::pureEggWelcome;
    d.achievements = {"morYuzYumurta", "morOnBinYumurta", "morMYumurta", "morBYumurta"};
    return d;
}

}  // namespace persistence
