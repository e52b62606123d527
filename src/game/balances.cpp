#include "game/balances.h"

#include "farm/auto_egg.h"
#include "moon/moon_auto_egg.h"

namespace game {

BalancesLoad loadBalances(const std::string& dir) {
    BalancesLoad out;
    stage::BalanceLoad farm = stage::loadBalance(dir + "/farm.json", farm::AutoEgg::schema());
    stage::BalanceLoad moon = stage::loadBalance(dir + "/moon.json", moon::MoonAutoEgg::schema());
    out.errors = farm.errors;
    out.errors.insert(out.errors.end(), moon.errors.begin(), moon.errors.end());
    if (out.errors.empty())
        out.balances = Balances{std::move(*farm.balance), std::move(*moon.balance)};
    return out;
}

}  // namespace game
