// MoonAutoEgg's panels, notices, tutorial, links and developer grant.
#include <vector>

#include "engine/engine.h"
#include "i18n/texts.h"
#include "moon/moon_auto_egg.h"

namespace moon {

namespace k = core::keys;

namespace {

// Each group's notices hide one another; the egg exchange's one hides nothing else.

const std::vector<std::string> kUpgradeNotices = {
    "notEnough",  "eggin",          "cooldown",         "tapperin",
    "pureeggsin", "PureEggInPanel", "PureEggCoolPanel",
};
// No name stands in both groups, so a shop notice leaves the upgrade notices as they are, and the
// other way round.
const std::vector<std::string> kShopNotices = {
    "shopnote", "shopeggin", "shoptapper", "PureEggInShop", "YMBRP",
};

// The ship's purchase names this routine where other rows name a notice.
constexpr const char* kShipRoutine = "Shipp";

}  // namespace

// A row holds the name a purchase gives, the group to hide and the objects to show. "both" clears
// the upgrade group and shows eggin and cooldown together.
std::vector<stage::NoticeRow> MoonAutoEgg::noticeTable() {
    return {
        {"notE", kUpgradeNotices, {"notEnough"}},
        {"egginc", kUpgradeNotices, {"eggin"}},
        {"eggtap", kUpgradeNotices, {"tapperin"}},
        {"pureeggincr", kUpgradeNotices, {"pureeggsin"}},
        {"Pegginc", kUpgradeNotices, {"PureEggInPanel"}},
        {"both", kUpgradeNotices, {"eggin", "cooldown"}},
        {"PBOTH", kUpgradeNotices, {"PureEggInPanel", "PureEggCoolPanel"}},
        {"shopnot", kShopNotices, {"shopnote"}},
        {"ShopEggin", kShopNotices, {"shopeggin"}},
        {"ShopTap", kShopNotices, {"shoptapper"}},
        {"PShopEggin", kShopNotices, {"PureEggInShop"}},
        {"YMBR", kShopNotices, {"YMBRP"}},
        {"notEEggShop", {}, {"notEDonusturucu"}},
    };
}

// The ship's routine has no row in the table, so it is added by hand; without it, this set would
// lack a name that startNotice() accepts.
std::set<std::string, std::less<>> MoonAutoEgg::noticeNames() {
    std::set<std::string, std::less<>> out = stage::Notices(noticeTable()).names();
    out.insert(kShipRoutine);
    return out;
}

// ---- Notices ----

void MoonAutoEgg::startNotice(std::string_view name) {
    // Every purchase answers with a notice: a refusal (short, or a prop still missing) or a buy.
    static const std::set<std::string, std::less<>> refusals = {"notE", "shopnot", "notEEggShop",
                                                                "YMBR"};
    // Played before the ship is told apart: "Shipp" is not among the refusals, so it gets the
    // purchase sound like other buys.
    services_.play(refusals.count(name) ? core::Cue::NotEnough : core::Cue::Purchase);
    if (name == kShipRoutine) {
        // The ship has no price text: both of its labels read "MAX" once it is bought.
        shiptext->text = "MAX";
        shiptextiki->text = "MAX";
        startRoutine(Shipp(), kShipRoutine);
        // Returns before notices_.start(), since the notice table has no row of this name.
        return;
    }
    notices_.start(name);
}

// ---- Main panels: opening one closes the others and the tutorial ----

void MoonAutoEgg::upanelAc() {
    shoppanel->setActive(false);
    // Closed through its own method, not by setActive alone, so that the language and credits
    // panels go with it.
    settingsPanelKapat();
    staticspanel->setActive(false);
    buyEggPanel->setActive(false);
    upanel->setActive(true);
    // This does more than hide the menu: it also stores the tutorial as seen, so opening a panel
    // halfway through ends it.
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

// Hides the other panels directly but does not call settingsPanelKapat(), which would close the
// panel being opened.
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

// The closing methods of the main panels leave the tutorial alone; only the opening ones end it.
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

// The language panel, the credits panel and usure take turns: opening either of the first two
// hides the other and usure.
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

// Each new total is stored along with the change in memory, so the field and the store agree at
// once.
void MoonAutoEgg::moneyplus() {
    egg += 10000000000.0f;
    prefs_.setFloat(k::pegg, egg);
    pureegg += 50000;
    prefs_.setFloat(k::pureegg, pureegg);
}

// ---- Tutorial ----

void MoonAutoEgg::tutac() {
    // Back to 0, so that the next tut() shows the first step after this greeting.
    tutlvl = 0;
    tutmenu->setActive(true);
    closeMainPanels();
    // Closed here because closeMainPanels() does not include it.
    buyEggPanel->setActive(false);
    // With a language that has no greeting, the label keeps its old text.
    if (auto line = i18n::texts::moonGreeting.in(dil)) tuttext->text = *line;
}

void MoonAutoEgg::tut() {
    // The texts below are dereferenced without a test, so only the two languages known to have
    // them get through.
    if (dil != 0 && dil != 1) return;
    const auto& steps = i18n::texts::moonTutorial;
    constexpr auto kSteps = static_cast<int32_t>(std::size(i18n::texts::moonTutorial));
    // Reached on the press after the last step. With three steps, presses show steps 0, 1 and 2
    // and leave tutlvl at 3; the fourth puts the greeting back and closes the menu. The test also
    // keeps the index below within the array.
    if (tutlvl < 0 || tutlvl >= kSteps) {
        tuttext->text = *i18n::texts::moonGreeting.in(dil);
        tutmenu->setActive(false);
        return;
    }
    tuttext->text = *steps[tutlvl].in(dil);
    ++tutlvl;
    // Stored when the last step appears, not when the menu closes, so leaving the game before the
    // closing press still counts as seen.
    if (tutlvl == kSteps) {
        tutstarter = 1;
        prefs_.setInt(k::tutstartmoon, 1);
    }
}

// Called when a main panel opens and by the rebirth offer. The step returns to 0, so a tutorial
// opened again starts from the beginning.
void MoonAutoEgg::tutkapat() {
    tutlvl = 0;
    tutmenu->setActive(false);
    tutstarter = 1;
    prefs_.setInt(k::tutstartmoon, 1);
}

// The settings, upgrade, statistics, shop and rebirth panels.
void MoonAutoEgg::closeMainPanels() {
    // Nothing in this list should hide tutmenu, because tutac() shows it just before calling this.
    settingsPanelKapat();
    upanelKapat();
    staticPanelKapat();
    shopPanelKapat();
    RebirthPanelKapat();
}

}  // namespace moon
