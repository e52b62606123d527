#pragma once
// The autoplayer's choice of purchase. It sees what a player sees: the balance rows (cost and
// currency of the next level) and the levels and amounts in the store. The income model only
// ranks purchases; every egg of a run is paid by the game's own code.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "autoplay/stages.h"
#include "platform/pref_store.h"

namespace autoplay {

enum class Strategy { Cheapest, Payback };

constexpr double kNever = std::numeric_limits<double>::infinity();

// A stage field's value in the store (an int or a float field); 0 when it is not saved.
double storeValue(const platform::PrefStore& store, core::Stage stage, const std::string& field);
int32_t storeLevel(const platform::PrefStore& store, core::Stage stage, const std::string& field);

using Cost = std::vector<std::pair<std::string, float>>;  // currency field, amount

struct Offer {
    std::string handler;
    int32_t level = 0;  // before the purchase
    Cost cost;
    bool pack = false;
    bool exit = false;
    bool affordable = false;
    double share = kNever;    // the largest part of a holding the cost takes
    double wait = kNever;     // seconds until affordable at the present income
    double payback = kNever;  // seconds until the added income has paid the cost
};

// What the stage offers now: every item below its top whose requirement holds, the packs and
// the exit.
struct Market {
    std::vector<Offer> offers;
    std::map<std::string, double> holding, income;  // by currency field
};

Market survey(const StageRules& rules, const stage::Balance& balance,
              const platform::PrefStore& store, double tapsPerSecond);

// The offer to buy now; nullptr to wait.
const Offer* choose(const Market& market, Strategy strategy, const stage::Balance& balance,
                    const StageRules& rules, const platform::PrefStore& store);

// The cost of the exit: its balance row when the balance has the item, else the stage's own.
Cost exitCost(const StageRules& rules, const stage::Balance& balance,
              const platform::PrefStore& store);

}  // namespace autoplay
