// MoonAutoEgg: the scene objects it binds, its handlers, the start-up sequence and the lifecycle
// hooks.
#include <optional>

#include "core/saved_fields.h"
#include "core/stage_id.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "i18n/texts.h"
#include "moon/moon_auto_egg.h"
#include "persistence/cloud_variables.h"

namespace moon {

namespace k = core::keys;
using engine::Kind;

namespace {

using ObjectField = Object* MoonAutoEgg::*;

// One scene object and the field its pointer goes to. The field is a pointer to member, so a
// single loop in bind() can fill them.
struct ObjectRef {
    const char* name;
    ObjectField field;
    std::optional<Kind> kind;  // none: any kind (panels, sprites)
};

// Every object is named after the field that refers to it.
#define MOON_REF(field, kind)             \
    ObjectRef {                           \
#field, &MoonAutoEgg::field, kind \
    }
// Typed as optionals so that kAny fits the same column as the real kinds; bind() tests the
// optional to choose between the lookup with a kind and the one without.
constexpr std::optional<Kind> kAny = std::nullopt;
constexpr std::optional<Kind> kLabel = Kind::Label;
constexpr std::optional<Kind> kButton = Kind::Button;
constexpr std::optional<Kind> kSlider = Kind::Slider;

// schema() publishes the names in this table and bind() fills the fields from it, so an object
// added here reaches both. The name is the field's own spelling, case included: renaming a field
// also changes the name looked up in the scene.
const ObjectRef kRefs[] = {
    MOON_REF(eggText, kLabel),
    MOON_REF(pureeggText, kLabel),
    MOON_REF(eggsincoming, kLabel),
    MOON_REF(tapper, kLabel),
    MOON_REF(pureeggincoming, kLabel),
    MOON_REF(autopeggcool, kLabel),
    MOON_REF(pureeggcooldown, kLabel),
    MOON_REF(rebirthTextStat, kLabel),
    MOON_REF(chicklvltext, kLabel),
    MOON_REF(chickpricetext, kLabel),
    MOON_REF(cracklvltext, kLabel),
    MOON_REF(crackpricetext, kLabel),
    MOON_REF(tapplvltext, kLabel),
    MOON_REF(tapppricetext, kLabel),
    MOON_REF(pureegglvltext, kLabel),
    MOON_REF(pureeggpricetext, kLabel),
    MOON_REF(reactorlvltext, kLabel),
    MOON_REF(reactorpricetext, kLabel),
    MOON_REF(lightlvltext, kLabel),
    MOON_REF(lightpricetext, kLabel),
    MOON_REF(adlightlvltext, kLabel),
    MOON_REF(adlightpricetext, kLabel),
    MOON_REF(antennalvltext, kLabel),
    MOON_REF(antennapricetext, kLabel),
    MOON_REF(serverlvltext, kLabel),
    MOON_REF(serverpricetext, kLabel),
    MOON_REF(fuellvltext, kLabel),
    MOON_REF(fuelpricetext, kLabel),
    MOON_REF(antenlvltext, kLabel),
    MOON_REF(antenpricetext, kLabel),
    MOON_REF(shiptext, kLabel),
    MOON_REF(shiptextiki, kLabel),
    MOON_REF(upanel, kAny),
    MOON_REF(shoppanel, kAny),
    MOON_REF(staticspanel, kAny),
    MOON_REF(settingspanel, kAny),
    MOON_REF(buyEggPanel, kAny),
    MOON_REF(rebirthPanel, kAny),
    MOON_REF(creditsPanel, kAny),
    MOON_REF(dilpanel, kAny),
    MOON_REF(usure, kAny),
    MOON_REF(SifirlaPanel, kAny),
    MOON_REF(tutmenu, kAny),
    MOON_REF(tuttext, kLabel),
    MOON_REF(notEnough, kAny),
    MOON_REF(eggin, kAny),
    MOON_REF(cooldown, kAny),
    MOON_REF(tapperin, kAny),
    MOON_REF(pureeggsin, kAny),
    MOON_REF(PureEggInPanel, kAny),
    MOON_REF(PureEggCoolPanel, kAny),
    MOON_REF(shopnote, kAny),
    MOON_REF(shopeggin, kAny),
    MOON_REF(shoptapper, kAny),
    MOON_REF(PureEggInShop, kAny),
    MOON_REF(YMBRP, kAny),
    MOON_REF(notEDonusturucu, kAny),
    MOON_REF(pureeggpanel, kAny),
    MOON_REF(uranium, kAny),
    MOON_REF(reactorProp, kAny),
    MOON_REF(shipProp, kAny),
    MOON_REF(lightbir, kAny),
    MOON_REF(adlightbir, kAny),
    MOON_REF(antennabir, kAny),
    MOON_REF(serverbir, kAny),
    MOON_REF(serveriki, kAny),
    MOON_REF(fuelbir, kAny),
    MOON_REF(antenbir, kAny),
    MOON_REF(rebirthButton, kAny),
    MOON_REF(prestijButton, kButton),
    MOON_REF(SliderChick, kSlider),
    MOON_REF(SliderEgg, kSlider),
    MOON_REF(SliderTap, kSlider),
    MOON_REF(SliderPure, kSlider),
    MOON_REF(SliderReactor, kSlider),
    MOON_REF(SliderShip, kSlider),
    MOON_REF(SliderLight, kSlider),
    MOON_REF(SliderADlight, kSlider),
    MOON_REF(SliderAntenna, kSlider),
    MOON_REF(SliderServers, kSlider),
    MOON_REF(SliderFuel, kSlider),
    MOON_REF(SliderStation, kSlider),
    MOON_REF(CloudSaveButtonActive, kButton),
    MOON_REF(CloudSaveButtonDeactive, kButton),
    MOON_REF(moneyplusButton, kButton),
};
#undef MOON_REF

struct HandlerRef {
    const char* name;
    void (MoonAutoEgg::*fn)();
};

// The names are literals, not made from the methods as in kRefs, so renaming a method leaves the
// name the scene uses unchanged.
const HandlerRef kHandlers[] = {
    {"moneyUp", &MoonAutoEgg::moneyUp},
    {"RebirthPanelAc", &MoonAutoEgg::RebirthPanelAc},
    {"RebirthPanelKapat", &MoonAutoEgg::RebirthPanelKapat},
    {"RebirthYes", &MoonAutoEgg::RebirthYes},
    {"resetall", &MoonAutoEgg::resetall},
    {"yessure", &MoonAutoEgg::yessure},
    {"nosure", &MoonAutoEgg::nosure},
    {"upanelAc", &MoonAutoEgg::upanelAc},
    {"staticPanelac", &MoonAutoEgg::staticPanelac},
    {"settingsPanelAc", &MoonAutoEgg::settingsPanelAc},
    {"shopPanelAc", &MoonAutoEgg::shopPanelAc},
    {"BuyEggPanelAc", &MoonAutoEgg::BuyEggPanelAc},
    {"upanelKapat", &MoonAutoEgg::upanelKapat},
    {"staticPanelKapat", &MoonAutoEgg::staticPanelKapat},
    {"shopPanelKapat", &MoonAutoEgg::shopPanelKapat},
    {"BuyEggPanelKapat", &MoonAutoEgg::BuyEggPanelKapat},
    {"settingsPanelKapat", &MoonAutoEgg::settingsPanelKapat},
    {"dilpanelac", &MoonAutoEgg::dilpanelac},
    {"dilpanelkapat", &MoonAutoEgg::dilpanelkapat},
    {"creditsPanelAc", &MoonAutoEgg::creditsPanelAc},
    {"creditsPanelkapat", &MoonAutoEgg::creditsPanelkapat},
    {"DiscordURL", &MoonAutoEgg::DiscordURL},
    {"PatreonURL", &MoonAutoEgg::PatreonURL},
    {"tut", &MoonAutoEgg::tut},
    {"tutac", &MoonAutoEgg::tutac},
    {"tutkapat", &MoonAutoEgg::tutkapat},
    {"moneyplus", &MoonAutoEgg::moneyplus},
};

}  // namespace

// startPrices_ is worked out here from the balance, so Rebirth() can still give the cloud the
// moon's start values after it has emptied the store.
MoonAutoEgg::MoonAutoEgg(core::Services& services, const stage::Balance& balance)
    : services_(services),
      prefs_(services.store),
      purchases_(balance, core::Stage::Moon, services.store),
      startPrices_(persistence::CloudVariables::startPricesOf(balance, core::Stage::Moon)) {}

stage::StageSchema MoonAutoEgg::schema() {
    stage::StageSchema s;
    // The second value of an entry tells whether core::savedField knows that field name for the
    // moon.
    for (const auto& [name, type] : fields().types())
        s.fields[std::string(name)] = {type, core::savedField(core::Stage::Moon, name) != nullptr};
    s.notices = noticeNames();
    // These have to match the names startProduction() compares with; it ignores a name it does not
    // know.
    s.routines = {"autopegg", "autopureegg"};
    for (const auto& r : kRefs) s.objects.insert(r.name);
    return s;
}

void MoonAutoEgg::bind(engine::Binder& b) {
    for (const auto& r : kRefs)
        this->*r.field = r.kind ? b.object(r.name, *r.kind) : b.object(r.name);
    spawnPoints = b.childrenOf("spawnPoints");
    GoldspawnPoints = b.childrenOf("GoldspawnPoints");
    eggTemplates = b.childrenOf("eggTemplates");
    GoldeggTemplates = b.childrenOf("GoldeggTemplates");
    rewards.bind(b, *this);
    save_.bind(b, *this);
    notices_.bind(b, *this);
    // The shop gets this component's fields as a bound table and reaches the scene through the
    // callbacks. They capture this, which holds because purchases_ is a member and ends with it.
    purchases_.bind(fields().bind(*this),
                    {[this](const std::string& n) { startNotice(n); },
                     [this](const std::string& r) { startProduction(r); },
                     [this] { services_.play(core::Cue::Purchase); }},
                    b);
}

// The handlers of save_ and purchases_ go under this component's type too, so the scene addresses
// the three as one component.
void MoonAutoEgg::registerHandlers(engine::HandlerTable& t) {
    for (const auto& h : kHandlers) t.add(type, h.name, [this, fn = h.fn] { (this->*fn)(); });
    save_.registerHandlers(t, type);
    purchases_.registerHandlers(t, type);
}

// The order of the steps matters: a pending recovery rewrites the store first, then the values are
// read, then production and the shop start, and offline earnings come last.
void MoonAutoEgg::start() {
    // 1. Frame settings
    engine().setVSyncCount(0);
    engine().setTargetFrameRate(core::kTargetFrameRate);
    // 2. Reconnect loop
    save_.startBaglantiDongusu();
    // 3. A cloud save recovered on the farm is applied here once; the flag goes first, so a
    // restore that fails is not tried again at every start.
    MoonCloud = prefs_.getInt(k::MoonCloud);
    moon = prefs_.getInt(k::moon);
    // UpdateAccept() writes the recovered values to the store, so the reads further down pick them
    // up. Without a cloud or a connection it returns early and the scene starts from the store as
    // it was.
    if (MoonCloud == 1) {
        prefs_.setInt(k::MoonCloud, 0);
        save_.UpdateAccept();
    }
    // 4. Auto-save switch
    saver = prefs_.getInt(k::saver);
    // saver is the stored choice, cloudsave the running switch. The two can differ, as the cloud
    // question turns cloudsave off without touching saver; at a scene start the stored choice
    // decides again.
    cloudsave = saver == 1;
    CloudSaveButtonActive->setActive(cloudsave);
    CloudSaveButtonDeactive->setActive(!cloudsave);
    // The loop may start before egg and the levels are loaded, because SaveAuto() waits 2 s before
    // it copies a field to the cloud.
    save_.startSaveAuto();
    // 5-6. The greeting on the first arrival, never after a rebirth
    dil = prefs_.getInt(k::dil);
    tutstarter = prefs_.getInt(k::tutstartmoon);
    rebirthCarpan = prefs_.getInt(k::reb);
    // The first rebirth takes the multiplier from 1 to 2, so this test fails from then on,
    // although Rebirth() also wipes the tutstartmoon mark along with the rest of the store.
    if (rebirthCarpan == 1 && tutstarter == 0) {
        tutmenu->setActive(true);
        if (tutlvl < 1) {
            if (auto line = i18n::texts::moonGreeting.in(dil)) tuttext->text = *line;
        }
    }
    // 7. The 2x reward ends with every scene start.
    reklamdeger = 0;
    // The store has to be cleared with the field: update() reads reklamdeger back from this key,
    // so a 1 left there would switch the doubling on again.
    prefs_.setInt(k::odul, 0);
    reklam = false;
    // 8-12.
    egg = prefs_.getFloat(k::pegg);
    // egg has to be loaded by now: autopegg() adds to the field and stores the sum, so an unloaded
    // field would replace the saved count.
    startChickens();
    startLadders();
    // 13-15. Reactor, ship and the shop, with the props of what is bought
    purchases_.startShop();
    // 16-17.
    purchases_.writeNextPurchaseDefaults();
    // save_ holds pointers to the counts, rates and cooldowns, given in describeStage(), so this
    // comes after the steps that load them.
    save_.offlineEarn();

    moneyplusButton->setActive(services_.dev);
}

// The level alone decides whether production runs. No running flag is stored, so otopegg is worked
// out again at each scene start.
void MoonAutoEgg::startChickens() {
    chicklvl = prefs_.getInt(k::chick);
    chicklvltext->text = std::to_string(chicklvl);
    chickpricestring = prefs_.getString(k::chickprice);
    chickpricetext->text = chickpricestring;
    otoeggbekle = prefs_.getInt(k::otopeggbekle);
    eggmiktar = prefs_.getFloat(k::peggmiktar);
    if (chicklvl == 0) {
        // The price label was filled before this default is written; refreshLadders() reads the
        // price from the store again, so the next update() shows it.
        purchases_.writeDefaultPrice(item("chickupgrade"));
        otopegg = false;
    } else if (chicklvl >= 1) {
        otopegg = true;
        startRoutine(autopegg(), "autopegg");
    }
}

void MoonAutoEgg::startLadders() {
    cracklvl = prefs_.getInt(k::crack);
    cracklvltext->text = std::to_string(cracklvl);
    crackpricestring = prefs_.getString(k::crackprice);
    crackpricetext->text = crackpricestring;
    if (cracklvl == 0) purchases_.writeDefaultPrice(item("crackupgrade"));

    tapplvl = prefs_.getInt(k::tapp);
    tapplvltext->text = std::to_string(tapplvl);
    tapppricestring = prefs_.getString(k::tappprice);
    tapppricetext->text = tapppricestring;
    tiklatmiktar = prefs_.getFloat(k::tiklatmiktar);
    // An unbought tap ladder still pays: the yield becomes 1, so with a multiplier of 3 a tap
    // earns 1 * 3 = 3 eggs. It is stored as well because refreshLadders() overwrites the field
    // from the store.
    if (tapplvl == 0) {
        purchases_.writeDefaultPrice(item("tapp"));
        tiklatmiktar = 1;
        prefs_.setFloat(k::tiklatmiktar, 1.0f);
    }

    pureegglvl = prefs_.getInt(k::pureegglvl);
    pureegglvltext->text = std::to_string(pureegglvl);
    pureegg = prefs_.getFloat(k::pureegg);
    pureeggpricestring = prefs_.getString(k::pureeggprice);
    pureeggpricetext->text = pureeggpricestring;
    pureeggmiktar = prefs_.getFloat(k::pureeggmiktar);
    pureeggbekle = prefs_.getInt(k::pureeggbekle);
    if (pureegglvl == 0) {
        purchases_.writeDefaultPrice(item("pureeggs"));
    } else if (pureegglvl >= 1) {
        // Set before the routine starts, since autopureegg() ends at once if it finds the flag
        // false.
        otopureegg = true;
        pureeggpanel->setActive(true);
        uranium->setActive(true);
        startRoutine(autopureegg(), "autopureegg");
    }
}

// The handler has to name an item of the balance, as the lookup's result is dereferenced directly.
const stage::Item& MoonAutoEgg::item(std::string_view handler) const {
    return *purchases_.balance().item(handler);
}

// Called by the shop with a routine's name. This does not set otopegg or otopureegg; the matching
// flag has to be true by the time the routine runs, or its loop ends without a payout.
void MoonAutoEgg::startProduction(const std::string& routine) {
    if (routine == "autopegg") startRoutine(autopegg(), "autopegg");
    if (routine == "autopureegg") startRoutine(autopureegg(), "autopureegg");
}

void MoonAutoEgg::onApplicationPause(bool paused) {
    save_.onApplicationPause(paused);
}

void MoonAutoEgg::onApplicationQuit() {
    save_.onApplicationQuit();
}

}  // namespace moon
