// The way to the moon and back: the launch from the farm, the ship's rebirth offer, the rebirth
// that restarts the farm with a higher multiplier and only the kept settings, the full reset, and
// a moon save recovered from the cloud on the farm.
#include "moon_fixture.h"
#include "presentation/rebirth_news.h"

namespace {

using moontest::MoonFixture;
namespace k = core::keys;

// A moon with the ship within reach and a little of everything else bought.
moon::MoonAutoEgg& moonWithShipMoney(MoonFixture& f, int32_t multiplier) {
    f.prefs.setInt(k::moon, 1);
    f.prefs.setInt(k::reb, multiplier);
    f.prefs.setInt(k::ses, 1);
    f.prefs.setInt(k::dil, 1);
    f.prefs.setInt(k::saver, 1);
    f.prefs.setInt(k::chick, 3);
    f.prefs.setInt(k::tutstartmoon, 1);
    f.prefs.setInt(k::tutstart, 1);
    f.prefs.setFloat(k::egg, 123);  // the farm's eggs left behind
    f.prefs.setString(k::dateQuit, "");
    auto& m = f.enter();
    m.egg = 1e11f;
    m.pureegg = 1e6f;
    return m;
}

TEST(MoonShip, TheShipOpensTheOfferAfterFourSecondsWithTheConfirmHeldForTwo) {
    MoonFixture f;
    auto& m = moonWithShipMoney(f, 1);
    f.press("upanelAc");
    f.press("ship");
    EXPECT_EQ(m.egg, 0.0f);
    EXPECT_EQ(m.pureegg, 0.0f);
    EXPECT_EQ(f.prefs.getInt(k::ship), 1);
    EXPECT_EQ(f.text("shiptext"), "MAX");
    EXPECT_EQ(f.text("shiptextiki"), "MAX");
    EXPECT_TRUE(f.active("shipProp"));
    f.seconds(3.9);
    EXPECT_FALSE(f.active("rebirthPanel"));
    EXPECT_FALSE(f.active("rebirthButton"));
    f.seconds(0.2);
    EXPECT_TRUE(f.active("rebirthPanel"));
    EXPECT_TRUE(f.active("rebirthButton"));
    EXPECT_FALSE(f.active("upanel"));
    EXPECT_FALSE(f.obj("prestijButton").interactable);
    // A confirm during the hold does nothing.
    f.press("RebirthYes");
    f.seconds(1.5);
    EXPECT_EQ(f.sceneIndex(), core::scenes::kMoon);
    EXPECT_TRUE(f.active("rebirthPanel"));
    f.seconds(0.6);
    EXPECT_TRUE(f.obj("prestijButton").interactable);
    // Declined and reopened: held again, also when reopened within the first hold.
    f.press("RebirthPanelKapat");
    EXPECT_FALSE(f.active("rebirthPanel"));
    f.press("RebirthPanelAc");
    EXPECT_FALSE(f.obj("prestijButton").interactable);
    f.seconds(1.5);
    f.press("RebirthPanelKapat");
    f.press("RebirthPanelAc");
    f.seconds(1.0);
    EXPECT_FALSE(f.obj("prestijButton").interactable);
    f.seconds(1.1);
    EXPECT_TRUE(f.obj("prestijButton").interactable);
}

TEST(MoonRebirth, KeepsOnlyTheSettingsRaisesTheMultiplierAndOpensAFreshFarm) {
    MoonFixture f;
    moonWithShipMoney(f, 2);
    f.prefs.setInt(k::ship, 1);
    f.frames(1);
    f.press("RebirthPanelAc");
    f.seconds(2.1);
    f.press("RebirthYes");
    EXPECT_FALSE(f.active("rebirthPanel"));
    EXPECT_TRUE(f.active("SifirlaPanel"));
    // A second confirm during the cover is not a second rebirth.
    f.obj("prestijButton").interactable = true;
    f.press("RebirthYes");
    ASSERT_TRUE(f.reach(core::scenes::kFarm));
    // The farm's own start-up writes its defaults; of the old game only the settings remain.
    EXPECT_EQ(f.prefs.getInt(k::reb), 3);
    EXPECT_EQ(f.prefs.getInt(k::ses), 1);
    EXPECT_EQ(f.prefs.getInt(k::dil), 1);
    EXPECT_EQ(f.prefs.getInt(k::saver), 1);
    EXPECT_EQ(f.prefs.getInt(k::moon), 0);
    for (core::Key gone : {k::chick, k::ship, k::pegg, k::pureegg, k::tutstartmoon, k::tutstart,
                           k::dateQuit, k::MoonCloud})
        EXPECT_FALSE(f.store.contains(gone.str())) << gone.name;
    EXPECT_EQ(f.prefs.getFloat(k::egg), 0.0f);
    auto& farm = f.component<farm::AutoEgg>();
    EXPECT_EQ(farm.rebirthCarpan, 3);
    EXPECT_FALSE(f.obj("tutmenu").activeSelf);  // no farm tutorial after a rebirth
    f.eng->scene()->invoke("AutoEgg.moneyUp");
    EXPECT_EQ(farm.egg, 3.0f);  // every tap tripled
    // The fresh farm says what the rebirth gave, in the kept language, for a few seconds.
    f.frames(1);
    EXPECT_TRUE(f.obj("rebirthNotice").visible());
    EXPECT_EQ(f.obj("rebirthNoticeText").text, "gelir x3");
    f.seconds(presentation::RebirthNews::kSeconds + 0.1);
    EXPECT_FALSE(f.obj("rebirthNotice").activeSelf);
}

TEST(MoonRebirth, EveryCommitHoldsTheOldGameOrTheNewOneNeverAStoreWithoutTheMultiplier) {
    MoonFixture f;
    moonWithShipMoney(f, 1);
    f.prefs.setInt(k::ship, 1);
    f.frames(1);
    f.press("RebirthPanelAc");
    f.seconds(2.1);
    f.press("RebirthYes");
    int wipes = 0;
    for (int i = 0; i < 61 * 3; ++i) {
        f.frames(1);
        const auto& c = f.store.committed;
        ASSERT_TRUE(c.count("reb")) << "frame " << i;
        bool oldGame = c.count("chick") > 0;
        int32_t reb = std::get<int32_t>(c.at("reb"));
        if (oldGame) {
            EXPECT_EQ(reb, 1);
        } else {
            ++wipes;
            EXPECT_EQ(reb, 2);
            EXPECT_TRUE(c.count("ses") && c.count("dil") && c.count("saver") && c.count("moon"));
        }
    }
    EXPECT_GT(wipes, 0);
}

TEST(MoonRebirth, TheCloudCopyGoesBackToTheFarmWithTheNewMultiplier) {
    MoonFixture f;
    auto& cloud = f.withCloud();
    cloud.setInt("moon", 1);
    cloud.setInt("chicklvl", 9);
    cloud.setString("chickpricestring", "100K");
    cloud.setFloat("egg", 77);  // the farm's variables are left alone
    moonWithShipMoney(f, 4);
    f.prefs.setInt(k::ship, 1);
    f.frames(1);
    f.press("RebirthPanelAc");
    f.seconds(2.1);
    f.press("RebirthYes");
    ASSERT_TRUE(f.reach(core::scenes::kFarm));
    EXPECT_EQ(cloud.getInt("moon"), 0);
    EXPECT_EQ(cloud.getInt("rebirthCarpan"), 5);
    EXPECT_EQ(cloud.getInt("chicklvl"), 0);
    EXPECT_EQ(cloud.getString("chickpricestring"), "100");
    EXPECT_EQ(cloud.getString("antenpricestring"), "2K");
    EXPECT_EQ(cloud.getFloat("egg"), 77.0f);
    EXPECT_NE(cloud.getString("timeWorld"), "0");
}

TEST(MoonReset, AskingAndDecliningChangesNothingConfirmingWipesEverything) {
    MoonFixture f;
    moonWithShipMoney(f, 3);
    f.press("settingsPanelAc");
    f.press("resetall");
    EXPECT_TRUE(f.active("usure"));
    f.press("creditsPanelAc");  // the credits close the question
    EXPECT_FALSE(f.active("usure"));
    f.press("resetall");
    f.press("nosure");
    EXPECT_FALSE(f.active("usure"));
    f.press("resetall");
    f.press("yessure");
    EXPECT_TRUE(f.active("SifirlaPanel"));
    ASSERT_TRUE(f.reach(core::scenes::kFarm));
    // The farm finds no multiplier and starts again from 1; nothing else of the old game is left.
    EXPECT_EQ(f.prefs.getInt(k::reb), 1);
    EXPECT_EQ(f.prefs.getInt(k::ses), 0);  // music on again, as the farm writes it for a new game
    for (core::Key gone : {k::saver, k::chick, k::pegg, k::moon})
        EXPECT_FALSE(f.store.contains(gone.str())) << gone.name;
    f.frames(1);
    EXPECT_FALSE(f.obj("rebirthNotice").activeSelf) << "a reset gives nothing to tell";
}

TEST(MoonLaunch, TheFarmLaunchesForEnoughOfBothAndTheMoonOpensFresh) {
    MoonFixture f;
    f.prefs.setInt(k::reb, 1);
    f.prefs.setInt(k::tutstart, 1);
    f.prefs.setString(k::dateQuit, "23-12-26 10:00:00");
    ASSERT_TRUE(f.eng->enterScene(core::scenes::kFarm));
    f.frames(1);
    auto& farm = f.component<farm::AutoEgg>();
    farm.egg = 1e11f;
    farm.goldegg = 99999;
    f.pressOn("AutoEgg", "reachthemoon");
    EXPECT_TRUE(f.obj("notEnough").activeSelf);
    EXPECT_EQ(farm.egg, 1e11f);
    farm.goldegg = 100000;
    f.pressOn("AutoEgg", "reachthemoon");
    f.pressOn("AutoEgg", "reachthemoon");  // the second press during the cover is spent
    EXPECT_EQ(farm.egg, 0.0f);
    EXPECT_EQ(farm.goldegg, 0.0f);
    EXPECT_EQ(f.prefs.getInt(k::moon), 1);
    EXPECT_EQ(f.prefs.getString(k::dateQuit), "");
    EXPECT_TRUE(f.obj("black").activeSelf);
    f.seconds(2.9);
    EXPECT_EQ(f.sceneIndex(), core::scenes::kFarm);
    ASSERT_TRUE(f.reach(core::scenes::kMoon));
    auto& m = f.moon();
    f.frames(1);
    EXPECT_EQ(m.egg, 0.0f);
    EXPECT_EQ(f.text("chickpricetext"), "100");
    EXPECT_TRUE(f.active("tutmenu"));
    EXPECT_FALSE(f.active("welcomePanel"));
}

TEST(MoonCloudRecovery, AMoonSaveRecoveredOnTheFarmLandsOnAWorkingMoon) {
    MoonFixture f;
    auto& cloud = f.withCloud();
    cloud.setInt("moon", 1);
    cloud.setInt("rebirthCarpan", 2);
    cloud.setFloat("eggm", 5000);
    cloud.setInt("chicklvl", 1);
    cloud.setString("chickpricestring", "500");
    cloud.setFloat("eggmiktarm", 10);
    cloud.setInt("otoeggbekle", 30);
    cloud.setFloat("tiklatmiktar", 15);
    cloud.setInt("tapplvl", 1);
    cloud.setString("timeWorld", "2026-12-20 09:00:00");
    f.prefs.setInt(k::tutstart, 1);
    ASSERT_TRUE(f.eng->enterScene(core::scenes::kFarm));
    f.frames(1);
    f.settle();
    f.pressOn("AutoEgg", "UpdateAccept");
    ASSERT_TRUE(f.reach(core::scenes::kMoon));
    // The moon applies the waiting save, then starts once more through the loading scene.
    ASSERT_TRUE(f.reach(core::scenes::kMoon));
    f.frames(2);
    auto& m = f.moon();
    EXPECT_EQ(f.prefs.getInt(k::MoonCloud), 0);
    EXPECT_EQ(m.rebirthCarpan, 2);
    EXPECT_EQ(f.prefs.getInt(k::chick), 1);
    EXPECT_EQ(f.text("chickpricetext"), "500");
    float before = m.egg;
    EXPECT_EQ(before, 5000.0f);
    f.press("moneyUp");
    EXPECT_EQ(m.egg, before + 30);
    f.seconds(30.1);
    EXPECT_EQ(m.egg, before + 30 + 20);  // the chicken payout runs
}

TEST(MoonCloudRecovery, AWaitingSaveThatCannotBeAppliedIsNotTriedAgain) {
    MoonFixture f;
    auto& cloud = f.withCloud();
    cloud.setFloat("eggm", 5000);
    f.prefs.setInt(k::moon, 1);
    f.prefs.setInt(k::MoonCloud, 1);
    f.prefs.setFloat(k::pegg, 12);
    f.device.setReachable(false);
    auto& m = f.enter();
    EXPECT_EQ(f.prefs.getInt(k::MoonCloud), 0);
    EXPECT_TRUE(f.active("ErrorInternet"));
    EXPECT_EQ(m.egg, 12.0f);
    f.seconds(1);
    EXPECT_EQ(f.sceneIndex(), core::scenes::kMoon);
}

}  // namespace
