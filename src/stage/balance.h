#pragma once
// A stage's data file, assets/balance/<stage>.json: its upgrade ladders, shop items and currency
// packs, its notices, and the description of the stage itself (its currencies, panels, sliders
// and the few ways its start-up and panels behave that the other stage's do not). Every name in
// it (a field, a notice, a prop, a label) is the stage's own; the file is checked against the
// stage's fields and scene before the game starts, and every problem is reported by file, table,
// row and field.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"

namespace stage {

using core::FieldType;

// One level of an item, by the level before the purchase.
struct Row {
    std::vector<float> cost;                            // one per currency of the item
    std::vector<std::pair<std::string, float>> adds;    // amount fields and what they gain
    std::vector<std::pair<std::string, int32_t>> sets;  // cycle fields and their new length
    std::string price;                                  // the price text of the next level
    std::vector<std::string> next;                      // the next-purchase texts after it
    std::vector<std::string> show, hide;                // props
    std::string notice;                                 // started on success; "" for none
    std::string routine;  // a routine of the stage started on success; "" for none
    std::string failure;  // when short of money; "" for the item's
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
    bool everyFrame = false;  // the refresh also sets the flag while the level is above 0
};

// How the start-up treats the stored price of an item already bought.
enum class PriceAtStart {
    Keep,          // the stored text stays
    Rewrite,       // field and key get the price text of the level reached
    RewriteField,  // only the field does; the key keeps what it holds
};

// What the per-frame refresh reads of an item.
enum class EveryFrame {
    Store,  // the level key into the level field and its label, the price key into its label
    Label,  // the level label from the field (the level is not re-read), the price as above
    Price,  // the price only; the start-up and the purchase write the level label
    None,   // nothing: the field is the master copy
};

struct Item {
    std::string handler;
    std::string level;
    std::string levelLabel;  // "" for none
    bool writesLevelLabel = false;
    std::string price;  // "" for an item without a price text (the ship, the launch)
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
    EveryFrame everyFrame = EveryFrame::Store;
    // At start-up at level 0: amounts written with the default price, unless one of these items
    // is bought.
    std::vector<std::pair<std::string, float>> startSets;
    std::vector<std::string> defaultsUnlessBought;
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

// A notice: hides its own list of siblings, then shows one object after the other, 2 s each.
struct NoticeRow {
    std::string name;
    std::vector<std::string> hides;
    std::vector<std::string> shows;
};

// A currency of the stage and the payout that earns it.
struct Currency {
    std::string owned, label;  // the amount held and its label
    std::string perCycle, perCycleLabel;
    std::string cycle, cycleLabel;       // the cycle in whole seconds
    std::string flag, routine;           // the payout runs while the flag is true
    std::string spawnPoints, templates;  // where its falling eggs start, and what falls
    bool doubledByReward = false;        // the 2x reward doubles its payout
    bool cycleEveryFrame = true;         // the refresh re-reads the cycle from the store
};

struct Panel {
    std::string panel, open, close;  // "" open: opened by the stage's own code
    std::vector<Panel> subPanels;    // closed with it
};

// A panel one handler opens and closes, its state kept in a flag field; the log line is written at
// every press ("" for none).
struct Toggle {
    std::string panel, handler, flag, log;
};

// An object shown for a while before the scene switch; none: the switch comes at once.
struct Cover {
    std::string object;
    double seconds = 0;
};

// The stage itself: what the shared controller binds and how the stage differs from the other.
struct StageInfo {
    std::vector<Currency> currencies;  // the first (eggs, moon eggs), the second
    std::string perTap, perTapLabel;
    std::string firstPurchase;                                 // the item the first run points at
    std::vector<std::pair<std::string, std::string>> sliders;  // slider, level field
    std::vector<Panel> panels;
    std::vector<Toggle> toggles;
    std::string resetPanel, resetConfirm;  // the reset's question and the handler that confirms
    Cover resetCover;                      // before the reset's switch
    Cover leaveCover;                      // before the switch of a launch or a cloud recovery
    std::vector<std::string> tutorialHighlights;
    // -1: never; else the start-up leaves for the loading scene when "moon" holds this.
    int32_t leavesWhenMoonIs = -1;
    // Start-up: ask the time server; set up the cloud; repair the multiplier before the
    // tutorial's first-run test; apply a cloud save recovered on the other stage.
    bool asksNetworkTime = false, setsUpCloud = false, repairsMultiplierAtStart = false,
         appliesRecoveredSave = false;
    // Opening a main panel also closes the tutorial; the settings' sub-panels close the cloud
    // menu too.
    bool panelsCloseTutorial = false, subPanelsCloseCloudMenu = false;
};

struct Balance;
struct StageSchema;
struct BalanceLoad;
BalanceLoad parseBalance(const std::string& name, const std::string& text,
                         const StageSchema& schema);

struct Balance {
    Balance() = default;
    // items() points into the tables: a copy would point into the original.
    Balance(const Balance&) = delete;
    Balance& operator=(const Balance&) = delete;
    Balance(Balance&&) = default;
    Balance& operator=(Balance&&) = default;

    std::string file;
    std::vector<Item> ladders;
    std::vector<Item> shop;
    std::vector<Pack> packs;
    std::vector<NoticeRow> notices;
    StageInfo stage;

    const Item* item(std::string_view handler) const;
    const Pack* pack(std::string_view handler) const;
    // The ladders and then the shop.
    const std::vector<const Item*>& items() const { return items_; }

private:
    friend BalanceLoad parseBalance(const std::string&, const std::string&, const StageSchema&);
    std::vector<const Item*> items_;
};

// What a stage offers its file: its fields (and which are saved), the routines of its own code
// a row may start, and its scene's objects.
struct StageSchema {
    struct FieldInfo {
        FieldType type;
        bool saved;
    };
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::set<std::string, std::less<>> routines;  // besides the currencies' payouts
    std::set<std::string, std::less<>> objects;
};

struct BalanceLoad {
    std::optional<Balance> balance;  // set only when there is no problem
    std::vector<std::string> errors;
};

BalanceLoad loadBalance(const std::string& path, const StageSchema& schema);

}  // namespace stage
