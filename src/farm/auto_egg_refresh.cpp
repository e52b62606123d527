// AutoEgg's per-frame refresh: the store is the shared state of the scene, so every label, slider
// and rate is redrawn from it each frame, whoever wrote it.
#include "core/format.h"
#include "farm/auto_egg.h"
#include "i18n/texts.h"

namespace farm {

namespace k = core::keys;

void AutoEgg::update() {
    if (leaving_) return;
    // 1.
    dil = prefs_.getInt(k::dil);
    purchases_.refreshShop();
    // 2.
    taptoplam = prefs_.getFloat(k::taptoplam);
    foragelvl = prefs_.getInt(k::forlvl);
    goldbeklemesuresi = prefs_.getInt(k::goldbekleme);
    beklemesuresi = prefs_.getInt(k::bekleme);
    priceforagestring = prefs_.getString(k::pricefor);
    // 3.
    cooldown->text = secondsText(beklemesuresi, cooldown->text);
    // 4. reklamdeger is still the value read at step 12 of the previous frame.
    eggmiktar = prefs_.getFloat(k::miktar);
    if (reklamdeger == 1) persec->text = core::formatAmount(eggmiktar * rebirthCarpan * 2);
    if (reklamdeger == 0) persec->text = core::formatAmount(eggmiktar * rebirthCarpan);
    // 5. The chicken level label is written by the start-up and the chicken ladder only.
    priceint = prefs_.getString(k::price);
    priceegg = prefs_.getString(k::priceegg);
    eggtextlvl->text = std::to_string(egglvl);
    price->text = priceint;
    priceeggs->text = priceegg;
    foragelvltext->text = std::to_string(foragelvl);
    tappricestring = prefs_.getString(k::tap);
    tappricetext->text = tappricestring;
    taptext->text = std::to_string(taplvl);
    // 6. Taps are never doubled.
    pertap->text = core::formatAmount(taptoplam * rebirthCarpan);
    // 7-8.
    altinistcooldown->text = secondsText(goldbeklemesuresi, altinistcooldown->text);
    priceforagetext->text = priceforagestring;
    // 9-10.
    goldeggmiktar = prefs_.getFloat(k::goldmiktar);
    altinistin->text = core::formatAmount(goldeggmiktar * rebirthCarpan);
    altinyumurtatext->text = core::formatAmount(goldegg);
    eggText->text = core::formatAmount(egg);
    // 11. Flags only; the routines that run were started at start-up or by the first purchase.
    if (foragelvl > 0) GoldOtoEgg = true;
    if (tavuklvl > 0) OtoEgg = true;
    // 12.
    reklamdeger = prefs_.getInt(k::odul);
    moon = prefs_.getInt(k::moon);
    // 13.
    refreshSliders();
    refreshPriceStates();
    refreshRate();
    refreshFirstRun();
    // 14.
    rebirthCarpan = prefs_.getInt(k::reb);
    if (rebirthCarpan == 0) {
        rebirthCarpan = 1;
        prefs_.setInt(k::reb, 1);
    }
    rebirthTextStat->text = std::to_string(rebirthCarpan) + "x";
    // 15. Fields only; golden eggs wait a frame while eggs are repaired.
    if (egg < 0) {
        egg = 0;
    } else if (goldegg < 0) {
        goldegg = 0;
    }
    // 16-19.
    if (reklamdeger == 1) rewards.startSayacikix();
    save_.update();
    // 20.
    if (services_.device.platform() == platform::RuntimePlatform::Android &&
        services_.device.backKeyReleased())
        services_.device.quitApp();
}

void AutoEgg::refreshSliders() {
    const std::pair<Object*, int32_t> sliders[] = {
        {SliderChick, tavuklvl},     {SliderEgg, egglvl},       {SliderTap, taplvl},
        {SliderGold, foragelvl},     {SliderTree, treelvl},     {SliderMoon, moon},
        {SliderHay, haylvl},         {SliderShovel, shovellvl}, {SliderBroom, broomlvl},
        {SliderBarrel, barrellvl},   {SliderDecor, eggdeclvl},  {SliderFert, fertilizerlvl},
        {SliderLantern, lanternlvl},
    };
    for (const auto& [slider, level] : sliders) slider->value = static_cast<float>(level);
}

std::string AutoEgg::secondsText(int32_t seconds, const std::string& current) const {
    auto unit = i18n::texts::secondsUnit.in(dil);
    return unit ? std::to_string(seconds) + std::string(*unit) : current;
}

}  // namespace farm
