// AutoEgg: the scene objects it binds, its handlers, the start-up sequence and the lifecycle hooks.
#include <optional>

#include "engine/engine.h"
#include "engine/scene.h"
#include "farm/auto_egg.h"
#include "i18n/language.h"
#include "i18n/texts.h"

namespace farm {

namespace k = core::keys;
using engine::Kind;

namespace {

// Ties a scene object's name to the member pointer that bind() fills, so one table serves both the
// binding and the schema.
struct ObjectRef {
    const char* name;
    ObjectField field;
    std::optional<Kind> kind;  // none: any kind (panels, sprites)
};

// Every object is named after the field that refers to it.
#define FARM_REF(field, kind)         \
    ObjectRef {                       \
#field, &AutoEgg::field, kind \
    }
constexpr std::optional<Kind> kAny = std::nullopt;
constexpr std::optional<Kind> kLabel = Kind::Label;
constexpr std::optional<Kind> kButton = Kind::Button;
constexpr std::optional<Kind> kSlider = Kind::Slider;

// The macro makes each name from its field, so renaming a field also changes the scene object that
// is looked up.
const ObjectRef kRefs[] = {
    FARM_REF(eggText, kLabel),
    FARM_REF(altinyumurtatext, kLabel),
    FARM_REF(persec, kLabel),
    FARM_REF(pertap, kLabel),
    FARM_REF(altinistin, kLabel),
    FARM_REF(cooldown, kLabel),
    FARM_REF(altinistcooldown, kLabel),
    FARM_REF(rebirthTextStat, kLabel),
    FARM_REF(tavuktext, kLabel),
    FARM_REF(eggtextlvl, kLabel),
    FARM_REF(taptext, kLabel),
    FARM_REF(foragelvltext, kLabel),
    FARM_REF(price, kLabel),
    FARM_REF(priceeggs, kLabel),
    FARM_REF(tappricetext, kLabel),
    FARM_REF(priceforagetext, kLabel),
    FARM_REF(haylvltext, kLabel),
    FARM_REF(haypricetext, kLabel),
    FARM_REF(shovellvltext, kLabel),
    FARM_REF(shovelpricetext, kLabel),
    FARM_REF(broomlvltext, kLabel),
    FARM_REF(broompricetext, kLabel),
    FARM_REF(barrellvltext, kLabel),
    FARM_REF(barrelpricetext, kLabel),
    FARM_REF(eggdeclvltext, kLabel),
    FARM_REF(eggdecpricetext, kLabel),
    FARM_REF(treelvltext, kLabel),
    FARM_REF(treepricetext, kLabel),
    FARM_REF(fertilizerlvltext, kLabel),
    FARM_REF(fertilizerpricetext, kLabel),
    FARM_REF(lanternlvltext, kLabel),
    FARM_REF(lanternpricetext, kLabel),
    FARM_REF(upgradePanel, kAny),
    FARM_REF(shopmenu, kAny),
    FARM_REF(staticsPanel, kAny),
    FARM_REF(settingsPanel, kAny),
    FARM_REF(buyEggPanel, kAny),
    FARM_REF(creditsPanel, kAny),
    FARM_REF(dilpanel, kAny),
    FARM_REF(usure, kAny),
    FARM_REF(suitChickenPanel, kAny),
    FARM_REF(black, kAny),
    FARM_REF(tutmenu, kAny),
    FARM_REF(tuttext, kLabel),
    FARM_REF(tutUp, kAny),
    FARM_REF(tutShop, kAny),
    FARM_REF(tutSet, kAny),
    FARM_REF(tutStat, kAny),
    FARM_REF(notEnough, kAny),
    FARM_REF(eggsinc, kAny),
    FARM_REF(cooldownredu, kAny),
    FARM_REF(tappereggs, kAny),
    FARM_REF(goldeneggsmenu, kAny),
    FARM_REF(GoldEggInPanel, kAny),
    FARM_REF(GoldEggCoolPanel, kAny),
    FARM_REF(notEShopPanel, kAny),
    FARM_REF(IncrePanelShop, kAny),
    FARM_REF(EggsPerTapPanelShop, kAny),
    FARM_REF(GoldEggInShop, kAny),
    FARM_REF(YMBB, kAny),
    FARM_REF(YMBGT, kAny),
    FARM_REF(notEDonusturucu, kAny),
    FARM_REF(yemprop, kAny),
    FARM_REF(altinpanel, kAny),
    FARM_REF(BuyUpgrade, kAny),
    FARM_REF(haybir, kAny),
    FARM_REF(hayiki, kAny),
    FARM_REF(shovelbir, kAny),
    FARM_REF(shoveliki, kAny),
    FARM_REF(broombir, kAny),
    FARM_REF(barrelbir, kAny),
    FARM_REF(eggdecbir, kAny),
    FARM_REF(eggdeciki, kAny),
    FARM_REF(eggdecuc, kAny),
    FARM_REF(doorsclosed, kAny),
    FARM_REF(doorsopend, kAny),
    FARM_REF(treebir, kAny),
    FARM_REF(treeiki, kAny),
    FARM_REF(treeuc, kAny),
    FARM_REF(treedort, kAny),
    FARM_REF(fertilizerbir, kAny),
    FARM_REF(fertilizeriki, kAny),
    FARM_REF(fertilizeruc, kAny),
    FARM_REF(fertilizerdort, kAny),
    FARM_REF(lanternbir, kAny),
    FARM_REF(SliderChick, kSlider),
    FARM_REF(SliderEgg, kSlider),
    FARM_REF(SliderTap, kSlider),
    FARM_REF(SliderGold, kSlider),
    FARM_REF(SliderTree, kSlider),
    FARM_REF(SliderMoon, kSlider),
    FARM_REF(SliderHay, kSlider),
    FARM_REF(SliderShovel, kSlider),
    FARM_REF(SliderBroom, kSlider),
    FARM_REF(SliderBarrel, kSlider),
    FARM_REF(SliderDecor, kSlider),
    FARM_REF(SliderFert, kSlider),
    FARM_REF(SliderLantern, kSlider),
    FARM_REF(CloudSaveButtonActive, kButton),
    FARM_REF(CloudSaveButtonDeactive, kButton),
    FARM_REF(moneyplusButton, kButton),
};
#undef FARM_REF

struct HandlerRef {
    const char* name;
    void (AutoEgg::*fn)();
};

const HandlerRef kHandlers[] = {
    {"reachthemoon", &AutoEgg::reachthemoon},
    {"moneyUp", &AutoEgg::moneyUp},
    {"upgradeAc", &AutoEgg::upgradeAc},
    {"shopac", &AutoEgg::shopac},
    {"staticsPanelAc", &AutoEgg::staticsPanelAc},
    {"settingsPanelAc", &AutoEgg::settingsPanelAc},
    {"BuyEggPanelAc", &AutoEgg::BuyEggPanelAc},
    {"upgradePanelkapat", &AutoEgg::upgradePanelkapat},
    {"staticsPanelkapat", &AutoEgg::staticsPanelkapat},
    {"shopkapat", &AutoEgg::shopkapat},
    {"BuyEggPanelKapat", &AutoEgg::BuyEggPanelKapat},
    {"settingsPanelkapat", &AutoEgg::settingsPanelkapat},
    {"creditsPanelAc", &AutoEgg::creditsPanelAc},
    {"creditsPanelkapat", &AutoEgg::creditsPanelkapat},
    {"dilpanelac", &AutoEgg::dilpanelac},
    {"dilpanelkapat", &AutoEgg::dilpanelkapat},
    {"sifirla", &AutoEgg::sifirla},
    {"no", &AutoEgg::no},
    {"yes", &AutoEgg::yes},
    {"suitchickenPanelAcKapat", &AutoEgg::suitchickenPanelAcKapat},
    {"DiscordURL", &AutoEgg::DiscordURL},
    {"PatreonURL", &AutoEgg::PatreonURL},
    {"tutac", &AutoEgg::tutac},
    {"tut", &AutoEgg::tut},
    {"tutkapat", &AutoEgg::tutkapat},
    {"moneyplus", &AutoEgg::moneyplus},
};

}  // namespace

// prefs_ and purchases_ work on the same store, so a default that purchases_ writes there can be
// read back through prefs_ later in start().
AutoEgg::AutoEgg(core::Services& services, const stage::Balance& balance)
    : services_(services),
      prefs_(services.store),
      purchases_(balance, core::Stage::Farm, services.store) {}

stage::StageSchema AutoEgg::schema() {
    stage::StageSchema s;
    // Each field is listed with its type and a flag that is true when the farm stage has a saved
    // key of that name.
    for (const auto& [name, type] : fields().types())
        s.fields[std::string(name)] = {type, core::savedField(core::Stage::Farm, name) != nullptr};
    s.notices = noticeNames();
    // Keep these equal to the strings compared in startProduction(), which starts nothing for a
    // name it does not know.
    s.routines = {"EggBekle", "GoldEggBeklee"};
    for (const auto& r : kRefs) s.objects.insert(r.name);
    return s;
}

// Has to run before start() and update(), since both write through the object pointers filled here
// without testing them.
void AutoEgg::bind(engine::Binder& b) {
    // A row with a kind asks the binder for an object of that kind; a row without one accepts
    // whatever carries the name.
    for (const auto& r : kRefs)
        this->*r.field = r.kind ? b.object(r.name, *r.kind) : b.object(r.name);
    spawnPoints = b.childrenOf("spawnPoints");
    GoldspawnPoints = b.childrenOf("GoldspawnPoints");
    // Order matters here: spawnEggAt() uses the first template for the egg that drops at a tap.
    eggTemplates = b.childrenOf("eggTemplates");
    GoldeggTemplates = b.childrenOf("GoldeggTemplates");
    rewards.bind(b, *this);
    save_.bind(b, *this);
    notices_.bind(b, *this);
    // The three callbacks let purchases_ show a notice, start a production routine by name and
    // play the purchase sound. They capture this, so the object must stay at the same address
    // after binding.
    purchases_.bind(fields().bind(*this),
                    {[this](const std::string& n) { startNotice(n); },
                     [this](const std::string& r) { startProduction(r); },
                     [this] { services_.play(core::Cue::Purchase); }},
                    b);
    // These five are bound by hand and are not rows of kRefs, so the loop in schema() does not
    // list them.
    rateText = b.label("rateText");
    payoutBar = b.slider("payoutBar");
    tutEggShop = b.panel("tutEggShop");
    firstTapHint = b.panel("firstTapHint");
    firstUpgradeHint = b.panel("firstUpgradeHint");
}

void AutoEgg::registerHandlers(engine::HandlerTable& t) {
    // The member pointer is copied into the lambda, so the stored handler does not depend on the
    // loop variable. It does keep this, so the table must not call it after the object is gone.
    for (const auto& h : kHandlers) t.add(type, h.name, [this, fn = h.fn] { (this->*fn)(); });
    save_.registerHandlers(t, type);
    purchases_.registerHandlers(t, type);
}

// Loads the store into the fields in a fixed order: defaults are written first, the fields are
// read back after them, and each production flag is set before the routine that depends on it
// starts.
void AutoEgg::start() {
    // 1. Frame settings
    engine().setVSyncCount(0);
    engine().setTargetFrameRate(core::kTargetFrameRate);
    // 2. Network clock
    save_.InitializeTime();
    // 3. Multiplier
    rebirthCarpan = prefs_.getInt(k::reb);
    // Every payout is multiplied by this value, so a stored 0 would make all earnings 0. It
    // becomes 1 in both the field and the store.
    if (rebirthCarpan == 0) {
        rebirthCarpan = 1;
        prefs_.setInt(k::reb, 1);
    }
    // 4. Cloud and the reconnect loop
    save_.CloudSave();
    save_.startBaglantiDongusu();
    // 5. A game that has left for the moon goes on through the loading scene after this frame.
    moon = prefs_.getInt(k::moon);
    // There is no return here, so the remaining steps still run for a farm that is about to be
    // left.
    if (moon == 1) engine().loadScene(core::scenes::kLoading);
    // 6. Auto-save switch
    saver = prefs_.getInt(k::saver);
    // Only a stored 1 switches auto-save on. The two buttons are opposites, so exactly one of them
    // is active.
    cloudsave = saver == 1;
    CloudSaveButtonActive->setActive(cloudsave);
    CloudSaveButtonDeactive->setActive(!cloudsave);
    // describeStage() gives save_ the addresses of saver and cloudsave, so both are loaded before
    // auto-save starts.
    save_.startSaveAuto();
    // 7. Language; the 2x reward ends with every scene start.
    dil = prefs_.getInt(k::dil);
    // Field and store are cleared together because update() reloads reklamdeger from the store
    // each frame; a 1 left there would bring the doubling back.
    reklamdeger = 0;
    prefs_.setInt(k::odul, 0);
    reklam = false;
    // 8-9. Tutorial greeting on a first run that has never been through a rebirth
    tutstarter = prefs_.getInt(k::tutstart);
    // Step 3 has already turned a multiplier of 0 into 1, so a new game passes the second test. A
    // farm with multiplier 2 skips the greeting.
    if (tutstarter == 0 && rebirthCarpan == 1) {
        tutmenu->setActive(true);
        // The panel opens either way; only the greeting text depends on the tutorial level.
        if (tutlvl < 1) {
            i18n::write(tuttext, i18n::texts::bobGreeting, dil);
        }
    }
    // 10-11. Forage price and the shop
    foragepriceup();
    // Comes before step 12, whose test reads shovellvl, broomlvl and eggdeclvl, which start() does
    // not load itself.
    purchases_.startShop();
    // 12. Tap yield reset on a farm without any tap upgrade; golden production; ladder prices
    taptoplam = prefs_.getFloat(k::taptoplam);
    goldeggmiktar = prefs_.getFloat(k::goldmiktar);
    egglvl = prefs_.getInt(k::egglvl);
    tavuklvl = prefs_.getInt(k::lvl);
    foragelvl = prefs_.getInt(k::forlvl);
    goldegg = prefs_.getFloat(k::goldegg);
    taplvl = prefs_.getInt(k::taplvl);
    // All four levels must be below 1 for the reset. With tap level 0 and shovel level 1, for
    // example, the stored yield is kept, because it may include what the shovel added.
    if (taplvl < 1 && shovellvl < 1 && broomlvl < 1 && eggdeclvl < 1) {
        taptoplam = 1;
        prefs_.setFloat(k::taptoplam, 1.0f);
        purchases_.writeDefaultPrice(item("tap"));
    }
    // The golden flag has to be true before step 14, since GoldEggBeklee() tests it before its
    // first wait and ends when it is false.
    if (foragelvl > 0) {
        altinpanel->setActive(true);
        yemprop->setActive(true);
        GoldOtoEgg = true;
    }
    // Both defaults are written before step 15 reads priceint and priceegg from the store.
    if (tavuklvl < 1) purchases_.writeDefaultPrice(item("tavukupgrade"));
    if (egglvl < 1) purchases_.writeDefaultPrice(item("eggupgrade"));
    // 13.
    taptoplam = prefs_.getFloat(k::taptoplam);
    // Read only now because the forage, shop and tap steps above may have just written new values
    // to the store.
    tappricestring = prefs_.getString(k::tap);
    beklemesuresi = prefs_.getInt(k::bekleme);
    priceforagestring = prefs_.getString(k::pricefor);
    foragelvl = prefs_.getInt(k::forlvl);
    eggmiktar = prefs_.getFloat(k::miktar);
    // 14. OtoEgg is still false here, so this chicken routine ends at once.
    startRoutine(EggBekle(), "EggBekle");
    // With a forage level above 0 this routine keeps running. At level 0 it ends at once, and
    // golden production has to be started later through startProduction().
    startRoutine(GoldEggBeklee(), "GoldEggBeklee");
    // 15.
    egg = prefs_.getFloat(k::egg);
    priceint = prefs_.getString(k::price);
    priceegg = prefs_.getString(k::priceegg);
    goldegg = prefs_.getFloat(k::goldegg);
    // Written here because the per-frame refresh leaves this label alone; without it the loaded
    // level would not show.
    tavuktext->text = std::to_string(tavuklvl);
    price->text = priceint;
    // 16. The chicken routine that runs
    if (tavuklvl > 0) {
        // The flag goes first, or this routine would end like the one in step 14. As that one has
        // ended, a single chicken loop pays. It waits before paying, so a 5-second cycle gives its
        // first eggs after 5 seconds.
        OtoEgg = true;
        startRoutine(EggBekle(), "EggBekle");
    }
    // 17-18.
    purchases_.writeNextPurchaseDefaults();
    // save_ reaches the balances, amounts, cycles and multiplier through pointers from
    // describeStage(), so this follows all the loading. Any earlier, step 15 could overwrite a
    // balance it had changed.
    save_.offlineEarn();

    moneyplusButton->setActive(services_.dev);
}

// Rebuilds the forage price from the level, so the stored text follows the balance rows even if
// they have changed since it was saved.
void AutoEgg::foragepriceup() {
    foragelvl = prefs_.getInt(k::forlvl);
    const stage::Item& forage = item("forageup");
    if (foragelvl <= 0) {
        purchases_.writeDefaultPrice(forage);
    } else if (foragelvl <= static_cast<int32_t>(forage.rows.size())) {
        // Each row holds the price shown after its own purchase, so the level reached points one
        // row back: level 1 reads rows[0] and level 3 reads rows[2]. The two tests above keep the
        // index inside the table.
        priceforagestring = forage.rows[foragelvl - 1].price;
        prefs_.setString(k::pricefor, priceforagestring);
    }
    // Above the top the stored price stays.
}

// The lookup result is dereferenced unchecked, so the handler name must exist in the balance.
const stage::Item& AutoEgg::item(std::string_view handler) const {
    return *purchases_.balance().item(handler);
}

// The matching production flag must already be true when this is called, because both routines
// test it before their first wait.
void AutoEgg::startProduction(const std::string& routine) {
    if (routine == "EggBekle") startRoutine(EggBekle(), "EggBekle");
    if (routine == "GoldEggBeklee") startRoutine(GoldEggBeklee(), "GoldEggBeklee");
}

void AutoEgg::onApplicationPause(bool paused) {
    save_.onApplicationPause(paused);
}

void AutoEgg::onApplicationQuit() {
    save_.onApplicationQuit();
}

void AutoEgg::log(const std::string& line) {
    services_.device.log(line);
}

}  // namespace farm
