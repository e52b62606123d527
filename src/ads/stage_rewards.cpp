/*
 * Pays a random egg bonus scaled to the eggs held, and runs the thank-you panel and the countdown.
 * FreeMoneyOdulEarn picks the range and draws the amount; RandomNumberGenerator then writes the
 * thanks, pays, saves and starts the panel. The egg count and the language are references to the
 * controller's fields, so both sides see one value. bind must run first, as payment and panels use
 * the objects it finds.
 */
#include "ads/stage_rewards.h"

#include <limits>
#include <string>

#include "core/format.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "i18n/texts.h"

namespace ads {

namespace {

// Each row spans one power of ten, except 100,000 to 10,000,000; the bound belongs to the row it
// starts.
constexpr FreeEggRange kFreeEggRanges[] = {
    {100.0f, true, 1, 100},
    {10'000.0f, true, 100, 10'000},
    {100'000.0f, true, 10'000, 100'000},
    {10'000'000.0f, true, 100'000, 10'000'000},
    {100'000'000.0f, true, 10'000'000, 100'000'000},
    {1'000'000'000.0f, true, 100'000'000, 1'000'000'000},
    {1e10f, false, 1e9, 1e10},
    {std::numeric_limits<float>::infinity(), false, 1e10, 1e11},
};

}  // namespace

// Returns the first row whose bound lies above the eggs, so the table must stay in ascending
// order. Exactly 100 eggs miss the first row and get the second.
const FreeEggRange& freeEggRange(float eggs) {
    for (const auto& row : kFreeEggRanges)
        if (eggs < row.below) return row;
    // Infinity and NaN are below no bound, so they end here with the last row.
    return kFreeEggRanges[std::size(kFreeEggRanges) - 1];
}

void StageRewards::bind(engine::Binder& b, engine::Component& owner) {
    owner_ = &owner;
    sayacPanel = b.panel("sayacPanel");
    sayacSlider = b.slider("sayacSlider");
    sayacText = b.label("sayacText");
    ikixtext = b.object("ikixtext");
    freeThanks = b.panel("freeThanks");
    freeThanksText = b.label("freeThanksText");
}

void StageRewards::FreeMoneyOdulEarn() {
    const FreeEggRange& row = freeEggRange(egg_);
    auto& device = services_.device;
    // Whole rows take the int overload, which leaves out the high end: 250 eggs draw 100 to 9,999.
    float amount =
        row.whole ? static_cast<float>(
                        device.randomRange(static_cast<int>(row.low), static_cast<int>(row.high)))
                  : device.randomRange(static_cast<float>(row.low), static_cast<float>(row.high));
    RandomNumberGenerator(amount);
}

void StageRewards::RandomNumberGenerator(float earnEgg) {
    const i18n::Text& thanks = i18n::texts::freeEggsThanks;
    if (auto lang = i18n::languageOf(dil_, thanks.others))
        freeThanksText->text =
            i18n::fill(thanks.in(*lang), {{"amount", core::formatAmount(earnEgg)}});
    egg_ = egg_ + earnEgg;
    services_.prefs().setFloat(eggKey_, egg_);
    services_.play(core::Cue::Reward);
    startThanksPanel();
}

void StageRewards::startSayacikix() {
    if (owner_) owner_->startRoutine(sayacikix(), "sayacikix");
}

void StageRewards::startThanksPanel() {
    if (owner_) owner_->startRoutine(thanksPanel(), "thanksPanel");
}

engine::Routine StageRewards::sayacikix() {
    // While one countdown runs, x ends any further routine at once; otherwise several would each
    // take seconds off sayac.
    if (x != 0) co_return;
    x = 1;
    sayac = 30;
    sayacPanel->setActive(true);
    while (sayac != 0) {
        ikixtext->setActive(true);
        sayacSlider->value = static_cast<float>(sayac);
        if (auto lang = i18n::languageOf(dil_, i18n::texts::countdown.others))
            sayacText->text =
                i18n::fill(i18n::texts::countdown.in(*lang), {{"seconds", std::to_string(sayac)}});
        // The badge in the top bar counts down with the bar.
        ikixtext->text = "2x " + sayacText->text;
        co_await engine::wait(1.0);
        sayac -= 1;
    }
    x = 0;
    sayacPanel->setActive(false);
    ikixtext->setActive(false);
}

engine::Routine StageRewards::thanksPanel() {
    freeThanks->setActive(true);
    co_await engine::wait(3.0);
    freeThanks->setActive(false);
}

}  // namespace ads
