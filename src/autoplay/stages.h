#pragma once
// What the autoplayer knows of each stage beyond its balance file: which scene and controller it
// is, where a player taps, which buttons close what is in the way, how income is made (to judge a
// purchase, never to count eggs) and the purchase that leaves the stage.
#include <string>
#include <utility>
#include <vector>

#include "core/stage_id.h"
#include "stage/balance.h"

namespace game {
struct Balances;
}
namespace engine {
class Scene;
}

namespace autoplay {

// The currencies of the whole game, as the timeline's columns.
enum class Coin { Egg, GoldEgg, MoonEgg, PureEgg };
constexpr int kCoins = 4;
const char* coinName(Coin c);  // "eggs", "golden eggs", ...

struct Currency {
    std::string field;  // the controller's field ("egg")
    Coin coin;
};

// One way the stage earns: `amount` per `cycle` seconds, or per tap when `cycle` is "".
struct Producer {
    std::string currency, amount, cycle;
};

// The purchase that ends the stage, an item of its balance. `confirm` is the handler of a button
// pressed once it is shown and pressable (the rebirth's confirmation); "" for none.
struct Exit {
    std::string handler;
    std::string confirm;
    std::string milestone;
};

struct StageRules {
    core::Stage stage;
    int scene;
    std::string name;       // "farm"
    std::string component;  // the controller ("AutoEgg")
    // Buttons are found by the handler they call ("AutoEgg.moneyUp"), so that the rules hold
    // whatever the scene's layout and object names.
    std::string tapHandler;
    std::vector<std::string> closeHandlers;  // pressed whenever shown: the tutorial
    std::vector<std::string> adHandlers;     // the reward offers, pressed only with --ads
    std::vector<Currency> currencies;
    std::vector<Producer> producers;
    Exit exit;
    // handler, the name the player sees: "{OBJECT}" stands for the text of that scene object (a
    // row's title, as the text tables write it); the rest is written as it stands.
    std::vector<std::pair<std::string, std::string>> itemNames;
    std::pair<std::string, std::string> firstPurchase;  // the handler whose first level is named
    const stage::Balance& (*balance)(const game::Balances&);

    const Currency* currency(const std::string& field) const;
    // The item's name as the stage's scene shows it; the handler while a title is not there.
    std::string itemName(const std::string& handler, const engine::Scene& scene) const;
};

const std::vector<StageRules>& allStages();
const StageRules* stageOfScene(int scene);

}  // namespace autoplay
