// MoonAutoEgg's panels, notices, tutorial, links and developer grant.
#include <vector>

#include "engine/engine.h"
#include "i18n/texts.h"
#include "moon/moon_auto_egg.h"

namespace moon {

namespace k = core::keys;
using ObjectField = Object* MoonAutoEgg::*;
using M = MoonAutoEgg;

// A notice hides its group, then shows its objects one after the other for 2 s each.
struct MoonAutoEgg::NoticeSpec {
    const char* name;
    std::vector<ObjectField> hides;
    std::vector<ObjectField> shows;
};

namespace {

const std::vector<ObjectField> kUpgradeNotices = {
    &M::notEnough,  &M::eggin,          &M::cooldown,         &M::tapperin,
    &M::pureeggsin, &M::PureEggInPanel, &M::PureEggCoolPanel,
};
const std::vector<ObjectField> kShopNotices = {
    &M::shopnote, &M::shopeggin, &M::shoptapper, &M::PureEggInShop, &M::YMBRP,
};

// The ship's purchase names this routine where other rows name a notice.
constexpr const char* kShipRoutine = "Shipp";

}  // namespace

const std::vector<MoonAutoEgg::NoticeSpec>& MoonAutoEgg::noticeSpecs() {
    static const std::vector<NoticeSpec> specs = {
        {"notE", kUpgradeNotices, {&M::notEnough}},
        {"egginc", kUpgradeNotices, {&M::eggin}},
        {"eggtap", kUpgradeNotices, {&M::tapperin}},
        {"pureeggincr", kUpgradeNotices, {&M::pureeggsin}},
        {"Pegginc", kUpgradeNotices, {&M::PureEggInPanel}},
        {"both", kUpgradeNotices, {&M::eggin, &M::cooldown}},
        {"PBOTH", kUpgradeNotices, {&M::PureEggInPanel, &M::PureEggCoolPanel}},
        {"shopnot", kShopNotices, {&M::shopnote}},
        {"ShopEggin", kShopNotices, {&M::shopeggin}},
        {"ShopTap", kShopNotices, {&M::shoptapper}},
        {"PShopEggin", kShopNotices, {&M::PureEggInShop}},
        {"YMBR", kShopNotices, {&M::YMBRP}},
        {"notEEggShop", {}, {&M::notEDonusturucu}},
    };
    return specs;
}

std::set<std::string, std::less<>> MoonAutoEgg::noticeNames() {
    std::set<std::string, std::less<>> out{kShipRoutine};
    for (const NoticeSpec& n : noticeSpecs()) out.insert(n.name);
    return out;
}

// ---- Notices ----

void MoonAutoEgg::startNotice(std::string_view name) {
    if (name == kShipRoutine) {
        // The ship has no price text: both of its labels read "MAX" once it is bought.
        shiptext->text = "MAX";
        shiptextiki->text = "MAX";
        startRoutine(Shipp(), kShipRoutine);
        return;
    }
    const auto& specs = noticeSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
        if (name == specs[i].name) startRoutine(runNotice(i), specs[i].name);
}

engine::Routine MoonAutoEgg::runNotice(size_t index) {
    const NoticeSpec& notice = noticeSpecs()[index];
    for (ObjectField f : notice.hides) (this->*f)->setActive(false);
    for (ObjectField f : notice.shows) {
        Object* shown = this->*f;
        shown->setActive(true);
        co_await engine::wait(2.0);
        shown->setActive(false);
    }
}

// ---- Main panels: opening one closes the others and the tutorial ----

void MoonAutoEgg::upanelAc() {
    shoppanel->setActive(false);
    settingsPanelKapat();
    staticspanel->setActive(false);
    buyEggPanel->setActive(false);
    upanel->setActive(true);
    tutkapat();
    RebirthPanelKapat();
}

void MoonAutoEgg::staticPanelac() {
    shoppanel->setActive(false);
    settingsPanelKapat();
    upanel->setActive(false);
    buyEggPanel->setActive(false);
    staticspanel->setActive(true);
    tutkapat();
    RebirthPanelKapat();
}

void MoonAutoEgg::settingsPanelAc() {
    shoppanel->setActive(false);
    staticspanel->setActive(false);
    upanel->setActive(false);
    buyEggPanel->setActive(false);
    settingspanel->setActive(true);
    tutkapat();
    RebirthPanelKapat();
}

void MoonAutoEgg::shopPanelAc() {
    upanel->setActive(false);
    staticspanel->setActive(false);
    settingsPanelKapat();
    buyEggPanel->setActive(false);
    shoppanel->setActive(true);
    tutkapat();
    RebirthPanelKapat();
}

void MoonAutoEgg::BuyEggPanelAc() {
    shoppanel->setActive(false);
    settingsPanelKapat();
    staticspanel->setActive(false);
    upanel->setActive(false);
    tutkapat();
    RebirthPanelKapat();
    buyEggPanel->setActive(true);
}

void MoonAutoEgg::upanelKapat() {
    upanel->setActive(false);
}
void MoonAutoEgg::staticPanelKapat() {
    staticspanel->setActive(false);
}
void MoonAutoEgg::shopPanelKapat() {
    shoppanel->setActive(false);
}
void MoonAutoEgg::BuyEggPanelKapat() {
    buyEggPanel->setActive(false);
}

// The settings' sub-panels close with it.
void MoonAutoEgg::settingsPanelKapat() {
    dilpanelkapat();
    creditsPanelkapat();
    nosure();
    settingspanel->setActive(false);
}

void MoonAutoEgg::dilpanelac() {
    creditsPanel->setActive(false);
    dilpanel->setActive(true);
    usure->setActive(false);
}

void MoonAutoEgg::dilpanelkapat() {
    dilpanel->setActive(false);
}

void MoonAutoEgg::creditsPanelAc() {
    creditsPanel->setActive(true);
    dilpanelkapat();
    usure->setActive(false);
}

void MoonAutoEgg::creditsPanelkapat() {
    creditsPanel->setActive(false);
}

// ---- Links and the developer grant ----

void MoonAutoEgg::DiscordURL() {
    services_.device.openUrl(services_.settings.chatInviteUrl);
}

void MoonAutoEgg::PatreonURL() {
    services_.device.openUrl(services_.settings.membershipUrl);
}

void MoonAutoEgg::moneyplus() {
    egg += 10000000000.0f;
    prefs_.setFloat(k::pegg, egg);
    pureegg += 50000;
    prefs_.setFloat(k::pureegg, pureegg);
}

// ---- Tutorial ----

void MoonAutoEgg::tutac() {
    tutlvl = 0;
    tutmenu->setActive(true);
    closeMainPanels();
    buyEggPanel->setActive(false);
    if (auto line = i18n::texts::moonGreeting.in(dil)) tuttext->text = *line;
}

void MoonAutoEgg::tut() {
    if (dil != 0 && dil != 1) return;
    const auto& steps = i18n::texts::moonTutorial;
    constexpr auto kSteps = static_cast<int32_t>(std::size(i18n::texts::moonTutorial));
    if (tutlvl < 0 || tutlvl >= kSteps) {
        tuttext->text = *i18n::texts::moonGreeting.in(dil);
        tutmenu->setActive(false);
        return;
    }
    tuttext->text = *steps[tutlvl].in(dil);
    ++tutlvl;
    if (tutlvl == kSteps) {
        tutstarter = 1;
        prefs_.setInt(k::tutstartmoon, 1);
    }
}

void MoonAutoEgg::tutkapat() {
    tutlvl = 0;
    tutmenu->setActive(false);
    tutstarter = 1;
    prefs_.setInt(k::tutstartmoon, 1);
}

// The settings, upgrade, statistics, shop and rebirth panels.
void MoonAutoEgg::closeMainPanels() {
    settingsPanelKapat();
    upanelKapat();
    staticPanelKapat();
    shopPanelKapat();
    RebirthPanelKapat();
}

}  // namespace moon
