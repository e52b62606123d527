/*
 * Expands the rows of saved_fields.def into one constant table and searches it by group or by
 * stage and field. The rows handed out point into that table, so they stay valid while the program
 * runs.
 */
#include "core/saved_fields.h"

namespace core {

namespace {

constexpr SavedField kRows[] = {
#define SAVED(key, type, cloud, field, group, kind) \
    {keys::key, cloud, field, SavedGroup::group, ValueKind::kind},
#include "core/saved_fields.def"
#undef SAVED
};

}  // namespace

std::span<const SavedField> savedFields() {
    return kRows;
}

std::vector<const SavedField*> savedGroup(SavedGroup group) {
    std::vector<const SavedField*> out;
    for (const SavedField& row : kRows)
        if (row.group == group) out.push_back(&row);
    return out;
}

SavedGroup stateGroup(Stage stage) {
    return stage == Stage::Farm ? SavedGroup::FarmState : SavedGroup::MoonState;
}

SavedGroup textGroup(Stage stage) {
    return stage == Stage::Farm ? SavedGroup::FarmTexts : SavedGroup::MoonTexts;
}

const SavedField* savedField(Stage stage, std::string_view field) {
    // Rows without a controller field hold "", which an empty name would otherwise match.
    if (field.empty()) return nullptr;
    for (SavedGroup g : {stateGroup(stage), textGroup(stage), SavedGroup::Shared})
        for (const SavedField& row : kRows)
            if (row.group == g && row.field == field) return &row;
    return nullptr;
}

}  // namespace core
