// The moon's texts in both languages: the fixed ones at a switch, the descriptions built every
// frame from the next-purchase texts and the multiplier, and their odd spots kept as written.
#include "moon_fixture.h"

namespace {

using moontest::MoonFixture;
namespace k = core::keys;

TEST(MoonDil, ASwitchRewritesTheFixedTextsAndTheNoNetworkFont) {
    MoonFixture f;
    f.enter();
    EXPECT_EQ(f.text("upgradeButton"), "upgrade");
    EXPECT_EQ(f.obj("noWifiText").fontSize, 25);
    f.pressOn("moonDil", "TR");
    EXPECT_EQ(f.prefs.getInt(k::dil), 1);
    EXPECT_EQ(f.text("upgradeButton"), "Yukselt");
    EXPECT_EQ(f.text("umustbuyareactor"), "Once reaktor satin almalisin");
    EXPECT_EQ(f.obj("noWifiText").fontSize, 20);
    // The rebirth offer keeps its run of 21 spaces.
    EXPECT_NE(f.text("rebirthanaText").find("kazanabilirsin!" + std::string(21, ' ') + "prestij"),
              std::string::npos);
    f.pressOn("moonDil", "US");
    EXPECT_NE(f.text("rebirthanaText").find("now!" + std::string(21, ' ') + "rewards"),
              std::string::npos);
    // A language that is neither writes nothing.
    f.prefs.setInt(k::dil, 4);
    f.pressOn("moonDil", "dilKontrol");
    EXPECT_EQ(f.text("upgradeButton"), "upgrade");
}

TEST(MoonDil, DescriptionsFollowTheNextPurchaseTextsAndTheMultiplier) {
    MoonFixture f;
    f.prefs.setInt(k::reb, 1);
    f.enter();
    f.prefs.setString(k::chickkMiktar, "8");
    f.prefs.setString(k::chickkBekleme, "2");
    f.prefs.setString(k::fuelMiktar, "40");
    f.frames(1);
    EXPECT_EQ(f.text("acikchick"), "(Incoming eggs increases +8 x1) (Cooldown Reduces 2 S)");
    EXPECT_EQ(f.text("jacikfuel"), "I(ncoming Pure eggs increases +40 x1)");
    EXPECT_EQ(f.text("LastSaveText"), "Last Save : Empty");
    f.prefs.setInt(k::dil, 1);
    f.prefs.setInt(k::reb, 3);
    f.frames(1);
    EXPECT_EQ(f.text("acikchick"), "(gelen yumurta artar +8 x3 (bekleme suresi azalir 2 S)");
    EXPECT_EQ(f.text("LastSaveText"), "Son Kayit : Kayıt Yapilmadi");
    EXPECT_EQ(f.text("acikship"), "Bu son adim olmali");
}

// The save time is read again only after the cloud changed: a save that reaches the cloud shows
// in the next frame.
TEST(MoonDil, TheLastSaveLineShowsASaveInTheFrameAfterItReachedTheCloud) {
    MoonFixture f;
    auto& cloud = f.withCloud();
    f.enter();
    f.frames(1);
    EXPECT_EQ(f.text("LastSaveText"), "Last Save : Empty");
    cloud.initialize({});
    f.settle();
    ASSERT_TRUE(cloud.isInitialized());
    cloud.setString("timeWorld", "2026-12-20 09:00:00");
    f.frames(1);
    EXPECT_EQ(f.text("LastSaveText"), "Last Save : Empty");  // set, not saved yet
    cloud.save();
    f.settle();
    f.frames(1);
    EXPECT_EQ(f.text("LastSaveText"), "Last Save : 2026-12-20 09:00:00");
}

TEST(MoonDil, TheIncomingCaptionCarriesTheDoubleRewardMark) {
    MoonFixture f;
    f.enter();
    EXPECT_EQ(f.text("moonDil.eggin"), "incoming Eggs");
    f.prefs.setInt(k::odul, 1);
    f.frames(1);
    EXPECT_EQ(f.text("moonDil.eggin"), "incoming Eggs /2x");
    f.prefs.setInt(k::dil, 1);
    f.frames(1);
    EXPECT_EQ(f.text("moonDil.eggin"), "Gelen yumurta /2X");
}

}  // namespace
