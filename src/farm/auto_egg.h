#pragma once
// The farm scene's controller: the stage controller given the farm's data (assets/balance/
// farm.json, assets/texts/farm.json and the farm scene), the farm's own fields and the launch to
// the moon.
#include <string_view>
#include <vector>

#include "stage/controller.h"

namespace farm {

class AutoEgg : public stage::StageController {
public:
    // The launch row's routine.
    static constexpr std::string_view kRoutines[] = {"launch"};

    AutoEgg(core::Services& services, const stage::Balance& balance, const i18n::StageTexts& texts);

#define FIELD(type, name, value) type name = value;
#include "farm/auto_egg_fields.def"
#undef FIELD
    // The farm's own fields by name.
    static const core::FieldList<AutoEgg>& fields();

    // What the launch writes to the cloud as the moon's first prices; the moon's balance gives
    // them, set when the controller is made.
    std::vector<persistence::StartPrice> moonStartPrices;

private:
    std::vector<stage::Purchases::Routine> stageRoutines() override;
    // Once its price is paid the farm is left for the moon for good: its values stay in the
    // store untouched until the next rebirth wipes them.
    void launch();
};

}  // namespace farm
