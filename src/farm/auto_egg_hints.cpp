// AutoEgg's buy buttons at a glance (dimmed while the player cannot pay, finished at the top)
// and the first run's pointers.
#include <algorithm>
#include <iterator>

#include "engine/scene.h"
#include "farm/auto_egg.h"
#include "farm/farm_tables.h"

namespace farm {

namespace {

// The front end reads the mark from the button's style (see render_style.h).
void markPrice(Object* button, bool atTop, bool canBuy) {
    if (!button) return;
    button->style["price"] = atTop ? "max" : canBuy ? "" : "short";
}

template <class Rows>
bool atTopOf(int32_t level, const Rows& rows) {
    return level < 0 || level >= static_cast<int32_t>(rows.size());
}

}  // namespace

void AutoEgg::refreshPriceStates() {
    const std::pair<const Ladder*, Object*> ladderButtons[] = {
        {&chickenLadder(), price->parent},
        {&eggLadder(), priceeggs->parent},
        {&tapLadder(), tappricetext->parent},
        {&forageLadder(), priceforagetext->parent},
    };
    for (const auto& [ladder, button] : ladderButtons) {
        int32_t level = this->*ladder->level;
        bool top = atTopOf(level, ladder->rows);
        markPrice(button, top, !top && egg >= ladder->rows[static_cast<size_t>(level)].cost);
    }
    for (const ShopItem& item : shopItems()) {
        int32_t level = this->*item.level;
        bool top = atTopOf(level, item.rows);
        const Prerequisite& pre = item.prerequisite;
        bool allowed = !pre.level || (this->*pre.level >= pre.min && this->*pre.level <= pre.max);
        bool canPay = !top && this->*item.currency >= item.rows[static_cast<size_t>(level)].cost;
        markPrice((this->*item.priceLabel)->parent, top, allowed && canPay);
    }
}

void AutoEgg::refreshFirstRun() {
    const int32_t levels[] = {tavuklvl, egglvl,    taplvl,    foragelvl, haylvl,        shovellvl,
                              broomlvl, barrellvl, eggdeclvl, treelvl,   fertilizerlvl, lanternlvl};
    bool bought =
        std::any_of(std::begin(levels), std::end(levels), [](int32_t l) { return l > 0; });
    bool calm = !tutmenu->visible() && !scene->topPanel();
    bool canBuy = egg >= chickenLadder().rows.front().cost;
    bool first = !bought && rebirthCarpan <= 1 && calm;
    firstTapHint->setActive(first && !canBuy);
    firstUpgradeHint->setActive(first && canBuy);
}

}  // namespace farm
