// AutoEgg's first-run pointers; the buy buttons' at-a-glance marks come from the purchases.
#include "engine/scene.h"
#include "farm/auto_egg.h"

namespace farm {

void AutoEgg::refreshPriceStates() {
    purchases_.markPrices();
}

void AutoEgg::refreshFirstRun() {
    bool calm = !tutmenu->visible() && !scene->topPanel();
    bool canBuy = egg >= item("tavukupgrade").rows.front().cost[0];
    bool first = !purchases_.anyBought() && rebirthCarpan <= 1 && calm;
    firstTapHint->setActive(first && !canBuy);
    firstUpgradeHint->setActive(first && canBuy);
}

}  // namespace farm
