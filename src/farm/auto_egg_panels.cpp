// AutoEgg's panels, notices, tutorial, reset, suit-chicken panel, links and developer grant.
#include <vector>

#include "engine/engine.h"
#include "farm/auto_egg.h"
#include "i18n/language.h"
#include "i18n/texts.h"

namespace farm {

namespace k = core::keys;

// Each notice hides exactly its own list of siblings; the lists differ on purpose.
std::vector<stage::NoticeRow> AutoEgg::noticeTable() {
    // A row holds the notice's name, the siblings it hides and its own panels. eggcool has two
    // panels of its own, cooldownredu and eggsinc, so neither is in its hide list; notEEggShop
    // hides nothing. The names must match those passed to startNotice().
    return {
        {"notE",
         {"notEnough", "goldeneggsmenu", "tappereggs", "eggsinc", "cooldownredu", "GoldEggInPanel",
          "GoldEggCoolPanel"},
         {"notEnough"}},
        {"eggin",
         {"notEnough", "goldeneggsmenu", "tappereggs", "cooldownredu", "GoldEggInPanel",
          "GoldEggCoolPanel"},
         {"eggsinc"}},
        {"eggspertap",
         {"notEnough", "goldeneggsmenu", "eggsinc", "cooldownredu", "GoldEggInPanel"},
         {"tappereggs"}},
        {"goldeneggincre",
         {"notEnough", "tappereggs", "eggsinc", "cooldownredu", "GoldEggInPanel"},
         {"goldeneggsmenu"}},
        {"Geggin",
         {"notEnough", "goldeneggsmenu", "tappereggs", "cooldownredu", "eggsinc",
          "GoldEggCoolPanel"},
         {"GoldEggInPanel"}},
        {"eggcool",
         {"notEnough", "goldeneggsmenu", "tappereggs", "GoldEggInPanel"},
         {"cooldownredu", "eggsinc"}},
        {"GBOTH",
         {"notEnough", "goldeneggsmenu", "tappereggs", "cooldownredu", "eggsinc"},
         {"GoldEggInPanel", "GoldEggCoolPanel"}},
        {"notEShop",
         {"EggsPerTapPanelShop", "YMBGT", "YMBB", "IncrePanelShop", "GoldEggInShop"},
         {"notEShopPanel"}},
        {"egginShop",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBGT", "YMBB", "GoldEggInShop"},
         {"IncrePanelShop"}},
        {"eggspertapShop",
         {"notEShopPanel", "YMBGT", "YMBB", "IncrePanelShop", "GoldEggInShop"},
         {"EggsPerTapPanelShop"}},
        {"eggperandinShop",
         {"notEShopPanel", "YMBGT", "YMBB", "GoldEggInShop"},
         {"IncrePanelShop", "EggsPerTapPanelShop"}},
        {"GegginShop",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBGT", "YMBB", "IncrePanelShop"},
         {"GoldEggInShop"}},
        {"UMBGT",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBB", "IncrePanelShop", "GoldEggInShop"},
         {"YMBGT"}},
        {"YMBBB",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBGT", "IncrePanelShop", "GoldEggInShop"},
         {"YMBB"}},
        {"notEEggShop", {}, {"notEDonusturucu"}},
    };
}

namespace {

namespace t = i18n::texts;
// Taken from the array, so adding or removing a text needs no change here. The cast keeps the
// comparisons with tutlvl signed.
constexpr int32_t kTutorialSteps = static_cast<int32_t>(std::size(t::farmTutorial));

}  // namespace

// ---- Notices ----

void AutoEgg::startNotice(const std::string& name) {
    // Every purchase answers with a notice: a refusal (short, or a prop still missing) or a buy.
    static const std::set<std::string, std::less<>> refusals = {"notE", "notEShop", "notEEggShop",
                                                                "UMBGT", "YMBBB"};
    // Any name outside the set gets the purchase sound, so a new refusal has to be added to this
    // set as well as to noticeTable().
    services_.play(refusals.count(name) ? core::Cue::NotEnough : core::Cue::Purchase);
    notices_.start(name);
}

// Read from the table through a temporary Notices, so there is no second list of names to keep in
// step.
std::set<std::string, std::less<>> AutoEgg::noticeNames() {
    return stage::Notices(noticeTable()).names();
}

// ---- Main panels: opening one closes the others, never the tutorial ----

void AutoEgg::upgradeAc() {
    upgradePanel->setActive(true);
    shopmenu->setActive(false);
    staticsPanel->setActive(false);
    // Goes through the close method instead of hiding settingsPanel directly, so that its
    // sub-panels close as well.
    settingsPanelkapat();
    buyEggPanel->setActive(false);
}

void AutoEgg::shopac() {
    shopmenu->setActive(true);
    settingsPanelkapat();
    upgradePanel->setActive(false);
    staticsPanel->setActive(false);
    buyEggPanel->setActive(false);
}

void AutoEgg::staticsPanelAc() {
    staticsPanel->setActive(true);
    shopmenu->setActive(false);
    settingsPanelkapat();
    upgradePanel->setActive(false);
    buyEggPanel->setActive(false);
}

void AutoEgg::settingsPanelAc() {
    // Does not call settingsPanelkapat(), which would hide this panel again. The sub-panels were
    // already closed when the settings last closed that way.
    settingsPanel->setActive(true);
    shopmenu->setActive(false);
    upgradePanel->setActive(false);
    staticsPanel->setActive(false);
    buyEggPanel->setActive(false);
}

void AutoEgg::BuyEggPanelAc() {
    buyEggPanel->setActive(true);
    shopmenu->setActive(false);
    settingsPanelkapat();
    upgradePanel->setActive(false);
    staticsPanel->setActive(false);
}

void AutoEgg::upgradePanelkapat() {
    upgradePanel->setActive(false);
}
void AutoEgg::staticsPanelkapat() {
    staticsPanel->setActive(false);
}
void AutoEgg::shopkapat() {
    shopmenu->setActive(false);
}
void AutoEgg::BuyEggPanelKapat() {
    buyEggPanel->setActive(false);
}

// The settings' sub-panels close with it.
void AutoEgg::settingsPanelkapat() {
    creditsPanelkapat();
    dilpanelkapat();
    // Closing the settings while the reset question is open counts as declining it.
    no();
    closeCloudMenu();
    settingsPanel->setActive(false);
}

// The credits, language, cloud and reset sub-panels exclude one another: this method, dilpanelac()
// and sifirla() each close the other three. A new sub-panel belongs in all of them and in
// settingsPanelkapat().
void AutoEgg::creditsPanelAc() {
    creditsPanel->setActive(true);
    closeCloudMenu();
    dilpanel->setActive(false);
    usure->setActive(false);
}

void AutoEgg::creditsPanelkapat() {
    creditsPanel->setActive(false);
}

void AutoEgg::dilpanelac() {
    dilpanel->setActive(true);
    creditsPanel->setActive(false);
    closeCloudMenu();
    usure->setActive(false);
}

void AutoEgg::dilpanelkapat() {
    dilpanel->setActive(false);
}

// Closing the cloud menu is all the cloud menu's own close handler does.
void AutoEgg::closeCloudMenu() {
    save_.CloudMenuKapat();
}

// ---- Reset ----

void AutoEgg::sifirla() {
    // Only asks; nothing is erased until yes().
    usure->setActive(true);
    creditsPanel->setActive(false);
    closeCloudMenu();
    dilpanel->setActive(false);
}

void AutoEgg::no() {
    usure->setActive(false);
}

// Clears both copies of the progress: deleteAll() empties the store, including the language and
// the tutorial mark, while the amounts and production flags held in memory are reset by hand.
// Setting leaving_ also makes reachthemoon() ignore a press from here on.
void AutoEgg::yes() {
    cloudsave = false;
    usure->setActive(false);
    GoldOtoEgg = false;
    OtoEgg = false;
    egg = 0;
    goldegg = 0;
    prefs_.deleteAll();
    leaving_ = true;
    engine().loadScene(core::scenes::kLoading);
}

// ---- Suit chicken, links, developer grant ----

void AutoEgg::suitchickenPanelAcKapat() {
    log("press");
    // The panel follows this flag, not its own visibility, so hiding it elsewhere without changing
    // the flag would make the next press appear to do nothing.
    suitChickpanel = !suitChickpanel;
    suitChickenPanel->setActive(suitChickpanel);
}

void AutoEgg::DiscordURL() {
    services_.device.openUrl(services_.settings.chatInviteUrl);
}

void AutoEgg::PatreonURL() {
    services_.device.openUrl(services_.settings.membershipUrl);
}

// Saved at once and without a notice. Starting from zero, two presses give the 100,000 golden eggs
// that reachthemoon() asks for.
void AutoEgg::moneyplus() {
    egg += 10000000000.0f;
    goldegg += 50000;
    prefs_.setFloat(k::egg, egg);
    prefs_.setFloat(k::goldegg, goldegg);
}

// ---- Tutorial ----

void AutoEgg::hideTutorialHighlights() {
    for (Object* o : {tutUp, tutShop, tutSet, tutStat, tutEggShop}) o->setActive(false);
}

// Rereads the language from the store before writing the greeting, and restarts at step 0 with all
// the highlights on.
void AutoEgg::tutac() {
    dil = prefs_.getInt(k::dil);
    tutlvl = 0;
    for (Object* o : {tutmenu, tutStat, tutSet, tutUp, tutShop, tutEggShop}) o->setActive(true);
    upgradePanelkapat();
    settingsPanelkapat();
    staticsPanelkapat();
    shopkapat();
    BuyEggPanelKapat();
    log(std::to_string(dil));
    i18n::write(tuttext, t::bobGreeting, dil);
}

// Each press shows one text and moves on. With three texts, presses one to three show them, the
// third also saves the tutorial as done, and the fourth restores the greeting and closes the menu.
void AutoEgg::tut() {
    // For an unknown language the press is ignored and the step does not advance.
    if (!i18n::languageOf(dil)) return;
    if (tutlvl < 0 || tutlvl >= kTutorialSteps) {
        i18n::write(tuttext, t::bobGreeting, dil);
        tutmenu->setActive(false);
        hideTutorialHighlights();
        return;
    }
    i18n::write(tuttext, t::farmTutorial[tutlvl], dil);
    ++tutlvl;
    // Recorded when the last text appears, not on the closing press, so quitting at that point
    // still counts as finished.
    if (tutlvl == kTutorialSteps) {
        tutstarter = 1;
        prefs_.setInt(k::tutstart, 1);
    }
}

// Closing early at any step also marks the tutorial as done.
void AutoEgg::tutkapat() {
    tutlvl = 0;
    tutmenu->setActive(false);
    tutstarter = 1;
    prefs_.setInt(k::tutstart, 1);
    hideTutorialHighlights();
}

}  // namespace farm
