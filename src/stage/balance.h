#pragma once
// A stage's balance: its upgrade ladders, shop items and currency packs, as read from
// assets/balance/<stage>.json. Every name in a row (a field, a notice, a prop, a label) is the
// stage controller's own; the file is checked against what the stage offers before the game
// starts, and every problem is reported by file, table, row and field.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stage/fields.h"

namespace stage {

// One level of an item, by the level before the purchase.
struct Row {
    std::vector<float> cost;                            // one per currency of the item
    std::vector<std::pair<std::string, float>> adds;    // amount fields and what they gain
    std::vector<std::pair<std::string, int32_t>> sets;  // cycle fields and their new length
    std::string price;                                  // the price text of the next level
    std::vector<std::string> next;                      // the next-purchase texts after it
    std::vector<std::string> show, hide;                // props
    std::string notice;                                 // started on success
    std::string failure;                                // when short of money; "" for the item's
};

// Another item's level must be within [min, max] first.
struct Requirement {
    std::string level;
    int32_t min = 0;
    int32_t max = INT32_MAX;
    std::string notice;
};

// The payout routine a purchase starts.
struct Production {
    std::string flag;         // set to true by the purchase
    std::string routine;      // started by the purchase at level 0
    bool everyLevel = false;  // the flag is set by every purchase, not only the first
};

// How the start-up treats the stored price of an item already bought.
enum class PriceAtStart {
    Keep,          // the stored text stays
    Rewrite,       // field and key get the price text of the level reached
    RewriteField,  // only the field does; the key keeps what it holds
};

struct Item {
    std::string handler;
    std::string level;
    std::string levelLabel;  // "" for none
    bool writesLevelLabel = false;
    std::string price;  // "" for an item without a price text (the ship)
    std::string priceLabel;
    std::string defaultPrice;
    std::vector<std::string> currency;
    std::string notEnough;
    std::optional<Requirement> requirement;
    std::vector<std::string> next, nextDefaults;
    std::optional<Production> production;
    std::string setsFlag;  // a bool field set by every purchase; "" for none
    std::vector<std::string> hiddenAtLevelZero;
    bool propsAtStart = true;
    PriceAtStart priceAtStart = PriceAtStart::Keep;
    std::vector<std::string> maxLabels;        // labels reading "MAX" once the item is bought
    std::vector<std::string> shownOnceBought;  // shown at start-up once bought
    int32_t top = 0;
    std::vector<Row> rows;
};

// A fixed exchange of one currency for another, bought any number of times.
struct Pack {
    std::string handler;
    std::string pays;
    float price = 0;
    std::string gets;
    float amount = 0;
    std::string notEnough;
};

struct Balance {
    std::string file;
    std::vector<Item> ladders;
    std::vector<Item> shop;
    std::vector<Pack> packs;

    const Item* item(std::string_view handler) const;
    const Pack* pack(std::string_view handler) const;
    // The ladders and then the shop.
    std::vector<const Item*> items() const;
};

// What a stage offers a balance file: its fields (and which are saved), its notice and routine
// names, its objects (props and labels).
struct StageSchema {
    struct FieldInfo {
        FieldType type;
        bool saved;
    };
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::set<std::string, std::less<>> notices;   // what a row's notice may name
    std::set<std::string, std::less<>> routines;  // what a production may start
    std::set<std::string, std::less<>> objects;   // props and labels
};

struct BalanceLoad {
    std::optional<Balance> balance;  // set only when there is no problem
    std::vector<std::string> errors;
};

BalanceLoad loadBalance(const std::string& path, const StageSchema& schema);
BalanceLoad parseBalance(const std::string& name, const std::string& text,
                         const StageSchema& schema);

}  // namespace stage
