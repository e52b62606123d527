#pragma once
// One purchase routine for every stage: ladders, shop items and packs as the stage's balance file
// gives them, applied to the stage controller's fields by name and saved under the keys of the
// saved-field rows.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/saved_fields.h"
#include "core/stage_id.h"
#include "engine/component.h"
#include "engine/object.h"
#include "platform/pref_store.h"
#include "stage/balance.h"
#include "stage/fields.h"

namespace stage {

// What a purchase needs of its stage beyond its fields.
struct StageHooks {
    std::function<void(const std::string& notice)> notice;    // start a notice by name
    std::function<void(const std::string& routine)> routine;  // start a payout routine by name
    std::function<void()> packBought;  // a pack's exchange, which starts no notice; may be empty
};

class Purchases {
public:
    Purchases(const Balance& balance, core::Stage stage, platform::PrefStore& store)
        : balance_(balance), stage_(stage), store_(store) {}

    // The controller's fields, its hooks and the scene objects every row names.
    void bind(Fields fields, StageHooks hooks, engine::Binder& b);
    // Every item and pack as a handler of the component `type`, under its own handler name.
    void registerHandlers(engine::HandlerTable& t, const std::string& type);

    // Buys the item or pack of that handler; false when nothing was bought.
    bool buy(std::string_view handler);

    // Start-up of the shop items: levels, labels, props and prices from the store.
    void startShop();
    // Every frame: the shop items' levels and prices from the store onto their fields and labels.
    void refreshShop();
    // Every frame: each item's buy button marked for the renderer: "max" at the top, "short"
    // while the player cannot pay or lacks what it needs, "" when it can be bought.
    void markPrices();
    // Whether anything at all has been bought.
    bool anyBought() const;
    // The next-purchase texts of every item still at level 0.
    void writeNextPurchaseDefaults();
    // The item's default price into its field and key.
    void writeDefaultPrice(const Item& item);

    const Balance& balance() const { return balance_; }

private:
    // An item with its fields, keys and labels looked up once at bind, for the per-frame work.
    struct Bound {
        const Item* item = nullptr;
        int32_t* level = nullptr;
        std::string levelKey;
        std::string* price = nullptr;  // null for an item without a price text
        std::string priceKey;
        engine::Object* levelLabel = nullptr;
        engine::Object* priceLabel = nullptr;
        std::vector<const float*> currency;
        const int32_t* requiredLevel = nullptr;  // null without a requirement
    };
    Bound bindItem(const Item& item) const;

    bool buyItem(const Item& item);
    bool canBuy(const Bound& b, const Row& row) const;
    bool buyPack(const Pack& pack);
    void applyRow(const Item& item, const Row& row, int32_t before);
    void applyProps(const Row& row);
    void setFloat(const std::string& field, float value);
    void setInt(const std::string& field, int32_t value);
    void setString(const std::string& field, const std::string& value);
    engine::Object* object(const std::string& name) const;
    const core::SavedField* savedField(const std::string& field) const;

    const Balance& balance_;
    core::Stage stage_;
    platform::PrefStore& store_;
    Fields fields_;
    StageHooks hooks_;
    std::vector<std::pair<std::string, engine::Object*>> objects_;
    std::vector<Bound> bound_;  // the ladders, then the shop
};

}  // namespace stage
