/*
 * Describes the two playable stages as data: which handlers tap, close, buy and leave, and how a
 * stage's field names map to coins. Each stage has one builder function; allStages runs both once
 * and keeps the results, and stageOfScene finds the matching entry for a scene. Handler, field and
 * object names are plain strings that must match the game's spelling exactly, as the compiler
 * cannot check them.
 */
#include "autoplay/stages.h"

#include "engine/scene.h"
#include "game/balances.h"

namespace autoplay {

// These names also end up in the CSV headers and the chart's legend, so a new wording here renames
// the timeline's columns.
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

// The pointer leads into this object's own list and lasts as long as that list is unchanged; null
// means that the field is no currency of this stage.
const Currency* StageRules::currency(const std::string& field) const {
    for (const Currency& c : currencies)
        if (c.field == field) return &c;
    return nullptr;
}

std::string StageRules::itemName(const std::string& handler, const engine::Scene& scene) const {
    for (const auto& [h, templ] : itemNames) {
        if (h != handler) continue;
        std::string out;
        for (size_t i = 0; i < templ.size();) {
            // Each pass copies the plain text before a brace and then the text of the object named
            // inside. For "{BuyAnaEggText} 1" the braces are at 0 and 14; the next pass starts at
            // 15, finds no brace and adds the rest, " 1".
            size_t open = templ.find('{', i), close = templ.find('}', open);
            if (open == std::string::npos || close == std::string::npos) {
                out += templ.substr(i);
                break;
            }
            out += templ.substr(i, open - i);
            const engine::Object* o = scene.find(templ.substr(open + 1, close - open - 1));
            // One missing or empty text gives up the whole name, so a half-filled template is not
            // shown.
            if (!o || o->text.empty()) return handler;
            out += o->text;
            i = close + 1;
        }
        return out;
    }
    // A handler without a template is shown under its own name.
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
    // The left side is the handler and the braces hold the name of the scene object whose text is
    // the item's label. A new item works without an entry but then appears under its handler name.
    r.itemNames = {{"tavukupgrade", "{chicken}"},
                   {"eggupgrade", "{eggs}"},
                   {"tap", "{taptap}"},
                   {"forageup", "{goldeneggs}"},
                   {"hay", "{hay}"},
                   {"shovel", "{shovel}"},
                   {"broom", "{broom}"},
                   {"barrel", "{barrel}"},
                   {"eggdec", "{decor}"},
                   {"goldentree", "{goldentree}"},
                   {"fertilizer", "{fert}"},
                   {"lantern", "{lantern}"},
                   {"buyEggOne", "{BuyAnaEggText} 1"},
                   {"buyEggTwo", "{BuyAnaEggText} 2"},
                   {"buyEggThree", "{BuyAnaEggText} 3"},
                   {"reachthemoon", "{moon}"}};
    r.firstPurchase = {"tavukupgrade", "first chicken"};
    // The written return type matters: without it the lambda would return a copy instead of a
    // reference into the caller's Balances, which must outlive that reference.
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
    // The field "egg" exists on the farm too but means another coin there, so a field name must be
    // looked up in the rules of its own stage.
    r.currencies = {{"egg", Coin::MoonEgg}, {"pureegg", Coin::PureEgg}};
    r.producers = {{"egg", "eggmiktar", "otoeggbekle"},
                   {"egg", "tiklatmiktar", ""},
                   {"pureegg", "pureeggmiktar", "pureeggbekle"}};
    // The ship opens the rebirth offer; its button is pressed once it can be.
    r.exit = {"ship", "MoonAutoEgg.RebirthYes", "space ship"};
    // Several handlers, such as buyEggOne, have the same name as on the farm, which is why each
    // stage keeps its own table.
    r.itemNames = {{"chickupgrade", "{chicken}"},
                   {"crackupgrade", "{eggs}"},
                   {"tapp", "{taptap}"},
                   {"pureeggs", "{pureeggs}"},
                   {"reactor", "{purereactor}"},
                   {"ship", "{ship}"},
                   {"lightUp", "{simple}"},
                   {"adlightup", "{adlight}"},
                   {"antennaup", "{antenna}"},
                   {"serverup", "{server}"},
                   {"fuelUp", "{reactorfuel}"},
                   {"antenUp", "{spacestation}"},
                   {"buyEggOne", "{BuyAnaEggText} 1"},
                   {"buyEggTwo", "{BuyAnaEggText} 2"},
                   {"buyEggThree", "{BuyAnaEggText} 3"}};
    r.firstPurchase = {"chickupgrade", "first moon chicken"};
    r.balance = [](const game::Balances& b) -> const stage::Balance& { return b.moon; };
    return r;
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers to its entries stay valid.
const std::vector<StageRules>& allStages() {
    static const std::vector<StageRules> stages = {farmRules(), moonRules()};
    return stages;
}

// Null for a scene that belongs to neither stage, so callers must check before they use the rules.
const StageRules* stageOfScene(int scene) {
    for (const StageRules& s : allStages())
        if (s.scene == scene) return &s;
    return nullptr;
}

}  // namespace autoplay
