// A fresh moon and one brought back from the store: the start-up defaults, the props of what is
// bought, the tutorial greeting, and the refresh that redraws every label from the store.
#include "moon_fixture.h"
#include "persistence/time_cal.h"

namespace {

using moontest::MoonFixture;
namespace k = core::keys;

// Only the stage and the multiplier are stored beforehand, so the prices and next-step texts
// checked below must have been written by the start-up itself.
TEST(MoonStartup, AFreshMoonHasEveryDefaultAndNoPayoutRunning) {
    MoonFixture f;
    f.prefs.setInt(k::moon, 1);
    f.prefs.setInt(k::reb, 1);
    auto& m = f.enter();
    EXPECT_EQ(m.egg, 0.0f);
    EXPECT_EQ(m.pureegg, 0.0f);
    EXPECT_EQ(f.prefs.getFloat(k::tiklatmiktar), 1.0f);
    const std::pair<core::Key, const char*> prices[] = {
        {k::chickprice, "100"},    {k::crackprice, "1K"},    {k::tappprice, "1.5K"},
        {k::pureeggprice, "2B"},   {k::reactorprice, "10K"}, {k::lightprice, "5K"},
        {k::adlightprice, "7.5K"}, {k::antennaprice, "10K"}, {k::serverprice, "15K"},
        {k::fuelprice, "2K"},      {k::antenprice, "2K"},
    };
    // The key's name is added to the failure text because every row fails on the same line.
    for (const auto& [key, price] : prices) EXPECT_EQ(f.prefs.getString(key), price) << key.name;
    const std::pair<core::Key, const char*> next[] = {
        {k::chickkMiktar, "10"},   {k::chickkBekleme, "30"}, {k::egggMiktar, "200"},
        {k::tappMiktar, "14"},     {k::peggMiktar, "1"},     {k::peggBekleme, "30"},
        {k::reactorMiktar, "50"},  {k::lightMiktar, "60"},   {k::adLightMiktar, "500"},
        {k::antennaMiktar, "120"}, {k::serverMiktar, "150"}, {k::fuelMiktar, "40"},
        {k::BaseMiktar, "750"},
    };
    for (const auto& [key, text] : next) EXPECT_EQ(f.prefs.getString(key), text) << key.name;
    EXPECT_EQ(f.text("chickpricetext"), "100");  // the refresh shows the default at once
    EXPECT_EQ(f.text("tapper"), "1");
    // No payout: an hour later nothing has arrived.
    f.seconds(60);
    EXPECT_EQ(m.egg, 0.0f);
    EXPECT_EQ(m.pureegg, 0.0f);
    EXPECT_FALSE(f.active("pureeggpanel"));
    // The first arrival greets the player.
    EXPECT_TRUE(f.active("tutmenu"));
    EXPECT_EQ(f.text("tuttext"), "You did it!");
}

// The stored multiplier tells a rebirth from a first arrival: with 1 the test above sees tutmenu
// open, with 2 it has to stay closed.
TEST(MoonStartup, TheTutorialIsNeverOfferedAfterARebirth) {
    MoonFixture f;
    f.prefs.setInt(k::reb, 2);
    f.prefs.setInt(k::dil, 1);
    f.enter();
    EXPECT_FALSE(f.active("tutmenu"));
}

// Nothing is bought here. The levels go into the store before the moon is entered, so the props,
// the labels and both running payouts can only come from what the start-up reads back.
TEST(MoonStartup, AStoredBaseShowsItsPropsAndRunsBothPayouts) {
    MoonFixture f;
    f.prefs.setInt(k::reb, 3);
    f.prefs.setInt(k::chick, 1);
    f.prefs.setFloat(k::peggmiktar, 10);
    f.prefs.setInt(k::otopeggbekle, 30);
    f.prefs.setInt(k::pureegglvl, 1);
    f.prefs.setFloat(k::pureeggmiktar, 1);
    f.prefs.setInt(k::pureeggbekle, 30);
    f.prefs.setInt(k::reactor, 1);
    f.prefs.setString(k::reactorprice, "10K");
    f.prefs.setInt(k::ship, 1);
    f.prefs.setInt(k::server, 1);
    // A wrong price is planted to show that the key is worked out again from the level: server at
    // 1 turns it into 25K, and light at 1 gets MAX although no price was stored for it.
    f.prefs.setString(k::serverprice, "stale");
    f.prefs.setInt(k::light, 1);
    auto& m = f.enter();
    for (const char* prop : {"pureeggpanel", "uranium", "reactorProp", "shipProp", "rebirthButton",
                             "serverbir", "lightbir"})
        EXPECT_TRUE(f.active(prop)) << prop;
    // Level 1 shows the first server alone, so serveriki stays off, as do the props of things with
    // no stored level.
    for (const char* prop : {"serveriki", "adlightbir", "antennabir", "fuelbir", "antenbir"})
        EXPECT_FALSE(f.active(prop)) << prop;
    EXPECT_EQ(f.prefs.getString(k::serverprice), "25K");
    EXPECT_EQ(f.prefs.getString(k::lightprice), "MAX");
    // Only the reactor's field is set to MAX; its key keeps what it holds.
    EXPECT_EQ(f.prefs.getString(k::reactorprice), "10K");
    EXPECT_EQ(f.text("shiptext"), "MAX");
    EXPECT_EQ(f.text("shiptextiki"), "MAX");
    // One 30-second cycle of each payout, times the multiplier of 3: 10 x 3 = 30 eggs and 1 x 3 =
    // 3 pure eggs. The store keys must hold the same sums as the fields.
    f.seconds(30);
    EXPECT_EQ(m.egg, 30.0f);
    EXPECT_EQ(m.pureegg, 3.0f);
    EXPECT_EQ(f.prefs.getFloat(k::pegg), 30.0f);
    EXPECT_EQ(f.prefs.getFloat(k::pureegg), 3.0f);
}

TEST(MoonRefresh, RatesShowTheMultiplierAndTheDoubleReward) {
    MoonFixture f;
    f.prefs.setInt(k::reb, 3);
    auto& m = f.enter();
    // These values are stored after the moon has started, so only the refresh can bring them to
    // the labels. The store keeps plain amounts and the label shows them multiplied: 10 x 3 gives
    // 30, and 1500 x 3 = 4500 reads 4.50K.
    f.prefs.setFloat(k::peggmiktar, 10);
    f.prefs.setFloat(k::tiklatmiktar, 1500);
    f.prefs.setInt(k::otopeggbekle, 12);
    f.frames(2);
    EXPECT_EQ(f.text("eggsincoming"), "30");
    EXPECT_EQ(f.text("tapper"), "4.50K");
    EXPECT_EQ(f.text("autopeggcool"), "12 Seconds");
    // The reward doubles on top of the multiplier: 10 x 3 x 2 = 60.
    f.prefs.setInt(k::odul, 1);
    f.frames(2);
    EXPECT_EQ(f.text("eggsincoming"), "60");
    f.prefs.setInt(k::dil, 1);
    f.frames(1);
    EXPECT_EQ(f.text("autopeggcool"), "12 Saniye");
    f.prefs.setInt(k::dil, 7);  // neither language: the label keeps its text
    // The wait changes together with the language, so a label still reading 12 proves that it was
    // not rewritten.
    f.prefs.setInt(k::otopeggbekle, 5);
    f.frames(1);
    EXPECT_EQ(f.text("autopeggcool"), "12 Saniye");
    (void)m;
}

TEST(MoonRefresh, RepairsTheMultiplierAndNegativeCountsOneAFrame) {
    MoonFixture f;
    auto& m = f.enter();
    // Emptying the store takes the multiplier away from under a running moon; a single frame has
    // to show 1x and also put the 1 back.
    f.store.deleteAll();
    m.egg = -5;
    m.pureegg = -1;
    f.frames(1);
    EXPECT_EQ(f.text("rebirthTextStat"), "1x");
    EXPECT_EQ(f.prefs.getInt(k::reb), 1);
    EXPECT_EQ(m.egg, 0.0f);
    // The counts are repaired in turn: the first frame sets egg to 0 and leaves pureegg at -1, and
    // the second frame takes pureegg.
    EXPECT_EQ(m.pureegg, -1.0f);
    f.frames(1);
    EXPECT_EQ(m.pureegg, 0.0f);
}

TEST(MoonRefresh, MoonEggsUnlockTheMoonAchievementsAndOfflineClosesTheCloudMenu) {
    MoonFixture f;
    auto& cloud = f.withCloud();
    f.prefs.setFloat(k::egg, 1e9f);  // the farm's eggs count for the farm only
    auto& m = f.enter();
    auto unlocked = [&](const char* name) {
        return cloud.isUnlocked(f.settings.achievementIds.at(name));
    };
    // The largest float below 100 pins the threshold: it keeps the achievement locked, while 100
    // itself unlocks it.
    m.egg = std::nextafter(100.0f, 0.0f);
    f.frames(1);
    EXPECT_FALSE(unlocked("morYuzYumurta"));
    EXPECT_FALSE(unlocked("yuzYumurta"));
    m.egg = 100;
    f.frames(1);
    EXPECT_TRUE(unlocked("morYuzYumurta"));
    EXPECT_FALSE(unlocked("morOnBinYumurta"));
    m.pureegg = 1e9f;  // pure eggs count for nothing
    f.frames(1);
    EXPECT_FALSE(unlocked("morBYumurta"));

    // The menu is opened by hand first, so that its closing in the offline frame can be seen.
    f.obj("CloudMenu").setActive(true);
    f.device.setReachable(false);
    f.frames(1);
    EXPECT_TRUE(f.active("noWifiButton"));
    EXPECT_FALSE(f.active("CloudMenu"));
}

TEST(MoonStartup, TheTimeAwayPaysBothCurrenciesWithThePureEggCaptionLast) {
    MoonFixture f;
    auto now = persistence::utcFromCivil(2026, 12, 23, 10, 0, 0);
    f.withClock(now);
    f.prefs.setInt(k::reb, 2);
    // The quit time is counted back from the fixed clock, 3600 x 1000 milliseconds, so the result
    // does not depend on when the test runs.
    f.prefs.setString(k::dateQuit, persistence::quitTimeText({now.ms - 3600 * 1000}));
    f.prefs.setInt(k::chick, 1);
    f.prefs.setFloat(k::peggmiktar, 10);
    f.prefs.setInt(k::otopeggbekle, 30);
    f.prefs.setInt(k::pureegglvl, 1);
    f.prefs.setFloat(k::pureeggmiktar, 1);
    f.prefs.setInt(k::pureeggbekle, 60);
    f.prefs.setInt(k::dil, 1);
    auto& m = f.enter();
    // An hour away counts as 30 minutes: 60 chicken cycles and 30 pure-egg cycles, doubled.
    EXPECT_EQ(m.egg, 1200.0f);
    EXPECT_EQ(m.pureegg, 60.0f);
    EXPECT_EQ(f.prefs.getFloat(k::pegg), 1200.0f);
    EXPECT_TRUE(f.active("welcomePanel"));
    EXPECT_EQ(f.text("YouEarnedText"), "Maksimum 30dk sayilir, Sunlari kazandin:");
    // The payout uses up the quit time; left in place, it would still name the same hour at the
    // next start.
    EXPECT_EQ(f.prefs.getString(k::dateQuit), "");
}

}  // namespace
