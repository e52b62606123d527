#include "autoplay/stages.h"

#include "game/balances.h"

namespace autoplay {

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

const Currency* StageRules::currency(const std::string& field) const {
    for (const Currency& c : currencies)
        if (c.field == field) return &c;
    return nullptr;
}

std::string StageRules::itemName(const std::string& handler) const {
    for (const auto& [h, n] : itemNames)
        if (h == handler) return n;
    return handler;
}

namespace {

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
    r.exit = {"reachthemoon", "", "launch to the moon"};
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
    r.balance = [](const game::Balances& b) -> const stage::Balance& { return b.farm; };
    return r;
}

StageRules moonRules() {
    StageRules r;
    r.stage = core::Stage::Moon;
    r.scene = core::scenes::kMoon;
    r.name = "moon";
    r.component = "MoonAutoEgg";
    r.tapHandler = "MoonAutoEgg.moneyUp";
    r.closeHandlers = {"MoonAutoEgg.tutkapat"};
    r.adHandlers = {"TarsaADS.ikixad", "TarsaADS.paraad"};
    r.currencies = {{"egg", Coin::MoonEgg}, {"pureegg", Coin::PureEgg}};
    r.producers = {{"egg", "eggmiktar", "otoeggbekle"},
                   {"egg", "tiklatmiktar", ""},
                   {"pureegg", "pureeggmiktar", "pureeggbekle"}};
    // The ship opens the rebirth offer; its button is pressed once it can be.
    r.exit = {"ship", "MoonAutoEgg.RebirthYes", "space ship"};
    r.itemNames = {{"chickupgrade", "moon chickens"},
                   {"crackupgrade", "egg cracking"},
                   {"tapp", "moon tap"},
                   {"pureeggs", "pure eggs"},
                   {"reactor", "reactor"},
                   {"ship", "space ship"},
                   {"lightUp", "simple light"},
                   {"adlightup", "advanced light"},
                   {"antennaup", "antenna"},
                   {"serverup", "servers"},
                   {"fuelUp", "reactor fuel"},
                   {"antenUp", "space station"},
                   {"buyEggOne", "moon egg pack 1"},
                   {"buyEggTwo", "moon egg pack 2"},
                   {"buyEggThree", "moon egg pack 3"}};
    r.firstPurchase = {"chickupgrade", "first moon chicken"};
    r.balance = [](const game::Balances& b) -> const stage::Balance& { return b.moon; };
    return r;
}

}  // namespace

const std::vector<StageRules>& allStages() {
    static const std::vector<StageRules> stages = {farmRules(), moonRules()};
    return stages;
}

const StageRules* stageOfScene(int scene) {
    for (const StageRules& s : allStages())
        if (s.scene == scene) return &s;
    return nullptr;
}

}  // namespace autoplay
