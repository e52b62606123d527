#pragma once
// The moon scene's controller: every value of the moon game, its start-up, the per-frame refresh,
// the chicken and pure-egg payouts, the rebirth, the reset, the panels, the notices and the
// tutorial. The class is split across moon_auto_egg_*.cpp files by concern; the ladders, shop
// items and egg exchange are rows of assets/balance/moon.json, bought through the shared
// purchase routine.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/reward_target.h"
#include "ads/stage_rewards.h"
#include "core/prefs.h"
#include "core/services.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "persistence/stage_save.h"
#include "stage/balance.h"
#include "stage/fields.h"
#include "stage/notices.h"
#include "stage/purchases.h"

namespace moon {

using engine::Object;

class MoonAutoEgg : public engine::Component, public ads::RewardTarget {
public:
    MoonAutoEgg(core::Services& services, const stage::Balance& balance);

    // The fields a balance row may name, and what a moon balance file is checked against.
    static const stage::FieldList<MoonAutoEgg>& fields();
    static stage::StageSchema schema();
    static std::set<std::string, std::less<>> noticeNames();

    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // ---- Core state (saved keys in brackets) ----
    float egg = 0;            // "pegg": moon eggs
    float pureegg = 0;        // "pureegg"
    float eggmiktar = 0;      // "peggmiktar"
    int32_t otoeggbekle = 0;  // "otopeggbekle"
    bool otopegg = false;
    float tiklatmiktar = 0;    // "tiklatmiktar"
    float pureeggmiktar = 0;   // "pureeggmiktar"
    int32_t pureeggbekle = 0;  // "pureeggbekle"
    bool otopureegg = false;
    int32_t rebirthCarpan = 0;  // "reb"
    int32_t moon = 1;           // "moon"
    int32_t MoonCloud = 0;      // "MoonCloud"
    int32_t dil = 0;            // "dil"
    int32_t tutlvl = 0;
    int32_t tutstarter = 0;  // "tutstartmoon"
    // Carried over the rebirth's wipe of the store.
    int32_t silinmezRebirth = 0, sifirlanmazSes = 0, silinmezDil = 0, SilinmezSaver = 0;
    bool reklam = false;
    int32_t reklamdeger = 0;  // "odul"
    bool cloudsave = true;
    int32_t saver = 0;  // "saver"

    // Levels and price texts
    int32_t chicklvl = 0, cracklvl = 0, tapplvl = 0, pureegglvl = 0, reactorlvl = 0, shiplvl = 0,
            lightlvl = 0, adlightlvl = 0, antennalvl = 0, serverlvl = 0, fuellvl = 0, antenlvl = 0;
    std::string chickpricestring, crackpricestring, tapppricestring, pureeggpricestring,
        reactorpricestring, lightpricestring, adlightpricestring, antennapricestring,
        serverpricestring, fuelpricestring, antenpricestring;

    // Next-purchase texts
    std::string chickkMiktar, chickkBekleme, egggMiktar, tappMiktar, peggMiktar, peggBekleme,
        reactorMiktar, lightMiktar, adLightMiktar, antennaMiktar, serverMiktar, fuelMiktar,
        BaseMiktar;

    // ---- Scene objects ----
    // Amounts and rates
    Object *eggText = nullptr, *pureeggText = nullptr, *eggsincoming = nullptr, *tapper = nullptr,
           *pureeggincoming = nullptr, *autopeggcool = nullptr, *pureeggcooldown = nullptr,
           *rebirthTextStat = nullptr;
    // Level and price labels
    Object *chicklvltext = nullptr, *chickpricetext = nullptr, *cracklvltext = nullptr,
           *crackpricetext = nullptr, *tapplvltext = nullptr, *tapppricetext = nullptr,
           *pureegglvltext = nullptr, *pureeggpricetext = nullptr, *reactorlvltext = nullptr,
           *reactorpricetext = nullptr, *lightlvltext = nullptr, *lightpricetext = nullptr,
           *adlightlvltext = nullptr, *adlightpricetext = nullptr, *antennalvltext = nullptr,
           *antennapricetext = nullptr, *serverlvltext = nullptr, *serverpricetext = nullptr,
           *fuellvltext = nullptr, *fuelpricetext = nullptr, *antenlvltext = nullptr,
           *antenpricetext = nullptr, *shiptext = nullptr, *shiptextiki = nullptr;
    // Main panels and sub-panels
    Object *upanel = nullptr, *shoppanel = nullptr, *staticspanel = nullptr,
           *settingspanel = nullptr, *buyEggPanel = nullptr, *rebirthPanel = nullptr,
           *creditsPanel = nullptr, *dilpanel = nullptr, *usure = nullptr, *SifirlaPanel = nullptr;
    // Tutorial
    Object *tutmenu = nullptr, *tuttext = nullptr;
    // Notices: the upgrade panel's seven, the shop's five, the egg exchange's one
    Object *notEnough = nullptr, *eggin = nullptr, *cooldown = nullptr, *tapperin = nullptr,
           *pureeggsin = nullptr, *PureEggInPanel = nullptr, *PureEggCoolPanel = nullptr;
    Object *shopnote = nullptr, *shopeggin = nullptr, *shoptapper = nullptr,
           *PureEggInShop = nullptr, *YMBRP = nullptr;
    Object* notEDonusturucu = nullptr;
    // Props of the moon base
    Object *pureeggpanel = nullptr, *uranium = nullptr, *reactorProp = nullptr, *shipProp = nullptr,
           *lightbir = nullptr, *adlightbir = nullptr, *antennabir = nullptr, *serverbir = nullptr,
           *serveriki = nullptr, *fuelbir = nullptr, *antenbir = nullptr;
    // Rebirth controls
    Object *rebirthButton = nullptr, *prestijButton = nullptr;
    // Level sliders
    Object *SliderChick = nullptr, *SliderEgg = nullptr, *SliderTap = nullptr,
           *SliderPure = nullptr, *SliderReactor = nullptr, *SliderShip = nullptr,
           *SliderLight = nullptr, *SliderADlight = nullptr, *SliderAntenna = nullptr,
           *SliderServers = nullptr, *SliderFuel = nullptr, *SliderStation = nullptr;
    // Falling eggs
    std::vector<Object*> spawnPoints, GoldspawnPoints, eggTemplates, GoldeggTemplates;
    // The auto-save switch, set at start-up; the other cloud, network and welcome-back objects
    // belong to the shared save unit.
    Object *CloudSaveButtonActive = nullptr, *CloudSaveButtonDeactive = nullptr;
    // The developer grant's button, shown only in --dev runs.
    Object* moneyplusButton = nullptr;

    // ---- Handlers ----
    // The ladders, shop items and egg exchange are the balance's own handlers.
    void moneyUp();
    // Rebirth and reset
    void RebirthPanelAc();
    void RebirthPanelKapat();
    void RebirthYes();
    void resetall();
    void yessure();
    void nosure();
    // Panels
    void upanelAc();
    void staticPanelac();
    void settingsPanelAc();
    void shopPanelAc();
    void BuyEggPanelAc();
    void upanelKapat();
    void staticPanelKapat();
    void shopPanelKapat();
    void BuyEggPanelKapat();
    void settingsPanelKapat();
    void dilpanelac();
    void dilpanelkapat();
    void creditsPanelAc();
    void creditsPanelkapat();
    void DiscordURL();
    void PatreonURL();
    // Tutorial
    void tut();
    void tutac();
    void tutkapat();
    // Developer grant
    void moneyplus();

    // Starts a notice routine by name (the balance rows name them).
    void startNotice(std::string_view name);

    // The rewards of the ad controller: the free eggs and the 2x countdown, paid in moon eggs.
    ads::Stage rewardStage() const override { return ads::Stage::Moon; }
    void FreeMoneyOdulEarn() override { rewards.FreeMoneyOdulEarn(); }

    void spawnEggs();
    void spawnGoldEggs();

    // The payout routines (also started by the first chicken and pure-egg purchases).
    engine::Routine autopegg();
    engine::Routine autopureegg();

private:
    // The notices by the object names they hide and show.
    static std::vector<stage::NoticeRow> noticeTable();

    // Start-up steps
    void startChickens();
    void startLadders();
    const stage::Item& item(std::string_view handler) const;
    // Refresh steps
    void refreshLadders();
    void refreshSliders();
    std::string secondsText(int32_t seconds, const std::string& current) const;

    void startProduction(const std::string& routine);
    void closeMainPanels();

    // Routines
    engine::Routine Shipp();
    engine::Routine prestijButtonBekle();
    engine::Routine Rebirth();
    engine::Routine SifirlaPa();

    core::Services& services_;
    core::Prefs prefs_;
    stage::Purchases purchases_;
    stage::Notices notices_{noticeTable()};
    // The moon's start prices as its balance gives them (the rebirth writes them to the cloud).
    std::vector<persistence::StartPrice> startPrices_;
    // Set when the rebirth or the reset begins: the scene only waits for its switch, and nothing
    // may write into the next game.
    bool leaving_ = false;
    engine::RoutineId prestijHold_ = 0;

    persistence::StageDescription describeStage();

public:
    // After services_ and the fields, which they refer to.
    ads::StageRewards rewards{services_, egg, core::keys::pegg, dil};
    persistence::StageSave save_{services_, describeStage()};
};

}  // namespace moon
