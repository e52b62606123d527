#pragma once
// The moon scene's controller: the stage controller given the moon's data (assets/balance/
// moon.json, assets/texts/moon.json and the moon scene), the moon's own fields and the rebirth
// the ship offers.
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"
#include "stage/controller.h"

namespace moon {

using engine::Object;

class MoonAutoEgg : public stage::StageController {
public:
    // The ship row's routine: the offer of the rebirth.
    static constexpr std::string_view kRoutines[] = {"Shipp"};

    MoonAutoEgg(core::Services& services, const stage::Balance& balance,
                const i18n::StageTexts& texts);
    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;

    // The moon's own fields, and the list of them by name.
#define FIELD(type, name, value) type name = value;
#include "moon/moon_auto_egg_fields.def"
#undef FIELD
    static const core::FieldList<MoonAutoEgg>& fields();

    // The rebirth: the ship's offer and its confirmation (the panel closes as any other).
    void RebirthPanelAc();
    void RebirthYes();
    Object *rebirthPanel = nullptr, *rebirthButton = nullptr, *prestijButton = nullptr,
           *SifirlaPanel = nullptr;

private:
    std::vector<stage::Purchases::Routine> stageRoutines() override;
    void closeForRebirth();
    engine::Routine Shipp();
    engine::Routine prestijButtonBekle();
    engine::Routine Rebirth();

    // The moon's start prices as its balance gives them (the rebirth writes them to the cloud).
    std::vector<persistence::StartPrice> startPrices_;
    engine::RoutineId prestijHold_ = 0;
};

}  // namespace moon
