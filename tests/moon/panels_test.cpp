// The moon's notices (one object for 2 s, or two one after the other), its panels, the tutorial
// and the developer grant.
#include "moon_fixture.h"

namespace {

using moontest::MoonFixture;
namespace k = core::keys;

TEST(MoonNotices, BothShowsIncomingEggsThenTheCooldownTwoSecondsEach) {
    MoonFixture f;
    auto& m = f.enter();
    m.egg = 100;
    f.press("chickupgrade");
    EXPECT_TRUE(f.active("eggin"));
    EXPECT_FALSE(f.active("cooldown"));
    f.seconds(1.0);
    // A refusal in the meantime hides the first object at once ...
    f.press("chickupgrade");
    EXPECT_TRUE(f.active("notEnough"));
    EXPECT_FALSE(f.active("eggin"));
    // ... the first routine still shows its second object when its 2 s are over, and that one,
    // the newest, replaces the refusal: one notice at a time.
    f.seconds(1.1);
    EXPECT_TRUE(f.active("cooldown"));
    EXPECT_FALSE(f.active("notEnough"));
    f.seconds(1.0);
    EXPECT_TRUE(f.active("cooldown"));
    f.seconds(1.0);
    EXPECT_FALSE(f.active("cooldown"));
}

TEST(MoonNotices, PureEggLevelsAfterTheFirstShowBothPureNotices) {
    MoonFixture f;
    f.prefs.setInt(k::pureegglvl, 1);
    auto& m = f.enter();
    m.egg = 5e9f;
    f.press("pureeggs");
    EXPECT_TRUE(f.active("PureEggInPanel"));
    f.seconds(2.05);
    EXPECT_FALSE(f.active("PureEggInPanel"));
    EXPECT_TRUE(f.active("PureEggCoolPanel"));
    f.seconds(2.05);
    EXPECT_FALSE(f.active("PureEggCoolPanel"));
}

TEST(MoonNotices, AShopNoticeHidesTheShopsOthersButNotTheUpgradePanels) {
    MoonFixture f;
    auto& m = f.enter();
    m.egg = 100;
    f.press("chickupgrade");  // eggin in the upgrade panel
    m.egg = 5000;
    f.press("lightUp");
    EXPECT_TRUE(f.active("shoptapper"));
    f.press("adlightup");  // short: the shop's not-enough hides the shop's success notice
    EXPECT_TRUE(f.active("shopnote"));
    EXPECT_FALSE(f.active("shoptapper"));
    EXPECT_TRUE(f.active("eggin"));
}

TEST(MoonPanels, EachOpenerClosesTheOthersAndTheTutorial) {
    MoonFixture f;
    f.prefs.setInt(k::reb, 1);  // the farm has written it before any launch
    f.enter();
    EXPECT_TRUE(f.active("tutmenu"));
    f.press("shopPanelAc");
    EXPECT_TRUE(f.active("shoppanel"));
    EXPECT_FALSE(f.active("tutmenu"));
    EXPECT_EQ(f.prefs.getInt(k::tutstartmoon), 1);
    const std::pair<const char*, const char*> openers[] = {
        {"upanelAc", "upanel"},
        {"staticPanelac", "staticspanel"},
        {"settingsPanelAc", "settingspanel"},
        {"BuyEggPanelAc", "buyEggPanel"},
        {"shopPanelAc", "shoppanel"},
    };
    for (const auto& [handler, panel] : openers) {
        f.press(handler);
        for (const auto& [other, otherPanel] : openers)
            EXPECT_EQ(f.active(otherPanel), otherPanel == std::string(panel))
                << handler << " leaves " << otherPanel;
    }
    // The settings' sub-panels close with it.
    f.press("settingsPanelAc");
    f.press("dilpanelac");
    EXPECT_TRUE(f.active("dilpanel"));
    f.press("creditsPanelAc");
    EXPECT_TRUE(f.active("creditsPanel"));
    EXPECT_FALSE(f.active("dilpanel"));
    f.press("upanelAc");
    EXPECT_FALSE(f.active("creditsPanel"));
    EXPECT_FALSE(f.active("settingspanel"));
}

TEST(MoonTutorial, NextWalksTheLinesInTheLanguageAndTheSeventhPressCloses) {
    for (auto [dil, lines] :
         {std::pair{0, std::vector<std::string>{"I knew it.", "Anyway",
                                                "You can do whatever you want now.",
                                                "Make some Pure Egg and buy a space ship...",
                                                "Anyway, good luck!", "Have fun!"}},
          std::pair{1, std::vector<std::string>{
                           "Yapabilecegini biliyordum.", "Neyse", "artik istedigini yapabilirsin.",
                           "biraz saf yumurta bul ve bir uzay gemisi satin al.",
                           "Neyse, iyi sanslar!", "iyi eglenceler!"}}}) {
        MoonFixture f;
        f.prefs.setInt(k::dil, dil);
        f.prefs.setInt(k::reb, 1);
        f.enter();
        EXPECT_EQ(f.text("tuttext"), dil == 0 ? "You did it!" : "Basardin!");
        for (size_t i = 0; i < lines.size(); ++i) {
            f.press("tut");
            EXPECT_EQ(f.text("tuttext"), lines[i]);
            EXPECT_EQ(f.prefs.getInt(k::tutstartmoon), i + 1 == lines.size() ? 1 : 0);
        }
        EXPECT_TRUE(f.active("tutmenu"));
        f.press("tut");
        EXPECT_FALSE(f.active("tutmenu"));
        // The replay starts from the greeting.
        f.press("tutac");
        EXPECT_TRUE(f.active("tutmenu"));
        EXPECT_EQ(f.text("tuttext"), dil == 0 ? "You did it!" : "Basardin!");
        f.press("tut");
        EXPECT_EQ(f.text("tuttext"), lines[0]);
    }
}

TEST(MoonDev, TheGrantAddsBothCurrenciesAndItsButtonShowsOnlyInDevRuns) {
    MoonFixture f;
    auto& m = f.enter();
    EXPECT_FALSE(f.active("moneyplusButton"));
    f.press("moneyplus");
    EXPECT_EQ(m.egg, 1e10f);
    EXPECT_EQ(m.pureegg, 50000.0f);
    EXPECT_EQ(f.prefs.getFloat(k::pegg), 1e10f);
    EXPECT_EQ(f.prefs.getFloat(k::pureegg), 50000.0f);
    MoonFixture dev;
    dev.services.dev = true;
    dev.enter();
    EXPECT_TRUE(dev.active("moneyplusButton"));
}

}  // namespace
