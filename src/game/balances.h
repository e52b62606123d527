#pragma once
// The balance files of both stages, loaded and checked against their controllers before any scene
// starts.
#include <optional>
#include <string>
#include <vector>

#include "stage/balance.h"

namespace game {

struct Balances {
    stage::Balance farm;
    stage::Balance moon;
};

struct BalancesLoad {
    std::optional<Balances> balances;  // set only when every file is sound
    std::vector<std::string> errors;
};

// Reads farm.json and moon.json from the folder.
BalancesLoad loadBalances(const std::string& dir);

}  // namespace game
