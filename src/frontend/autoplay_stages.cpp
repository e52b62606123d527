/*
 * Describes each playable stage as plain data, so that code working with stages can look up names
 * and rules instead of hard-coding them. farmRules fills one StageRules record, allStages keeps
 * the finished list for the life of the program, and stageOfScene finds the entry for a scene
 * number. The lookups on a record then turn its field and handler names into currencies and
 * readable words.
 */
#include "frontend/autoplay_stages.h"

#include "game/balances.h"

namespace frontend::autoplay {

// The text after the switch catches a value outside the four listed coins, so the result is never
// null.
const char* coinName(Coin c) {
    switch (c) {
        case Coin::Egg:
            return "eggs";
        case Coin::GoldEgg:
            return "golden eggs";
        case Coin::MoonEgg:
            return "moon eggs";
        case Coin::PureEgg:
            return "pure eggs";
    }
    return "?";
}

// Returns a pointer into this record's own list, valid while that list is unchanged; null means
// the field is no currency of the stage.
const Currency* StageRules::currency(const std::string& field) const {
    for (const Currency& c : currencies)
        if (c.field == field) return &c;
    return nullptr;
}

// A handler without an entry is returned as it stands, so a caller gets a printable name either
// way: "goldentree" gives "golden tree", while an unlisted "abc" stays "abc".
std::string StageRules::itemName(const std::string& handler) const {
    for (const auto& [h, n] : itemNames)
        if (h == handler) return n;
    return handler;
}

namespace {

// These strings are matched by exact comparison in the lookups above, so a renamed field or
// handler has to be renamed here too.
StageRules farmRules() {
    StageRules r;
    r.stage = core::Stage::Farm;
    r.scene = core::scenes::kFarm;
    r.name = "farm";
    r.component = "AutoEgg";
    r.tapHandler = "AutoEgg.moneyUp";
    r.closeHandlers = {"AutoEgg.tutkapat"};
    r.adHandlers = {"TarsaADS.ikixad", "TarsaADS.paraad"};
    r.currencies = {{"egg", Coin::Egg}, {"goldegg", Coin::GoldEgg}};
    r.producers = {{"egg", "eggmiktar", "beklemesuresi"},
                   {"egg", "taptoplam", ""},
                   {"goldegg", "goldeggmiktar", "goldbeklemesuresi"}};
    // Names two currencies with their amounts, 100 billion eggs and 100,000 golden eggs; both
    // field names also appear in the currency list above.
    r.exit = {"reachthemoon", {{"egg", 1e11f}, {"goldegg", 1e5f}}, "", "launch to the moon"};
    r.itemNames = {{"tavukupgrade", "chickens"},
                   {"eggupgrade", "eggs"},
                   {"tap", "tap"},
                   {"forageup", "forage"},
                   {"hay", "hay"},
                   {"shovel", "shovel"},
                   {"broom", "broom"},
                   {"barrel", "barrel"},
                   {"eggdec", "egg decoration"},
                   {"goldentree", "golden tree"},
                   {"fertilizer", "fertilizer"},
                   {"lantern", "lantern"},
                   {"buyEggOne", "egg pack 1"},
                   {"buyEggTwo", "egg pack 2"},
                   {"buyEggThree", "egg pack 3"},
                   {"reachthemoon", "launch"}};
    r.firstPurchase = {"tavukupgrade", "first chicken"};
    // Returns a pointer into the Balances passed in, which must therefore outlive the result.
    r.balance = [](const game::Balances& b) -> const stage::Balance* { return &b.farm; };
    return r;
}

}  // namespace

// Built on the first call and never changed afterwards, so pointers into the list stay valid until
// the program ends.
const std::vector<StageRules>& allStages() {
    static const std::vector<StageRules> stages = {farmRules()};
    return stages;
}

// Null when no stage has this scene number, so callers must check before using the result.
const StageRules* stageOfScene(int scene) {
    for (const StageRules& s : allStages())
        if (s.scene == scene) return &s;
    return nullptr;
}

}  // namespace frontend::autoplay
