// AutoEgg: the farm's fields by name and the launch to the moon.
#include "farm/auto_egg.h"

namespace farm {

namespace k = core::keys;

AutoEgg::AutoEgg(core::Services& services, const stage::Balance& balance,
                 const i18n::StageTexts& texts)
    : StageController(services, {core::Stage::Farm, balance, texts}, fields().bind(*this)) {}

const core::FieldList<AutoEgg>& AutoEgg::fields() {
    static const core::FieldList<AutoEgg> list = {
#define FIELD(type, name, value) STAGE_FIELD(AutoEgg, name),
#include "farm/auto_egg_fields.def"
#undef FIELD
    };
    return list;
}

std::vector<stage::Purchases::Routine> AutoEgg::stageRoutines() {
    return {{std::string(kRoutines[0]), [this] { launch(); }}};
}

void AutoEgg::launch() {
    cloudsave = false;
    if (services_.cloud)
        persistence::CloudVariables::saveMoonLaunch(*services_.cloud, moonStartPrices);
    // The moon pays no offline earnings for the time before its first quit.
    prefs_.setString(k::dateQuit, "");
    leave();
}

}  // namespace farm
