// MoonAutoEgg: the moon's fields by name and the rebirth, the ship's reward: the game starts
// again on the farm with a higher multiplier.
#include "moon/moon_auto_egg.h"

#include "core/stage_id.h"
#include "engine/engine.h"
#include "persistence/cloud_variables.h"

namespace moon {

namespace k = core::keys;

MoonAutoEgg::MoonAutoEgg(core::Services& services, const stage::Balance& balance,
                         const i18n::StageTexts& texts)
    : StageController(services, {core::Stage::Moon, balance, texts}, fields().bind(*this)),
      startPrices_(startPrices(balance, core::Stage::Moon)) {
    moon = 1;
}

const core::FieldList<MoonAutoEgg>& MoonAutoEgg::fields() {
    static const core::FieldList<MoonAutoEgg> list = {
#define FIELD(type, name, value) STAGE_FIELD(MoonAutoEgg, name),
#include "moon/moon_auto_egg_fields.def"
#undef FIELD
    };
    return list;
}

void MoonAutoEgg::bind(engine::Binder& b) {
    StageController::bind(b);
    rebirthPanel = b.panel("rebirthPanel");
    rebirthButton = b.object("rebirthButton");
    prestijButton = b.button("prestijButton");
    SifirlaPanel = b.panel("SifirlaPanel");
}

void MoonAutoEgg::registerHandlers(engine::HandlerTable& t) {
    StageController::registerHandlers(t);
    t.add(type, "RebirthPanelAc", [this] { RebirthPanelAc(); });
    t.add(type, "RebirthYes", [this] { RebirthYes(); });
}

std::vector<stage::Purchases::Routine> MoonAutoEgg::stageRoutines() {
    return {{std::string(kRoutines[0]), [this] { startRoutine(Shipp(), "Shipp"); }}};
}

// The ship's purchase opens the offer after 4 s; from then on rebirthButton reopens it.
engine::Routine MoonAutoEgg::Shipp() {
    co_await engine::wait(2.0);
    co_await engine::wait(2.0);
    RebirthPanelAc();
    rebirthButton->setActive(true);
}

// The offer closes the settings, upgrade, statistics and shop panels and the tutorial, not the
// egg exchange.
void MoonAutoEgg::closeForRebirth() {
    for (const char* panel : {"settingspanel", "upanel", "staticspanel", "shoppanel"})
        closePanel(panel);
    tutkapat();
}

void MoonAutoEgg::RebirthPanelAc() {
    rebirthPanel->setActive(true);
    // A reopening within the hold starts the hold afresh; the earlier one must not end it.
    if (prestijHold_) stopRoutine(prestijHold_);
    prestijHold_ = startRoutine(prestijButtonBekle(), "prestijButtonBekle");
    closeForRebirth();
}

// Every opening holds the confirm button for 2 s, so a tap meant for the ship cannot confirm.
engine::Routine MoonAutoEgg::prestijButtonBekle() {
    prestijButton->interactable = false;
    co_await engine::wait(2.0);
    prestijButton->interactable = true;
}

void MoonAutoEgg::RebirthYes() {
    // A press that reaches a held button (a script, a stale event) is not a confirmation.
    if (!prestijButton->interactable || leaving_) return;
    closeForRebirth();
    rebirthPanel->setActive(false);
    services_.play(core::Cue::Rebirth);
    startRoutine(Rebirth(), "Rebirth");
}

engine::Routine MoonAutoEgg::Rebirth() {
    leaving_ = true;
    cloudsave = false;
    otopegg = false;
    otopureegg = false;
    SifirlaPanel->setActive(true);
    co_await engine::wait(1.0);
    // From here to the scene switch everything happens in this one frame, whose writes the store
    // commits together: a kill leaves the old game or the new one, never a store without "reb".
    egg = 0;
    pureegg = 0;
    silinmezDil = prefs_.getInt(k::dil);
    tutmenu->setActive(false);
    rebirthPanel->setActive(false);
    rebirthCarpan = rebirthCarpan + 1;
    silinmezRebirth = rebirthCarpan;
    services_.rebirthNews = rebirthCarpan;
    sifirlanmazSes = prefs_.getInt(k::ses);
    SilinmezSaver = saver;
    prefs_.deleteAll();
    moon = 0;
    prefs_.setInt(k::moon, 0);
    prefs_.setInt(k::reb, silinmezRebirth);
    prefs_.setInt(k::ses, sifirlanmazSes);
    prefs_.setInt(k::dil, silinmezDil);
    prefs_.setInt(k::saver, SilinmezSaver);
    // The cloud copy goes back to the farm with the moon's start values and the new multiplier;
    // the farm's variables are left as they were.
    if (services_.cloud)
        persistence::CloudVariables::saveRebirth(*services_.cloud, rebirthCarpan,
                                                 services_.device.utcNowSeconds(), startPrices_);
    engine().loadScene(core::scenes::kLoading);
}

}  // namespace moon
