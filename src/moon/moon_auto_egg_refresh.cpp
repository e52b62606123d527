// MoonAutoEgg's per-frame refresh: the store is the shared state of the scene, so every label,
// slider and rate is redrawn from it each frame, whoever wrote it. The two counts and the
// pure-egg cooldown are the fields' own.
#include "core/format.h"
#include "i18n/texts.h"
#include "moon/moon_auto_egg.h"

namespace moon {

namespace k = core::keys;

void MoonAutoEgg::update() {
    if (leaving_) return;
    // 1-2.
    dil = prefs_.getInt(k::dil);
    eggText->text = core::formatAmount(egg);
    pureeggText->text = core::formatAmount(pureegg);
    // 3-7.
    refreshLadders();
    // 8.
    autopeggcool->text = secondsText(otoeggbekle, autopeggcool->text);
    pureeggcooldown->text = secondsText(pureeggbekle, pureeggcooldown->text);
    // 9. reklamdeger is still the value read at step 13 of the previous frame.
    if (reklamdeger == 1) eggsincoming->text = core::formatAmount(eggmiktar * rebirthCarpan * 2);
    if (reklamdeger == 0) eggsincoming->text = core::formatAmount(eggmiktar * rebirthCarpan);
    // 10-11. Taps are never doubled.
    tapper->text = core::formatAmount(tiklatmiktar * rebirthCarpan);
    pureeggmiktar = prefs_.getFloat(k::pureeggmiktar);
    pureeggincoming->text = core::formatAmount(pureeggmiktar * rebirthCarpan);
    // 12. The shop, and the reactor and ship before it.
    purchases_.refreshShop();
    // 13-14.
    reklamdeger = prefs_.getInt(k::odul);
    refreshSliders();
    // 15.
    rebirthCarpan = prefs_.getInt(k::reb);
    if (rebirthCarpan == 0) {
        rebirthCarpan = 1;
        prefs_.setInt(k::reb, 1);
    }
    rebirthTextStat->text = std::to_string(rebirthCarpan) + "x";
    // 16. Fields only; pure eggs wait a frame while moon eggs are repaired.
    if (egg < 0) {
        egg = 0;
    } else if (pureegg < 0) {
        pureegg = 0;
    }
    // 17-20.
    if (reklamdeger == 1) rewards.startSayacikix();
    save_.update();
    // 21.
    if (services_.device.platform() == platform::RuntimePlatform::Android &&
        services_.device.backKeyReleased())
        services_.device.quitApp();
}

void MoonAutoEgg::refreshLadders() {
    chicklvl = prefs_.getInt(k::chick);
    chicklvltext->text = std::to_string(chicklvl);
    chickpricestring = prefs_.getString(k::chickprice);
    chickpricetext->text = chickpricestring;
    eggmiktar = prefs_.getFloat(k::peggmiktar);
    otoeggbekle = prefs_.getInt(k::otopeggbekle);

    cracklvl = prefs_.getInt(k::crack);
    cracklvltext->text = std::to_string(cracklvl);
    crackpricestring = prefs_.getString(k::crackprice);
    crackpricetext->text = crackpricestring;

    tapplvl = prefs_.getInt(k::tapp);
    tapplvltext->text = std::to_string(tapplvl);
    tapppricestring = prefs_.getString(k::tappprice);
    tapppricetext->text = tapppricestring;
    tiklatmiktar = prefs_.getFloat(k::tiklatmiktar);

    pureegglvl = prefs_.getInt(k::pureegglvl);
    pureegglvltext->text = std::to_string(pureegglvl);
    pureeggpricestring = prefs_.getString(k::pureeggprice);
    pureeggpricetext->text = pureeggpricestring;
}

void MoonAutoEgg::refreshSliders() {
    const std::pair<Object*, int32_t> sliders[] = {
        {SliderChick, chicklvl},    {SliderEgg, cracklvl},       {SliderTap, tapplvl},
        {SliderPure, pureegglvl},   {SliderReactor, reactorlvl}, {SliderShip, shiplvl},
        {SliderLight, lightlvl},    {SliderADlight, adlightlvl}, {SliderAntenna, antennalvl},
        {SliderServers, serverlvl}, {SliderFuel, fuellvl},       {SliderStation, antenlvl},
    };
    for (const auto& [slider, level] : sliders) slider->value = static_cast<float>(level);
}

std::string MoonAutoEgg::secondsText(int32_t seconds, const std::string& current) const {
    auto unit = i18n::texts::secondsUnit.in(dil);
    return unit ? std::to_string(seconds) + std::string(*unit) : current;
}

}  // namespace moon
