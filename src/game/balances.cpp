#include "game/balances.h"

#include "farm/auto_egg.h"

namespace game {

BalancesLoad loadBalances(const std::string& dir) {
    BalancesLoad out;
    stage::BalanceLoad farm = stage::loadBalance(dir + "/farm.json", farm::AutoEgg::schema());
    out.errors = farm.errors;
    if (out.errors.empty()) out.balances = Balances{std::move(*farm.balance), std::nullopt};
    return out;
}

}  // namespace game
