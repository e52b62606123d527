#pragma once
// What a stage controller hands to the saving, clock and cloud units: its stage, the fields they
// read and write, and the two steps that differ between the stages. The units are written once
// for both stages; the controller owns them and they live as long as its scene.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/keys.h"
#include "core/stage_id.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "i18n/texts.h"

namespace persistence {

using core::FieldRef;
using core::Stage;

// A currency the offline earnings pay: the amount owned (saved under key), its yield per cycle
// and its cycle length in whole seconds (0 while never bought).
struct Currency {
    float* owned = nullptr;
    core::Key key{};
    const float* perCycle = nullptr;
    const int32_t* cycleSeconds = nullptr;
    const i18n::texts::WelcomeCaptions* captions = &i18n::texts::eggWelcome;
};

// Everything the shared units need to know of a stage; they hold no branch on which stage it is.
struct StageDescription {
    Stage stage = Stage::Farm;  // whose saved-field rows and cloud variables are its own
    Stage other = Stage::Moon;  // whose values a cloud recovery here writes to the store only
    Currency first;             // farm eggs, moon eggs
    Currency second;            // golden eggs, pure eggs
    int32_t* rebirthCarpan = nullptr;
    int32_t* dil = nullptr;
    int32_t* moon = nullptr;
    int32_t* saver = nullptr;
    bool* cloudsave = nullptr;
    // The controller's fields by name; a cloud variable of its stage whose saved-field row names
    // a field it lacks is saved from and restored to its store key.
    core::Fields fields;

    // How often the connection is retried while offline, in seconds.
    double reconnectSeconds = 3.0;
    // The cloud question that names the place and the multiplier.
    const i18n::Text* cloudQuestion = &i18n::texts::questionCheckFarm;
    // Where the question reads the save's place: the controller's field, or the store.
    bool placeFromStore = false;
    // A recovery always writes the other stage's values to the store (the moon), or only when the
    // recovered save is on the moon, marking it for the moon scene (the farm).
    bool recoversOtherStageAlways = false;
    // The achievements unlocked by the first currency held on this stage.
    std::vector<std::string_view> achievements;
    // Opening the cloud menu closes the reset question: the farm's `no`, the moon's `nosure`.
    std::function<void()> closeResetConfirm;
    // After a recovery: the farm covers the screen and then loads scene 0 (`loadscene`), the moon
    // loads scene 0 at once.
    std::function<void()> restart;
};

// The stage's own data (what differs between the stages), with every field pointer still unset
// for the controller to bind.
StageDescription describe(Stage stage);

}  // namespace persistence
