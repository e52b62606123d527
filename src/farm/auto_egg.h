#pragma once
// The farm scene's controller: the stage controller given the farm's data (assets/balance/
// farm.json, assets/texts/farm.json and the farm scene), the farm's own fields, the launch to
// the moon and the suit chicken's panel.
#include <string>
#include <vector>

#include "stage/controller.h"

namespace farm {

class AutoEgg : public stage::StageController {
public:
    AutoEgg(core::Services& services, const stage::Balance& balance, const i18n::StageTexts& texts);

    // The farm's own fields by name, and what a farm balance file is checked against (besides
    // the scene's objects).
    static const core::FieldList<AutoEgg>& fields();
    static stage::StageSchema schema();

    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;

#define FIELD(type, name, value) type name = value;
#include "farm/auto_egg_fields.def"
#undef FIELD

    // Flips the suit chicken's panel.
    void suitchickenPanelAcKapat();
    engine::Object* suitChickenPanel = nullptr;

    // What the launch writes to the cloud as the moon's first prices; the moon's balance gives
    // them, set when the controller is made.
    std::vector<persistence::StartPrice> moonStartPrices;

private:
    std::vector<stage::Purchases::Routine> stageRoutines() override;
    // The launch row's routine, once its price is paid: the farm is left for the moon for good,
    // its values stay in the store untouched until the next rebirth wipes them.
    void launch();
};

}  // namespace farm
