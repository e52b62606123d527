#include "persistence/stage.h"

namespace persistence {

namespace {

namespace t = i18n::texts;

// What differs between the stages, one row each, in the order of core::Stage.
struct StageRow {
    Stage stage, other;
    double reconnectSeconds;
    const i18n::Text* cloudQuestion;
    bool placeFromStore;
    bool recoversOtherStageAlways;
    const t::WelcomeCaptions* secondCaptions;
    std::string_view achievements[4];
};

const StageRow kStages[] = {
    {Stage::Farm,
     Stage::Moon,
     3.0,
     &t::questionCheckFarm,
     false,
     false,
     &t::eggWelcome,
     {"yuzYumurta", "onBinYumurta", "mYumurta", "bYumurta"}},
    // The moon reads the save's place from the store; its recovery always writes the farm's half.
    {Stage::Moon,
     Stage::Farm,
     2.0,
     &t::questionCheckMoon,
     true,
     true,
     &t::pureEggWelcome,
     {"morYuzYumurta", "morOnBinYumurta", "morMYumurta", "morBYumurta"}},
};

}  // namespace

StageDescription describe(Stage stage) {
    const StageRow& row = kStages[static_cast<size_t>(stage)];
    StageDescription d;
    d.stage = row.stage;
    d.other = row.other;
    d.reconnectSeconds = row.reconnectSeconds;
    d.cloudQuestion = row.cloudQuestion;
    d.placeFromStore = row.placeFromStore;
    d.recoversOtherStageAlways = row.recoversOtherStageAlways;
    d.second.captions = row.secondCaptions;
    d.achievements.assign(std::begin(row.achievements), std::end(row.achievements));
    return d;
}

}  // namespace persistence
