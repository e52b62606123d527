#pragma once
// The farm's upgrade ladders, shop items and egg-shop packs as rows of data. One purchase routine
// per kind (AutoEgg::buyLadder, AutoEgg::buyShopItem, AutoEgg::buyEggPack) reads them.
#include <array>
#include <climits>
#include <span>
#include <string>

#include "core/keys.h"
#include "farm/auto_egg.h"

namespace farm {

template <class T>
using Field = T AutoEgg::*;
using ObjectField = Object* AutoEgg::*;

// A string field with the key it is saved under.
struct TextSlot {
    Field<std::string> field = nullptr;
    core::Key key{};
};

// One level of a ladder, by the level before the purchase.
struct LadderRow {
    float cost;
    float adds;
    int32_t cooldown;                 // the new cycle length; 0 for ladders without one
    const char* price;                // price of the following level
    std::array<const char*, 2> next;  // next-purchase texts for the following level
    Notice notice;
};

// Shown from a range of levels (before the purchase), never hidden by the ladder.
struct LadderProp {
    ObjectField object;
    int32_t fromLevel;
    int32_t toLevel;
};

struct Ladder {
    const char* name;
    Field<int32_t> level;
    core::Key levelKey;
    ObjectField levelLabel;
    Field<std::string> price;
    core::Key priceKey;
    Field<float> amount;  // what every level adds to
    core::Key amountKey;
    Field<int32_t> cycle;  // null when the ladder sets no cycle
    core::Key cycleKey;
    std::array<TextSlot, 2> next;
    std::array<const char*, 2> nextDefaults;
    Field<bool> productionFlag;                  // set by every purchase; null for none
    engine::Routine (AutoEgg::*firstRoutine)();  // started by the level-0 purchase; null for none
    const char* firstRoutineName;
    std::array<LadderProp, 2> props;
    std::span<const LadderRow> rows;
};

// A prop change of a shop purchase: shown or hidden.
struct PropChange {
    ObjectField object = nullptr;
    bool show = true;
};

struct ShopRow {
    float cost;
    float addEggs;  // to eggmiktar ("miktar")
    float addTap;   // to taptoplam
    float addGold;  // to goldeggmiktar ("goldmiktar")
    const char* price;
    std::array<const char*, 2> next;
    std::array<PropChange, 4> props;
    Notice notice;
};

// A level range another item must be in before this one can be bought.
struct Prerequisite {
    Field<int32_t> level = nullptr;
    int32_t min = 0;
    int32_t max = INT32_MAX;
    Notice failure = Notice::notEShop;
};

struct ShopItem {
    const char* name;
    Field<int32_t> level;
    core::Key levelKey;
    ObjectField levelLabel;
    Field<std::string> price;
    core::Key priceKey;
    ObjectField priceLabel;
    const char* defaultPrice;
    Field<float> currency;  // egg or goldegg
    core::Key currencyKey;
    Notice notEnough;
    Prerequisite prerequisite;
    bool writesLevelLabel;      // the others' level labels follow with the refresh
    bool setsGoldProduction;    // the golden tree
    bool rewritesPriceAtStart;  // the golden tree's price is rebuilt from its level at start-up
    std::array<ObjectField, 4> hiddenAtLevelZero;
    std::array<TextSlot, 2> next;
    std::array<const char*, 2> nextDefaults;
    std::span<const ShopRow> rows;
};

struct EggPack {
    float goldenEggs;
    float eggs;
};

const std::array<Ladder, 4>& ladders();  // chicken, egg, tap, forage
const Ladder& chickenLadder();
const Ladder& eggLadder();
const Ladder& tapLadder();
const Ladder& forageLadder();

// In start-up order.
enum ShopId : size_t { kHay, kShovel, kBroom, kBarrel, kEggDec, kTree, kFertilizer, kLantern };
const std::array<ShopItem, 8>& shopItems();

const std::array<EggPack, 3>& eggPacks();

}  // namespace farm
