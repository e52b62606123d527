// Panels, the tutorial, the reset, the suit-chicken panel, the links and the egg shop.
#include <algorithm>
#include <set>

#include "farm_fixture.h"

namespace {

using farmtest::FarmFixture;
namespace k = core::keys;

// The handler test below switches on and checks just these ten, so a panel missing here could be
// hidden by a handler unnoticed. No row expects "tutmenu" to hide, so it must stay shown after
// each of those handlers.
const std::vector<std::string> kPanels = {
    "upgradePanel", "shopmenu", "staticsPanel", "settingsPanel", "buyEggPanel",
    "creditsPanel", "dilpanel", "usure",        "CloudMenu",     "tutmenu"};
// The settings panel and the four panels opened from it. They close together, both on the
// settings' own close and when another main panel opens.
const std::set<std::string> kSettingsAndSubPanels = {"settingsPanel", "creditsPanel", "dilpanel",
                                                     "usure", "CloudMenu"};

// Takes the first set by value, so the caller's set keeps its names. A name in minus that s does
// not hold is ignored.
std::set<std::string> except(std::set<std::string> s, const std::set<std::string>& minus) {
    for (const auto& m : minus) s.erase(m);
    return s;
}

TEST(Panels, OpeningAndClosingHidesExactlyWhatEachHandlerNames) {
    // The main panels apart from settings. An opener's row takes its own panel out, so "shopac"
    // keeps upgradePanel, staticsPanel and buyEggPanel here; "settingsPanelAc" hides all four.
    const std::set<std::string> mainOthers = {"upgradePanel", "shopmenu", "staticsPanel",
                                              "buyEggPanel"};
    struct Case {
        const char* handler;
        // This is the complete list: a panel left out of it must still be shown afterwards, so
        // hiding too much fails the same as hiding too little.
        std::set<std::string> hidden;  // starting with every panel shown
    } cases[] = {
        {"upgradeAc", except(except(mainOthers, {"upgradePanel"}), {})},
        {"shopac", except(mainOthers, {"shopmenu"})},
        {"staticsPanelAc", except(mainOthers, {"staticsPanel"})},
        {"BuyEggPanelAc", except(mainOthers, {"buyEggPanel"})},
        {"settingsPanelAc", mainOthers},
        {"upgradePanelkapat", {"upgradePanel"}},
        {"staticsPanelkapat", {"staticsPanel"}},
        {"shopkapat", {"shopmenu"}},
        {"BuyEggPanelKapat", {"buyEggPanel"}},
        {"settingsPanelkapat", kSettingsAndSubPanels},
        {"creditsPanelAc", {"CloudMenu", "dilpanel", "usure"}},
        {"creditsPanelkapat", {"creditsPanel"}},
        {"dilpanelac", {"creditsPanel", "CloudMenu", "usure"}},
        {"dilpanelkapat", {"dilpanel"}},
        {"sifirla", {"creditsPanel", "CloudMenu", "dilpanel"}},
        {"no", {"usure"}},
    };
    // By non-const reference, because the settings panels are added to some rows inside the loop.
    for (auto& c : cases) {
        SCOPED_TRACE(c.handler);
        // The openers other than settings also close the settings with their sub-panels.
        std::string h = c.handler;
        // For "shopac" the three other main panels grow to eight hidden names, which leaves only
        // shopmenu and tutmenu shown out of the ten.
        if (h == "upgradeAc" || h == "shopac" || h == "staticsPanelAc" || h == "BuyEggPanelAc")
            c.hidden.insert(kSettingsAndSubPanels.begin(), kSettingsAndSubPanels.end());
        // A fresh game for each row, so that what one handler hid cannot carry over into the next
        // row.
        FarmFixture f;
        f.enter();
        // Everything starts shown, since hiding a panel that is already closed would prove
        // nothing. That the openers really open their panel is checked by the bottom bar test.
        for (const auto& p : kPanels) f.obj(p).setActive(true);
        f.press(c.handler);
        for (const auto& p : kPanels) EXPECT_EQ(f.active(p), !c.hidden.count(p)) << p;
    }
}

// Goes through the buttons by object name rather than calling the handlers, so it also covers the
// wiring from each button to its handler.
TEST(Panels, TheBottomBarOpensEveryMainPanelAndItsOkClosesIt) {
    const std::pair<const char*, const char*> panels[] = {{"upgradeButton", "upgradePanel"},
                                                          {"shopButton", "shopmenu"},
                                                          {"staticsButton", "staticsPanel"},
                                                          {"settingsButton", "settingsPanel"},
                                                          {"buyEggButton", "buyEggPanel"}};
    FarmFixture f;
    f.enter();
    f.press("tutkapat");
    for (const auto& [button, panel] : panels) {
        SCOPED_TRACE(panel);
        EXPECT_TRUE(f.eng->scene()->click(button));
        EXPECT_TRUE(f.shown(panel));
        // The close button's name is built from the panel's, as in "shopmenuClose". A panel added
        // to the table needs a button named that way.
        EXPECT_TRUE(f.eng->scene()->click(std::string(panel) + "Close"));
        EXPECT_FALSE(f.shown(panel));
    }
}

// Presses the same handler seven times per language: six lines of the speech, then the greeting
// comes back with the tutorial finished.
TEST(Tutorial, NextWalksBobsLinesAndFinishesTheTutorialInEitherLanguage) {
    struct Case {
        int dil;
        std::vector<const char*> lines;  // after presses 1 to 6, then the greeting
    } cases[] = {
        {0,
         {"You must listen to me carefully.", "Buy all goods around here. And reach the moon!",
          "Easy right? right?", "No. it's not easy at all...",
          "But I'm sure you know how to do this.", "Anyway, good luck!",
          "hi ! I'm bob. you just... never mind me."}},
        {1,
         {"Beni cok dikkatli dinlemelisin.", "Her seyi satin al ve Ay'a ulas!!", "Kolay degil mi?",
          "Hayir. Kolay falan degil...", "Ama eminim ki sen bunu nasil yapacagini biliyorsun.",
          "Neyse, iyi sanslar!", "merhaba ! ben bob. sen sadece... beni bosver."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dil);
        FarmFixture f;
        // Set before entering, so the scene starts in this language.
        f.prefs.setInt(k::dil, c.dil);
        auto& farm = f.enter();
        f.press("tutac");
        for (const char* h : {"tutUp", "tutShop", "tutSet", "tutStat"}) EXPECT_TRUE(f.shown(h));
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // Read before the press, so i is the number of presses already made. After five
            // presses the flag is still 0; at i = 6 the sixth press has written it, one press
            // before the menu is seen closed below.
            EXPECT_EQ(f.prefs.getInt(k::tutstart), i >= 6 ? 1 : 0) << i;
            f.press("tut");
            EXPECT_EQ(f.text("tuttext"), c.lines[i]) << i;
        }
        // Seven presses leave the counter at 6, not 7: the press that brings the greeting back
        // does not count up.
        EXPECT_EQ(farm.tutlvl, 6);
        EXPECT_FALSE(f.active("tutmenu"));
        for (const char* h : {"tutUp", "tutShop", "tutSet", "tutStat"}) EXPECT_FALSE(f.active(h));
    }
}

TEST(Tutorial, OtherLanguagesDoNothingAndClosingFinishesTheTutorialForGood) {
    FarmFixture f;
    auto& farm = f.enter();
    // Changed after entering, unlike in the test above, so a frame runs before the press to let
    // the scene notice the new value.
    f.prefs.setInt(k::dil, 2);
    f.frames(1);
    f.press("tut");
    // Language 2 has no lines of its own: the press neither advances the counter nor replaces the
    // greeting.
    EXPECT_EQ(farm.tutlvl, 0);
    EXPECT_EQ(f.text("tuttext"), "hi ! I'm bob. you just... never mind me.");

    // Opened only so that there is a main panel for "tutac" to close.
    f.press("upgradeAc");
    f.press("tutac");  // re-opened: every main panel closes, the highlights come
    EXPECT_FALSE(f.active("upgradePanel"));
    EXPECT_TRUE(f.active("tutStat"));
    EXPECT_EQ(f.device.allLog().back(), "2");
    f.press("tutkapat");
    EXPECT_FALSE(f.active("tutmenu"));
    EXPECT_FALSE(f.active("tutStat"));
    EXPECT_EQ(f.prefs.getInt(k::tutstart), 1);

    // A second game whose store already holds the finished flag stands for a later start. The flag
    // alone must keep the tutorial from opening.
    FarmFixture again;
    again.prefs.setInt(k::tutstart, 1);
    again.enter();
    EXPECT_FALSE(again.active("tutmenu"));
}

// Runs the reset once against each production routine, timed so that the routine is still waiting
// when the store is emptied and wakes just afterwards.
TEST(Reset, YesEmptiesTheStoreAndANewEnglishGameStarts) {
    // A reset in the last frame of a chicken or a golden cycle: the payout's wait ends after it,
    // and it pays nothing into the emptied store.
    struct Payout {
        // The first three keys set up a running production, "paid" is the key its payout writes,
        // and the member pointer picks the farm's matching on/off flag, so one loop body serves
        // both routines.
        const char* what;
        core::Key level, cycle, amount, paid;
        bool farm::AutoEgg::*flag;
    };
    const Payout payouts[] = {
        {"chickens", k::lvl, k::bekleme, k::miktar, k::egg, &farm::AutoEgg::OtoEgg},
        {"golden eggs", k::forlvl, k::goldbekleme, k::goldmiktar, k::goldegg,
         &farm::AutoEgg::GoldOtoEgg},
    };
    for (const Payout& p : payouts) {
        SCOPED_TRACE(p.what);
        FarmFixture f;
        // These values differ from those of a new game, so that anything the reset leaves behind
        // shows up in the checks at the end.
        f.prefs.setInt(k::dil, 1);
        f.prefs.setInt(k::reb, 4);
        f.prefs.setInt(k::ses, 1);
        f.prefs.setInt(k::saver, 1);
        f.prefs.setInt(p.level, 5);
        // A cycle of one second makes the first payout fall due at started + 1.0.
        f.prefs.setInt(p.cycle, 1);
        f.prefs.setFloat(p.amount, 100);
        f.prefs.setFloat(k::egg, 12345);
        auto& farm = f.enter();
        const double started = f.eng->time();  // the payout pays every second from here
        // This handler only brings up the question; nothing is erased until "yes" is pressed.
        f.press("sifirla");
        EXPECT_TRUE(f.active("usure"));
        f.until(started + 1.0 - FarmFixture::kFrame);  // the last frame before the payout
        f.press("yes");
        // Checked in the same frame as the press. The farm keeps its egg count and flags in memory
        // apart from the store, so both sides have to be cleared, or a later save would bring old
        // values back.
        EXPECT_EQ(f.store.size(), 0u);
        EXPECT_EQ(farm.egg, 0.0f);
        EXPECT_FALSE(farm.*p.flag);
        EXPECT_FALSE(farm.cloudsave);
        // Two frames carry the clock past the moment the payout was due.
        f.frames(2);
        // Asks whether the key exists, not what it holds, because even a payout of 0 written now
        // would leave an entry in the emptied store.
        EXPECT_FALSE(f.store.contains(p.paid.str()));
        EXPECT_EQ(f.eng->sceneIndex(), 0);
        f.seconds(3);
        // The game passes through scene 0 and must be back in the farm scene here, since the
        // checks below read that scene's objects.
        ASSERT_EQ(f.eng->sceneIndex(), 1);
        EXPECT_EQ(f.text("tuttext"), "hi ! I'm bob. you just... never mind me.");
        // The multiplier of a new game is 1, not 0: payouts are multiplied by it, so 0 would make
        // them all nothing.
        EXPECT_EQ(f.prefs.getInt(k::reb), 1);
        EXPECT_EQ(f.prefs.getFloat(k::egg), 0.0f);
        // Fetches the farm again, because the reference taken at the start belongs to the scene
        // that was running before the reset.
        EXPECT_EQ(f.farm().egg, 0.0f);
    }
}

TEST(Panels, SuitChickenLinksAndBobsPoke) {
    FarmFixture f;
    f.enter();
    EXPECT_TRUE(f.eng->scene()->click("suitChickenButton"));
    EXPECT_TRUE(f.active("suitChickenPanel"));
    EXPECT_EQ(f.device.allLog().back(), "press");
    f.press("suitchickenPanelAcKapat");
    EXPECT_FALSE(f.active("suitChickenPanel"));

    f.press("DiscordURL");
    f.press("PatreonURL");
    // Stops the test if a link was not opened, since the next lines index the list.
    ASSERT_EQ(f.device.openedLinks().size(), 2u);
    // Compared with the settings instead of a literal, so changing an address there does not break
    // the test.
    EXPECT_EQ(f.device.openedLinks()[0], f.settings.chatInviteUrl);
    EXPECT_EQ(f.device.openedLinks()[1], f.settings.membershipUrl);

    EXPECT_TRUE(f.eng->scene()->click("tutBobButton"));
    EXPECT_EQ(f.device.allLog().back(), "EHEHEHEHEHHEHE");
}

// Each pack is tried with enough golden eggs and with one too few. The prices follow from the
// rows: 100, 500 (600 leaves 100) and 10,000.
TEST(EggShop, PacksTradeGoldenEggsForEggsWithoutTheMultiplier) {
    struct Case {
        const char* handler;
        float golden;  // held
        float goldenLeft, eggsGot;
        bool notice;
    } cases[] = {
        {"buyEggOne", 100, 0, 1e8f, false},      {"buyEggOne", 99, 99, 0, true},
        {"buyEggTwo", 600, 100, 5e8f, false},    {"buyEggTwo", 499, 499, 0, true},
        {"buyEggThree", 10000, 0, 1e10f, false}, {"buyEggThree", 9999, 9999, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.golden));
        FarmFixture f;
        // With a multiplier of 5 the first pack would give 5e8 eggs if it were applied; the row
        // expects 1e8.
        f.prefs.setInt(k::reb, 5);
        auto& farm = f.enter();
        farm.goldegg = c.golden;
        f.press(c.handler);
        EXPECT_EQ(farm.goldegg, c.goldenLeft);
        EXPECT_EQ(farm.egg, c.eggsGot);
        EXPECT_EQ(f.active("notEDonusturucu"), c.notice);
        // Only a trade is compared with the store. The test put the golden eggs straight into the
        // farm's memory, so after a refusal the saved amount need not match.
        if (!c.notice) {
            EXPECT_EQ(f.prefs.getFloat(k::goldegg), c.goldenLeft);
            EXPECT_EQ(f.prefs.getFloat(k::egg), c.eggsGot);
        }
        // Just past the 2 s a notice is shown for.
        f.seconds(2.05);
        EXPECT_FALSE(f.active("notEDonusturucu"));
    }
}

}  // namespace

namespace {

// Panels stack (languages over settings); the back key closes the top one as its "ok" does, and
// every covering panel closes that way.
TEST(Panels, TheBackKeyClosesThePanelOnTopFirst) {
    farmtest::FarmFixture f;
    f.enter();
    f.press("tutkapat");
    auto& scene = *f.eng->scene();
    // With no panel open there is nothing on top, and the close call reports false instead of
    // acting.
    EXPECT_EQ(scene.topPanel(), nullptr);
    EXPECT_FALSE(scene.closeTopPanel());
    f.press("settingsPanelAc");
    f.press("dilpanelac");
    ASSERT_NE(scene.topPanel(), nullptr);
    EXPECT_EQ(scene.topPanel()->name, "dilpanel");
    // One call closes one panel: the languages go first and the settings under them stay until the
    // second call.
    EXPECT_TRUE(scene.closeTopPanel());
    EXPECT_FALSE(f.shown("dilpanel"));
    EXPECT_TRUE(f.shown("settingsPanel"));
    EXPECT_TRUE(scene.closeTopPanel());
    EXPECT_FALSE(f.shown("settingsPanel"));

    // Walks the scene's own objects, so a new panel with a close handler is covered without being
    // listed here.
    for (const auto& o : scene.objects()) {
        if (o->closeHandler.empty()) continue;
        if (o->name == "suitChickenPanel")
            f.press("suitchickenPanelAcKapat");  // one handler opens and closes it
        else
            o->setActive(true);
        // Holds only if no panel from an earlier round is still open above this one.
        EXPECT_EQ(scene.topPanel(), o.get()) << o->name;
        scene.closeTopPanel();
        EXPECT_FALSE(o->visible()) << o->name << " stays open after its close";
        // Forces the panel off even if its close failed, so that one broken panel does not fail
        // the rounds after it.
        o->setActive(false);
    }
}

}  // namespace

namespace {

// The leaderboard and achievements panel lists rows: the best, and each achievement's way there.
TEST(Panels, TheGameServicesPanelShowsRowsWithProgress) {
    farmtest::FarmFixture f;
    f.enter();
    // 5,000 saved eggs are half of the 10,000 that the second row asks for, hence a bar of 0.5 and
    // "50%". The best score stays 0, so it is not taken from this value.
    f.store.setFloat("egg", 5000);
    ASSERT_TRUE(f.eng->scene()->invoke("AutoEgg.GameServicesAc"));
    EXPECT_TRUE(f.shown("achievementRow0"));
    EXPECT_EQ(f.text("servicesBest"), "Your best: 0");
    EXPECT_EQ(f.text("achievementName1"), "10,000 eggs");
    EXPECT_FLOAT_EQ(f.obj("achievementBar1").value, 0.5f);
    EXPECT_EQ(f.text("achievementState1"), "50%");
    EXPECT_EQ(f.text("achievementState5"), "0%") << "no moon eggs yet";
    // The panel is invoked again after the language change and a frame, and its texts are read
    // only then. Turkish puts the percent sign first.
    f.store.setInt("dil", 1);
    f.frames(1);
    ASSERT_TRUE(f.eng->scene()->invoke("AutoEgg.GameServicesAc"));
    EXPECT_EQ(f.text("achievementState1"), "%50");
    EXPECT_EQ(f.text("servicesBest"), "En iyi skorun: 0");
}

}  // namespace
