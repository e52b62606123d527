#pragma once
// The rows of saved_fields.def as data: which store key holds which controller field, and under
// which cloud variable it travels.
#include <span>
#include <string_view>
#include <vector>

#include "core/keys.h"
#include "core/stage_id.h"

namespace core {

enum class SavedGroup { Shared, FarmState, FarmTexts, MoonState, MoonTexts };

// What a value is, for telling a sane one from one no play can produce.
enum class ValueKind { Amount, Level, Cycle, Flag, Language, StageFlag, Multiplier, Text };

struct SavedField {
    Key key;
    std::string_view cloud;  // "" when the value never goes to the cloud
    std::string_view field;  // "" when no controller holds it in a field
    SavedGroup group;
    ValueKind kind;
};

std::span<const SavedField> savedFields();
// The rows of one group, in file order.
std::vector<const SavedField*> savedGroup(SavedGroup group);
// The stage's own state and next-purchase-text groups.
SavedGroup stateGroup(Stage stage);
SavedGroup textGroup(Stage stage);
// The row of a controller field of this stage (its own groups first, then the shared ones);
// nullptr for a field that is not saved.
const SavedField* savedField(Stage stage, std::string_view field);

}  // namespace core
