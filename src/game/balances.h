#pragma once
// Each stage's data files (its balance and its texts), loaded and checked against its controller
// and its scene before any scene starts.
#include <optional>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "i18n/stage_texts.h"
#include "stage/balance.h"

namespace game {

struct Balances {
    stage::Balance farm;
    stage::Balance moon;
    i18n::StageTexts farmTexts;
    i18n::StageTexts moonTexts;

    const stage::Balance& of(core::Stage s) const { return s == core::Stage::Farm ? farm : moon; }
    const i18n::StageTexts& textsOf(core::Stage s) const {
        return s == core::Stage::Farm ? farmTexts : moonTexts;
    }
};

struct BalancesLoad {
    std::optional<Balances> balances;  // set only when every file is sound
    std::vector<std::string> errors;
};

// Reads farm.json and moon.json from the balance folder, and the texts of assets/texts/; both
// are checked against the scenes of assets/scenes/.
BalancesLoad loadBalances(const std::string& balanceDir, const std::string& assetsDir);

// What a stage's files are checked against: its controller's fields and routines and the
// objects of its scene in assetsDir.
stage::StageSchema schemaOf(core::Stage stage, const std::string& assetsDir);

}  // namespace game
