// MoonAutoEgg's rebirth (the ship's reward: the game starts again with a higher multiplier) and
// the full reset of the settings panel.
#include "core/stage_id.h"
#include "engine/engine.h"
#include "moon/moon_auto_egg.h"
#include "persistence/cloud_variables.h"

namespace moon {

namespace k = core::keys;

// The ship's purchase opens the offer after 4 s; from then on rebirthButton reopens it.
engine::Routine MoonAutoEgg::Shipp() {
    co_await engine::wait(2.0);
    co_await engine::wait(2.0);
    RebirthPanelAc();
    rebirthButton->setActive(true);
}

void MoonAutoEgg::RebirthPanelAc() {
    rebirthPanel->setActive(true);
    // A reopening within the hold starts the hold afresh; the earlier one must not end it.
    if (prestijHold_) stopRoutine(prestijHold_);
    prestijHold_ = startRoutine(prestijButtonBekle(), "prestijButtonBekle");
    settingsPanelKapat();
    upanelKapat();
    staticPanelKapat();
    shopPanelKapat();
    tutkapat();
}

// Every opening holds the confirm button for 2 s, so a tap meant for the ship cannot confirm.
engine::Routine MoonAutoEgg::prestijButtonBekle() {
    prestijButton->interactable = false;
    co_await engine::wait(2.0);
    prestijButton->interactable = true;
}

void MoonAutoEgg::RebirthPanelKapat() {
    rebirthPanel->setActive(false);
}

void MoonAutoEgg::RebirthYes() {
    // A press that reaches a held button (a script, a stale event) is not a confirmation.
    if (!prestijButton->interactable || leaving_) return;
    settingsPanelKapat();
    upanelKapat();
    staticPanelKapat();
    shopPanelKapat();
    tutkapat();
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
    prefs_.setFloat(k::pegg, 0.0f);
    pureegg = 0;
    prefs_.setFloat(k::pureegg, 0.0f);
    silinmezDil = prefs_.getInt(k::dil);
    tutmenu->setActive(false);
    rebirthPanel->setActive(false);
    rebirthCarpan = rebirthCarpan + 1;
    prefs_.setInt(k::reb, rebirthCarpan);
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

// ---- Full reset ----

void MoonAutoEgg::resetall() {
    usure->setActive(true);
    dilpanelkapat();
    creditsPanel->setActive(false);
}

void MoonAutoEgg::nosure() {
    usure->setActive(false);
}

void MoonAutoEgg::yessure() {
    if (leaving_) return;
    startRoutine(SifirlaPa(), "SifirlaPa");
}

engine::Routine MoonAutoEgg::SifirlaPa() {
    leaving_ = true;
    otopegg = false;
    otopureegg = false;
    cloudsave = false;
    usure->setActive(false);
    SifirlaPanel->setActive(true);
    co_await engine::wait(1.0);
    egg = 0;
    prefs_.setFloat(k::pegg, 0.0f);
    pureegg = 0;
    prefs_.setFloat(k::pureegg, 0.0f);
    usure->setActive(false);
    // Everything goes, the multiplier too; the cloud save is left as it was.
    prefs_.deleteAll();
    engine().loadScene(core::scenes::kLoading);
}

}  // namespace moon
