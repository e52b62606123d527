#pragma once
// The farm scene's controller: every value of the farm game, its start-up, the per-frame refresh,
// production, the ladders, the shop, the egg shop, the panels, the notices and the tutorial.
// The class is split across auto_egg_*.cpp files by concern; the ladders, shop items and egg
// packs are rows of assets/balance/farm.json, bought through the shared purchase routine.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ads/reward_target.h"
#include "ads/stage_rewards.h"
#include "core/prefs.h"
#include "core/services.h"
#include "core/stage_id.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "persistence/cloud_variables.h"
#include "persistence/stage_save.h"
#include "stage/balance.h"
#include "stage/fields.h"
#include "stage/notices.h"
#include "stage/purchases.h"

namespace farm {

using engine::Object;
class AutoEgg;
using ObjectField = Object* AutoEgg::*;

class AutoEgg : public engine::Component, public ads::RewardTarget {
public:
    AutoEgg(core::Services& services, const stage::Balance& balance);

    // The fields a balance row may name, and what a farm balance file is checked against.
    static const stage::FieldList<AutoEgg>& fields();
    static stage::StageSchema schema();

    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // ---- Core state (saved keys in brackets) ----
    float egg = 0;                  // "egg"
    float goldegg = 0;              // "goldegg"
    float eggmiktar = 0;            // "miktar"
    int32_t beklemesuresi = 0;      // "bekleme"
    float taptoplam = 0;            // "taptoplam"
    float goldeggmiktar = 0;        // "goldmiktar"
    int32_t goldbeklemesuresi = 0;  // "goldbekleme"
    int32_t tavuklvl = 0;           // "lvl"
    int32_t egglvl = 0;             // "egglvl"
    int32_t taplvl = 0;             // "taplvl"
    int32_t foragelvl = 0;          // "forlvl"
    bool OtoEgg = false;
    bool GoldOtoEgg = false;
    int32_t rebirthCarpan = 0;  // "reb"
    int32_t moon = 0;           // "moon"
    int32_t dil = 0;            // "dil"
    int32_t tutlvl = 0;
    int32_t tutstarter = 0;  // "tutstart"
    bool reklam = false;
    int32_t reklamdeger = 0;  // "odul"
    bool cloudsave = true;
    int32_t saver = 0;  // "saver"
    bool suitChickpanel = false;

    // Ladder prices
    std::string priceint, priceegg, tappricestring, priceforagestring;

    // Shop items: level and price
    int32_t haylvl = 0, shovellvl = 0, broomlvl = 0, barrellvl = 0, eggdeclvl = 0, treelvl = 0,
            fertilizerlvl = 0, lanternlvl = 0;
    std::string haypricestring, shovelpricestring, broompricestring, barrelpricestring,
        eggdecpricestring, treepricestring, fertilizerpricestring, lanternpricestring;

    // Next-purchase texts
    std::string chickmiktar, chickbekleme, eggMiktar, tapMiktar, goldMiktar, goldBekleme,
        treeMiktar, hayMiktar, shovelMiktar, broomMiktar, barrelMiktar, eggdecMiktar,
        eggdecMiktartap, fertMiktar, lanternMiktar;

    // ---- Scene objects ----
    // Amounts and rates
    Object *eggText = nullptr, *altinyumurtatext = nullptr, *persec = nullptr, *pertap = nullptr,
           *altinistin = nullptr, *cooldown = nullptr, *altinistcooldown = nullptr,
           *rebirthTextStat = nullptr;
    // Ladder level and price labels
    Object *tavuktext = nullptr, *eggtextlvl = nullptr, *taptext = nullptr,
           *foragelvltext = nullptr, *price = nullptr, *priceeggs = nullptr,
           *tappricetext = nullptr, *priceforagetext = nullptr;
    // Shop level and price labels
    Object *haylvltext = nullptr, *haypricetext = nullptr, *shovellvltext = nullptr,
           *shovelpricetext = nullptr, *broomlvltext = nullptr, *broompricetext = nullptr,
           *barrellvltext = nullptr, *barrelpricetext = nullptr, *eggdeclvltext = nullptr,
           *eggdecpricetext = nullptr, *treelvltext = nullptr, *treepricetext = nullptr,
           *fertilizerlvltext = nullptr, *fertilizerpricetext = nullptr, *lanternlvltext = nullptr,
           *lanternpricetext = nullptr;
    // Main panels and sub-panels
    Object *upgradePanel = nullptr, *shopmenu = nullptr, *staticsPanel = nullptr,
           *settingsPanel = nullptr, *buyEggPanel = nullptr, *creditsPanel = nullptr,
           *dilpanel = nullptr, *usure = nullptr, *suitChickenPanel = nullptr, *black = nullptr;
    // Tutorial
    Object *tutmenu = nullptr, *tuttext = nullptr, *tutUp = nullptr, *tutShop = nullptr,
           *tutSet = nullptr, *tutStat = nullptr;
    // Notices
    Object *notEnough = nullptr, *eggsinc = nullptr, *cooldownredu = nullptr, *tappereggs = nullptr,
           *goldeneggsmenu = nullptr, *GoldEggInPanel = nullptr, *GoldEggCoolPanel = nullptr,
           *notEShopPanel = nullptr, *IncrePanelShop = nullptr, *EggsPerTapPanelShop = nullptr,
           *GoldEggInShop = nullptr, *YMBB = nullptr, *YMBGT = nullptr, *notEDonusturucu = nullptr;
    // Props
    Object *yemprop = nullptr, *altinpanel = nullptr, *BuyUpgrade = nullptr, *haybir = nullptr,
           *hayiki = nullptr, *shovelbir = nullptr, *shoveliki = nullptr, *broombir = nullptr,
           *barrelbir = nullptr, *eggdecbir = nullptr, *eggdeciki = nullptr, *eggdecuc = nullptr,
           *doorsclosed = nullptr, *doorsopend = nullptr, *treebir = nullptr, *treeiki = nullptr,
           *treeuc = nullptr, *treedort = nullptr, *fertilizerbir = nullptr,
           *fertilizeriki = nullptr, *fertilizeruc = nullptr, *fertilizerdort = nullptr,
           *lanternbir = nullptr;
    // Level sliders
    Object *SliderChick = nullptr, *SliderEgg = nullptr, *SliderTap = nullptr,
           *SliderGold = nullptr, *SliderTree = nullptr, *SliderMoon = nullptr,
           *SliderHay = nullptr, *SliderShovel = nullptr, *SliderBroom = nullptr,
           *SliderBarrel = nullptr, *SliderDecor = nullptr, *SliderFert = nullptr,
           *SliderLantern = nullptr;
    // Falling eggs
    std::vector<Object*> spawnPoints, GoldspawnPoints, eggTemplates, GoldeggTemplates;
    // The auto-save switch, set at start-up; the other cloud, network and welcome-back objects
    // belong to the shared save unit.
    Object *CloudSaveButtonActive = nullptr, *CloudSaveButtonDeactive = nullptr;
    // The developer grant's button, shown only in --dev runs.
    Object* moneyplusButton = nullptr;

    // ---- Handlers ----
    // The ladders, shop items and egg packs are the balance's own handlers.
    void reachthemoon();
    // The tap on the farm
    void moneyUp();
    // Panels
    void upgradeAc();
    void shopac();
    void staticsPanelAc();
    void settingsPanelAc();
    void BuyEggPanelAc();
    void upgradePanelkapat();
    void staticsPanelkapat();
    void shopkapat();
    void BuyEggPanelKapat();
    void settingsPanelkapat();
    void creditsPanelAc();
    void creditsPanelkapat();
    void dilpanelac();
    void dilpanelkapat();
    void sifirla();
    void no();
    void yes();
    void suitchickenPanelAcKapat();
    void DiscordURL();
    void PatreonURL();
    // Tutorial
    void tutac();
    void tut();
    void tutkapat();
    // Developer grant
    void moneyplus();

    // Starts a notice routine (also for other parts of the farm scene).
    void startNotice(const std::string& name);
    static std::vector<stage::NoticeRow> noticeTable();
    static std::set<std::string, std::less<>> noticeNames();
    // Covers the screen for 3 s, then switches to the loading scene (the moon launch and the
    // cloud recovery use it).
    void startLoadScene();
    // What the launch writes to the cloud as the moon's first prices; the moon's balance gives
    // them, set when the controller is made.
    std::vector<persistence::StartPrice> moonStartPrices;

    // The rewards of the ad controller: the free eggs and the 2x countdown.
    ads::Stage rewardStage() const override { return ads::Stage::Farm; }
    void FreeMoneyOdulEarn() override { rewards.FreeMoneyOdulEarn(); }

    void spawnEggs();
    void refreshPriceStates();
    void refreshRate();
    // The top bar's eggs per second and the bar filling towards the next chicken payout.
    Object* rateText = nullptr;
    Object* payoutBar = nullptr;
    double cycleStartedAt_ = -1;
    // The first run's pointers: to the field, then to the upgrade button, until a purchase.
    void refreshFirstRun();
    Object* tutEggShop = nullptr;
    Object* firstTapHint = nullptr;
    Object* firstUpgradeHint = nullptr;
    void spawnEggAt(engine::Vec2 screenPoint);
    void spawnGoldEggs();

    // The production routines (also started by the first chicken and forage purchases).
    engine::Routine EggBekle();
    engine::Routine GoldEggBeklee();

private:
    // Start-up steps
    void foragepriceup();
    // A ladder or shop item of the farm's balance, by its handler.
    const stage::Item& item(std::string_view handler) const;
    // Refresh steps
    void refreshSliders();
    std::string secondsText(int32_t seconds, const std::string& current) const;

    void startProduction(const std::string& routine);

    // Routines
    engine::Routine loadscene();

    void closeCloudMenu();
    void hideTutorialHighlights();
    void log(const std::string& line);

    core::Services& services_;
    core::Prefs prefs_;
    stage::Purchases purchases_;
    stage::Notices notices_{noticeTable()};
    bool leaving_ = false;  // set by the reset: the store is empty and must stay so

    // The saving, clock and cloud steps, bound to the fields above.
    persistence::StageDescription describeStage();

public:
    // After services_ and the fields, which they refer to.
    ads::StageRewards rewards{services_, egg, core::keys::egg, dil};
    persistence::StageSave save_{services_, describeStage()};
};

}  // namespace farm
