#pragma once
// One purchase routine for every stage: ladders, shop items and packs as the stage's balance file
// gives them, applied to the stage controller's fields and saved under the keys of the
// saved-field rows. Every name a row gives (a field, its key, a label, a prop, a notice, a
// routine) is looked up once, when the scene binds; a purchase, the per-frame refresh and the
// price marks then only follow pointers.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/field_watch.h"
#include "core/fields.h"
#include "core/sound_cues.h"
#include "core/stage_id.h"
#include "engine/component.h"
#include "engine/object.h"
#include "platform/pref_store.h"
#include "stage/balance.h"
#include "stage/notices.h"

namespace stage {

// Why a purchase can or cannot happen now: the one rule the purchase and the price marks share.
enum class Verdict { Buy, Top, Lacks, Short };

class Purchases {
public:
    Purchases(const Balance& balance, core::Stage stage, platform::PrefStore& store)
        : balance_(balance), stage_(stage), store_(store) {}

    // A routine of the stage a row or a production may start, by name.
    struct Routine {
        std::string name;
        std::function<void()> start;
    };
    // What a purchase needs of its stage beyond its fields.
    struct Hooks {
        std::function<void(core::Cue)> play;  // the purchase's or the refusal's sound
        std::vector<Routine> routines;
        const bool* leaving = nullptr;  // set: the scene is being left, nothing is bought
    };

    // The controller's fields, notices and hooks, the scene objects every row names and the buy
    // buttons (the buttons calling "component.handler").
    void bind(const core::Fields& fields, Notices& notices, Hooks hooks, engine::Binder& b,
              const std::string& component);
    // Every item and pack as a handler of the component `type`, under its own handler name.
    void registerHandlers(engine::HandlerTable& t, const std::string& type);

    // Start-up: levels, labels, props and prices from the store, the defaults of every item still
    // at level 0, and the payouts of the items bought.
    void start();
    // Every frame: what each item's balance row says the refresh reads (EveryFrame), and the
    // production flags kept while bought.
    void refresh();
    // Every frame: each buy button marked for the renderer (style "price"): "max" at the top,
    // "short" while the player cannot pay or lacks what it needs, "ok" when it can be bought.
    void markPrices();
    // The texts the refresh reads besides the numbers: the price fields.
    void watchTexts(core::FieldWatch& watch) const;
    // Whether anything at all has been bought.
    bool anyBought() const;
    // Whether the item could be bought now; an index of itemIndex().
    bool canBuy(size_t item) const;
    size_t itemIndex(std::string_view handler) const;

    const Balance& balance() const { return balance_; }

private:
    struct FloatRef {
        float* field = nullptr;
        std::string key;  // "" when the field is not saved
    };
    struct IntRef {
        int32_t* field = nullptr;
        std::string key;
    };
    struct TextRef {
        std::string* field = nullptr;
        std::string key;
    };
    struct BoundRow {
        std::vector<std::pair<FloatRef, float>> adds;
        std::vector<std::pair<IntRef, int32_t>> sets;
        std::vector<engine::Object*> show, hide;
        size_t notice = Notices::kNone, failure = Notices::kNone;
        const Routine* routine = nullptr;
    };
    // An item with everything it names looked up. What the refresh and the marks read every
    // frame comes first, together: a frame touches few of the item's cache lines.
    struct Bound {
        // The marks' verdict before the money, for the level and required level it was judged
        // at, and that level's costs: a frame then compares only the amounts with them.
        struct Judged {
            bool valid = false;
            Verdict gate = Verdict::Buy;
            int32_t level = 0, required = 0;
            std::array<float, 2> cost{};
        };
        EveryFrame every = EveryFrame::Store;  // the item's
        bool levelFromStore = false;           // every frame, the level key into the field
        bool flagsEveryFrame = false;          // the refresh keeps the production flag set
        bool priceShown = false;               // the price label shows the price field
        int32_t storedLevel = 0;            // the level and price keys at the refresh's last read
        std::optional<int32_t> shownLevel;  // what the level label was last written from
        std::optional<Verdict> marked;      // what the buttons were last marked with
        Judged judged;
        int32_t* levelField = nullptr;      // level.field
        std::string* priceField = nullptr;  // price.field
        engine::Object* levelLabel = nullptr;
        engine::Object* priceLabel = nullptr;
        const int32_t* requiredLevel = nullptr;  // null without a requirement
        bool* productionFlag = nullptr;
        std::array<float*, 2> money{};    // the first currencies' fields, for the marks
        std::vector<std::string*> marks;  // the buy buttons' "price" style
        std::string storedPrice;

        const Item* item = nullptr;
        IntRef level;
        TextRef price;  // no field for an item without a price text
        std::vector<FloatRef> currency;
        size_t requirementNotice = Notices::kNone, notEnough = Notices::kNone;
        std::vector<BoundRow> rows;
        std::vector<TextRef> next;
        const Routine* productionRoutine = nullptr;
        bool* setsFlag = nullptr;
        std::vector<engine::Object*> hiddenAtLevelZero, maxLabels, shownOnceBought;
        std::vector<std::pair<FloatRef, float>> startSets;
        std::vector<const int32_t*> unlessBought;  // the levels that keep the defaults away
    };
    struct BoundPack {
        const Pack* pack = nullptr;
        FloatRef pays, gets;
        std::vector<std::string*> marks;
        size_t notEnough = Notices::kNone;
        std::optional<bool> marked;  // whether the buttons were last marked affordable
    };

    Bound bindItem(const Item& item, engine::Binder& b, const std::string& component);
    BoundRow bindRow(const Row& row);
    FloatRef floatRef(const std::string& field) const;
    IntRef intRef(const std::string& field) const;
    TextRef textRef(const std::string& field) const;
    engine::Object* object(const std::string& name) const;
    std::vector<engine::Object*> objects(const std::vector<std::string>& names) const;
    const Routine* routine(const std::string& name) const;

    template <class B>
    bool buyBound(B& b);
    Verdict verdict(const Bound& b) const;
    Verdict markedVerdict(Bound& b) const;
    bool buyItem(Bound& b);
    bool buyPack(BoundPack& p);
    void applyRow(Bound& b, int32_t before);
    void startItem(Bound& b);
    void refuse(size_t notice);

    void set(const FloatRef& r, float value);
    void set(const IntRef& r, int32_t value);
    void set(const TextRef& r, const std::string& value);

    const Balance& balance_;
    core::Stage stage_;
    platform::PrefStore& store_;
    core::Fields fields_;
    Notices* notices_ = nullptr;
    Hooks hooks_;
    std::vector<std::pair<std::string, engine::Object*>> objects_;
    std::vector<Bound> bound_;  // the ladders, then the shop
    std::vector<BoundPack> packs_;
    platform::StoreWatch watch_;  // the refresh's reads of the store
};

}  // namespace stage
