#pragma once
// The stage controller both stages are: the farm's AutoEgg and the moon's MoonAutoEgg are this
// class given their data (the stage's balance file with its description, its text file and its
// scene) and the few routines only they have (the launch, the rebirth). It owns the start-up,
// the per-frame refresh, the two payouts and the tap with their feedback, the panels, the
// tutorial, the reset and the shared units (purchases, notices, saving, rewards).
// The class is split across controller_*.cpp files by concern.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/reward_target.h"
#include "ads/stage_rewards.h"
#include "core/field_watch.h"
#include "core/fields.h"
#include "core/format.h"
#include "core/prefs.h"
#include "core/services.h"
#include "core/stage_id.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "i18n/stage_texts.h"
#include "persistence/cloud_variables.h"
#include "persistence/stage_save.h"
#include "stage/balance.h"
#include "stage/notices.h"
#include "stage/purchases.h"

namespace stage {

using engine::Object;

// What a stage is made of besides its code.
struct StageData {
    core::Stage stage;
    const Balance& balance;
    const i18n::StageTexts& texts;
};

class StageController : public engine::Component, public ads::RewardTarget {
public:
    // ---- The fields every stage has (saved keys of the farm in brackets) ----
    float egg = 0;              // "egg": eggs, moon eggs
    float eggmiktar = 0;        // "miktar": eggs per chicken payout
    int32_t rebirthCarpan = 0;  // "reb"
    int32_t moon = 0;           // "moon"
    int32_t dil = 0;            // "dil"
    int32_t tutlvl = 0;
    int32_t tutstarter = 0;  // "tutstart"
    bool reklam = false;
    int32_t reklamdeger = 0;  // "odul"
    bool cloudsave = true;
    int32_t saver = 0;  // "saver"

    // ---- The scene objects every stage has ----
    Object *tutmenu = nullptr, *tuttext = nullptr, *rebirthTextStat = nullptr;
    Object *CloudSaveButtonActive = nullptr, *CloudSaveButtonDeactive = nullptr;
    // The developer grant's button, shown only in --dev runs.
    Object* moneyplusButton = nullptr;
    // The top bar's eggs per second and the bar filling towards the next chicken payout.
    Object *rateText = nullptr, *payoutBar = nullptr;
    // The first run's pointers: to the field, then to the first purchase, until a purchase.
    Object *firstTapHint = nullptr, *firstUpgradeHint = nullptr;

    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // ---- The handlers every stage has ----
    void moneyUp();  // the tap on the field
    void tutac();
    void tut();
    void tutkapat();
    void DiscordURL();
    void PatreonURL();
    void moneyplus();  // the developer grant

    // Starts a notice of the stage's table by name.
    void startNotice(std::string_view name);

    // The rewards of the ad controller: the free eggs and the 2x countdown.
    ads::Stage rewardStage() const override { return stage_; }
    void FreeMoneyOdulEarn() override { rewards.FreeMoneyOdulEarn(); }

    // A stage's start prices as its balance gives them: each priced item's default price under
    // the cloud variable of its price field.
    static std::vector<persistence::StartPrice> startPrices(const Balance& balance,
                                                            core::Stage stage);
    // What a stage's files are checked against (besides its scene's objects): the fields every
    // stage has, `own` and the routines of the stage's own code.
    static StageSchema schemaFor(core::Stage stage,
                                 const std::vector<std::pair<std::string_view, FieldType>>& own,
                                 std::span<const std::string_view> routines);

protected:
    // `own` are the stage's own fields by name, beside the ones above.
    StageController(core::Services& services, StageData data, core::Fields own);
    // The routines of the stage's own code a balance row may start.
    virtual std::vector<Purchases::Routine> stageRoutines() { return {}; }

    // Closes every main panel (and their sub-panels); the main panel of that object.
    void closePanels();
    void closePanel(std::string_view panel);
    // Switches to the loading scene behind the description's leaving cover, or at once.
    void leave();
    const StageInfo& info() const { return balance_.stage; }
    void log(const std::string& line);

    core::Services& services_;
    core::Prefs prefs_;
    // Set when the scene is being left (the reset, the rebirth): the store may be wiped and
    // nothing may be written into the next game.
    bool leaving_ = false;

private:
    // A currency with its fields, keys, labels and falling eggs looked up.
    struct Payout {
        const Currency* info = nullptr;
        float* owned = nullptr;
        float* perCycle = nullptr;
        int32_t* cycle = nullptr;
        bool* flag = nullptr;
        std::string ownedKey, perCycleKey, cycleKey;
        Object *label = nullptr, *perCycleLabel = nullptr, *cycleLabel = nullptr;
        std::vector<Object*> points;
        Object* templ = nullptr;  // the falling egg
        double startedAt = -1;    // when the current cycle began; -1 before the first
        core::AmountText ownedText, perCycleText;
        core::NumberText cycleText;
        float storedPerCycle = 0;  // the keys at the refresh's last read of the store
        int32_t storedCycle = 0;
    };
    struct OpenPanel {
        const Panel* info = nullptr;
        Object* panel = nullptr;
        std::vector<OpenPanel> subPanels;
    };
    struct BoundToggle {
        const Toggle* info = nullptr;
        Object* panel = nullptr;
        bool* flag = nullptr;
    };

    static const core::FieldList<StageController>& sharedFields();
    persistence::StageDescription describeStage(const core::Fields& fields);
    void bindPayout(Payout& p, const Currency& c, engine::Binder& b);
    OpenPanel bindPanel(const Panel& p, engine::Binder& b);
    void registerPanel(engine::HandlerTable& t, const OpenPanel& p, const OpenPanel* parent);

    // Start-up steps
    void readAmounts();
    void showGreeting();
    // Refresh steps
    void readStore();
    void refreshAmounts();
    void refreshSliders();
    void refreshRate();
    void refreshFirstRun();

    // Payouts and taps
    engine::Routine payout(size_t currency);
    void startPayout(size_t currency);
    void spawnAtRandomPoint(const Payout& p);
    void spawnEggAt(engine::Vec2 screenPoint);
    void pay(Payout& p, float amount);

    // Panels
    void openPanel(const OpenPanel& p);
    void closePanel(const OpenPanel& p);
    void openSubPanel(const OpenPanel& parent, const OpenPanel& sub);
    void closeCloudMenu();
    void toggle(const BoundToggle& t);
    void showHighlights(bool on);
    void resetGame();
    void wipeAndLeave();
    engine::Routine SifirlaPa();
    engine::Routine loadscene();

    core::Stage stage_;
    const Balance& balance_;
    const i18n::StageTexts& texts_;
    core::Fields fields_;
    Purchases purchases_;
    Notices notices_;
    std::array<Payout, 2> payouts_;
    float* perTap_ = nullptr;
    std::string perTapKey_;
    Object* perTapLabel_ = nullptr;
    core::AmountText perTapText_;
    struct Slider {
        Object* slider;
        const int32_t* level;
        std::optional<int32_t> shown;  // the level last written into it; only the refresh does
    };
    std::vector<Slider> sliders_;
    std::vector<OpenPanel> panels_;
    std::vector<BoundToggle> toggles_;
    const OpenPanel* resetPanel_ = nullptr;
    Object *resetCover_ = nullptr, *leaveCover_ = nullptr;
    std::vector<Object*> highlights_;
    size_t firstPurchase_ = 0;
    // The store's values at the refresh's last read, and whether it changed since.
    struct Stored {
        int32_t dil = 0, reklamdeger = 0, rebirthCarpan = 0;
        float perTap = 0;
    };
    Stored stored_;
    platform::StoreWatch watch_;
    // The fields the refresh reads. A frame in which neither they nor the store changed leaves
    // the labels, sliders and marks as the last refresh made them; a refresh that wrote a field
    // (its reads were of the values before) is followed by another.
    core::FieldWatch fieldWatch_;
    bool refreshAgain_ = true;
    uint64_t seenActive_ = 0;  // Object::activeChanges() when the first-run hints were last set
    core::NumberText rebirthText_;  // the multiplier as its label shows it
    float shownRate_ = -1;          // what rateText says, and in which language
    int32_t shownRateDil_ = -1;
    core::Key tutorialKey_;

public:
    // After services_ and the fields, which they refer to.
    ads::StageRewards rewards;
    persistence::StageSave save_;
};

}  // namespace stage
