// AutoEgg's panels, notices, tutorial, reset, suit-chicken panel, links and developer grant.
#include <vector>

#include "engine/engine.h"
#include "farm/auto_egg.h"
#include "farm/farm_tables.h"

namespace farm {

namespace k = core::keys;

namespace {

// Each notice hides exactly its own list of siblings; the lists differ on purpose.
struct NoticeSpec {
    const char* name;
    std::vector<ObjectField> hides;
    std::vector<ObjectField> shows;  // one after the other, 2 s each
};

using A = AutoEgg;

const NoticeSpec& noticeSpec(Notice n) {
    static const std::vector<NoticeSpec> specs = {
        {"notE",
         {&A::notEnough, &A::goldeneggsmenu, &A::tappereggs, &A::eggsinc, &A::cooldownredu,
          &A::GoldEggInPanel, &A::GoldEggCoolPanel},
         {&A::notEnough}},
        {"eggin",
         {&A::notEnough, &A::goldeneggsmenu, &A::tappereggs, &A::cooldownredu, &A::GoldEggInPanel,
          &A::GoldEggCoolPanel},
         {&A::eggsinc}},
        {"eggspertap",
         {&A::notEnough, &A::goldeneggsmenu, &A::eggsinc, &A::cooldownredu, &A::GoldEggInPanel},
         {&A::tappereggs}},
        {"goldeneggincre",
         {&A::notEnough, &A::tappereggs, &A::eggsinc, &A::cooldownredu, &A::GoldEggInPanel},
         {&A::goldeneggsmenu}},
        {"Geggin",
         {&A::notEnough, &A::goldeneggsmenu, &A::tappereggs, &A::cooldownredu, &A::eggsinc,
          &A::GoldEggCoolPanel},
         {&A::GoldEggInPanel}},
        {"eggcool",
         {&A::notEnough, &A::goldeneggsmenu, &A::tappereggs, &A::GoldEggInPanel},
         {&A::cooldownredu, &A::eggsinc}},
        {"GBOTH",
         {&A::notEnough, &A::goldeneggsmenu, &A::tappereggs, &A::cooldownredu, &A::eggsinc},
         {&A::GoldEggInPanel, &A::GoldEggCoolPanel}},
        {"notEShop",
         {&A::EggsPerTapPanelShop, &A::YMBGT, &A::YMBB, &A::IncrePanelShop, &A::GoldEggInShop},
         {&A::notEShopPanel}},
        {"egginShop",
         {&A::notEShopPanel, &A::EggsPerTapPanelShop, &A::YMBGT, &A::YMBB, &A::GoldEggInShop},
         {&A::IncrePanelShop}},
        {"eggspertapShop",
         {&A::notEShopPanel, &A::YMBGT, &A::YMBB, &A::IncrePanelShop, &A::GoldEggInShop},
         {&A::EggsPerTapPanelShop}},
        {"eggperandinShop",
         {&A::notEShopPanel, &A::YMBGT, &A::YMBB, &A::GoldEggInShop},
         {&A::IncrePanelShop, &A::EggsPerTapPanelShop}},
        {"GegginShop",
         {&A::notEShopPanel, &A::EggsPerTapPanelShop, &A::YMBGT, &A::YMBB, &A::IncrePanelShop},
         {&A::GoldEggInShop}},
        {"UMBGT",
         {&A::notEShopPanel, &A::EggsPerTapPanelShop, &A::YMBB, &A::IncrePanelShop,
          &A::GoldEggInShop},
         {&A::YMBGT}},
        {"YMBBB",
         {&A::notEShopPanel, &A::EggsPerTapPanelShop, &A::YMBGT, &A::IncrePanelShop,
          &A::GoldEggInShop},
         {&A::YMBB}},
        {"notEEggShop", {}, {&A::notEDonusturucu}},
    };
    return specs[static_cast<size_t>(n)];
}

// Bob's lines by tutorial step: English, Turkish.
struct TutorialLine {
    const char* en;
    const char* tr;
};
constexpr TutorialLine kGreeting = {"hi ! I'm bob. you just... never mind me.",
                                    "merhaba ! ben bob. sen sadece... beni bosver."};
constexpr TutorialLine kTutorial[] = {
    {"You must listen to me carefully.", "Beni cok dikkatli dinlemelisin."},
    {"Buy all goods around here. And reach the moon!", "Her seyi satin al ve Ay'a ulas!!"},
    {"Easy right? right?", "Kolay degil mi?"},
    {"No. it's not easy at all...", "Hayir. Kolay falan degil..."},
    {"But I'm sure you know how to do this.",
     "Ama eminim ki sen bunu nasil yapacagini biliyorsun."},
    {"Anyway, good luck!", "Neyse, iyi sanslar!"},
};
constexpr int32_t kTutorialSteps = static_cast<int32_t>(std::size(kTutorial));

}  // namespace

// ---- Notices ----

void AutoEgg::startNotice(Notice n) {
    // Every purchase answers with a notice: a refusal (short, or a prop still missing) or a buy.
    bool refused = n == Notice::notE || n == Notice::notEShop || n == Notice::notEEggShop ||
                   n == Notice::UMBGT || n == Notice::YMBBB;
    services_.play(refused ? core::Cue::NotEnough : core::Cue::Purchase);
    startRoutine(runNotice(n), noticeSpec(n).name);
}

engine::Routine AutoEgg::runNotice(Notice n) {
    const NoticeSpec& notice = noticeSpec(n);
    for (ObjectField f : notice.hides) (this->*f)->setActive(false);
    for (ObjectField f : notice.shows) {
        Object* shown = this->*f;
        placeNotice(shown);
        shown->setActive(true);
        co_await engine::wait(2.0);
        shown->setActive(false);
    }
}

// A notice stands where its scene puts it, unless the press that caused it is under it: then it
// moves to the bottom of its panel, off the row just tapped.
void AutoEgg::placeNotice(Object* notice) {
    auto home = noticeHomeY_.try_emplace(notice, notice->y).first->second;
    notice->y = home;
    std::optional<engine::Vec2> at = scene->pressPoint();
    if (!at || !notice->parent) return;
    engine::ScreenLayout layout = scene->layout();
    engine::Rect r = layout.rectOf(*notice);
    float reach = 24 * layout.scale();  // a finger's width around the notice
    if (at->y < r.y - reach || at->y > r.y + r.h + reach) return;
    notice->y = notice->parent->h - notice->h - 12;
}

// ---- Main panels: opening one closes the others, never the tutorial ----

void AutoEgg::upgradeAc() {
    upgradePanel->setActive(true);
    shopmenu->setActive(false);
    staticsPanel->setActive(false);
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
    no();
    closeCloudMenu();
    settingsPanel->setActive(false);
}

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
    usure->setActive(true);
    creditsPanel->setActive(false);
    closeCloudMenu();
    dilpanel->setActive(false);
}

void AutoEgg::no() {
    usure->setActive(false);
}

void AutoEgg::yes() {
    cloudsave = false;
    usure->setActive(false);
    GoldOtoEgg = false;
    OtoEgg = false;
    egg = 0;
    goldegg = 0;
    prefs_.deleteAll();
    leaving_ = true;
    engine().loadScene(0);
}

// ---- Suit chicken, links, developer grant ----

void AutoEgg::suitchickenPanelAcKapat() {
    log("press");
    suitChickpanel = !suitChickpanel;
    suitChickenPanel->setActive(suitChickpanel);
}

void AutoEgg::DiscordURL() {
    services_.device.openUrl(services_.settings.chatInviteUrl);
}

void AutoEgg::PatreonURL() {
    services_.device.openUrl(services_.settings.membershipUrl);
}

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
    if (dil == 0) tuttext->text = kGreeting.en;
    if (dil == 1) tuttext->text = kGreeting.tr;
}

void AutoEgg::tut() {
    if (dil != 0 && dil != 1) return;
    auto pick = [this](const TutorialLine& l) { return dil == 0 ? l.en : l.tr; };
    if (tutlvl < 0 || tutlvl >= kTutorialSteps) {
        tuttext->text = pick(kGreeting);
        tutmenu->setActive(false);
        hideTutorialHighlights();
        return;
    }
    tuttext->text = pick(kTutorial[tutlvl]);
    ++tutlvl;
    if (tutlvl == kTutorialSteps) {
        tutstarter = 1;
        prefs_.setInt(k::tutstart, 1);
    }
}

void AutoEgg::tutkapat() {
    tutlvl = 0;
    tutmenu->setActive(false);
    tutstarter = 1;
    prefs_.setInt(k::tutstart, 1);
    hideTutorialHighlights();
}

}  // namespace farm
