// AutoEgg's shop: eight items bought by one routine over the rows of farm_tables.cpp.
#include "farm/auto_egg.h"
#include "farm/farm_tables.h"

namespace farm {

namespace k = core::keys;

void AutoEgg::hay() {
    buyShopItem(shopItems()[kHay]);
}
void AutoEgg::shovel() {
    buyShopItem(shopItems()[kShovel]);
}
void AutoEgg::broom() {
    buyShopItem(shopItems()[kBroom]);
}
void AutoEgg::barrel() {
    buyShopItem(shopItems()[kBarrel]);
}
void AutoEgg::eggdec() {
    buyShopItem(shopItems()[kEggDec]);
}
void AutoEgg::goldentree() {
    buyShopItem(shopItems()[kTree]);
}
void AutoEgg::fertilizer() {
    buyShopItem(shopItems()[kFertilizer]);
}
void AutoEgg::lantern() {
    buyShopItem(shopItems()[kLantern]);
}

void AutoEgg::buyShopItem(const ShopItem& item) {
    int32_t& level = this->*item.level;
    // A completed item (or a level without a row) does nothing, not even a notice.
    if (level < 0 || level >= static_cast<int32_t>(item.rows.size())) return;
    const int32_t before = level;
    const ShopRow& row = item.rows[static_cast<size_t>(before)];
    float& currency = this->*item.currency;
    const Prerequisite& pre = item.prerequisite;
    if (pre.level && (this->*pre.level < pre.min || this->*pre.level > pre.max)) {
        startNotice(pre.failure);
        return;
    }
    if (!(currency >= row.cost)) {  // written so that a NaN never pays
        startNotice(item.notEnough);
        return;
    }
    currency -= row.cost;
    prefs_.setFloat(item.currencyKey, currency);

    level = before + 1;
    prefs_.setInt(item.levelKey, level);
    if (item.writesLevelLabel) (this->*item.levelLabel)->text = std::to_string(level);

    const std::pair<float, std::pair<float*, core::Key>> effects[] = {
        {row.addEggs, {&eggmiktar, k::miktar}},
        {row.addTap, {&taptoplam, k::taptoplam}},
        {row.addGold, {&goldeggmiktar, k::goldmiktar}},
    };
    for (const auto& [add, target] : effects) {
        if (add == 0) continue;
        *target.first += add;
        prefs_.setFloat(target.second, *target.first);
    }
    // The tree adds to the golden cycle but starts no routine: the forage's routine pays it.
    if (item.setsGoldProduction) GoldOtoEgg = true;

    this->*item.price = row.price;
    prefs_.setString(item.priceKey, row.price);
    applyProps(item, before);
    startNotice(row.notice);
    for (size_t i = 0; i < item.next.size(); ++i) {
        if (!item.next[i].field) continue;
        this->*item.next[i].field = row.next[i];
        prefs_.setString(item.next[i].key, row.next[i]);
    }
}

void AutoEgg::applyProps(const ShopItem& item, int32_t rowIndex) {
    for (const PropChange& c : item.rows[static_cast<size_t>(rowIndex)].props)
        if (c.object) (this->*c.object)->setActive(c.show);
}

}  // namespace farm
