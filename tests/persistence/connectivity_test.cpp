/*
 * Drives a whole stage through loss and return of the network and checks what the player sees and
 * what the cloud service does. The icons must change in the next frame, while the service
 * reconnects on a slower timer that differs by stage. The second test covers the explanation
 * opened from the offline button: its language, font size and time on screen.
 */
#include <gtest/gtest.h>

#include "stage_fixture.h"

namespace {

using namespace stagetest;

TEST(Connectivity, TheDisplayFollowsTheNetworkWithinAFrameAndTheServiceReconnects) {
    struct Case {
        Stage stage;
        // Seconds allowed after the network returns for the service to be initialized again.
        double period;
    } cases[] = {{Stage::Farm, 3}, {Stage::Moon, 2}};
    for (const auto& c : cases) {
        Rig rig;
        rig.enter(c.stage);
        rig.settle();
        rig.frames(1);
        EXPECT_TRUE(rig.cloud->isInitialized());
        EXPECT_TRUE(rig.obj("GooglePlayActive").activeSelf);
        // Opened while online so that the check below can see the loss of the network close it.
        rig.obj("CloudMenu").setActive(true);

        rig.device.setReachable(false);
        rig.frames(1);
        EXPECT_TRUE(rig.obj("cloudDeactive").activeSelf);
        EXPECT_FALSE(rig.obj("cloudActive").activeSelf);
        EXPECT_TRUE(rig.obj("noWifiButton").activeSelf);
        EXPECT_FALSE(rig.obj("CloudMenu").activeSelf);
        EXPECT_FALSE(rig.cloud->isInitialized());
        EXPECT_TRUE(rig.obj("GooglePlayDeactive").activeSelf);
        EXPECT_FALSE(rig.obj("GooglePlayActive").activeSelf);
        // Ten seconds offline spans three full farm periods and five moon periods, so a retry that
        // ignored the network would raise this count.
        int before = rig.cloud->completedInitializations();
        rig.seconds(10);
        rig.settle();
        EXPECT_EQ(rig.cloud->completedInitializations(), before);  // no reconnecting offline

        rig.device.setReachable(true);
        rig.frames(1);
        EXPECT_FALSE(rig.obj("noWifiButton").activeSelf);
        EXPECT_TRUE(rig.obj("cloudActive").activeSelf);
        // An icon shown or hidden by anything else follows the network again in the next frame,
        // though the network did not change.
        rig.obj("noWifiButton").setActive(true);
        rig.obj("cloudActive").setActive(false);
        rig.frames(1);
        EXPECT_FALSE(rig.obj("noWifiButton").activeSelf);
        EXPECT_TRUE(rig.obj("cloudActive").activeSelf);
        rig.seconds(c.period);
        rig.settle();
        rig.frames(1);
        EXPECT_TRUE(rig.cloud->isInitialized());
        // Exactly one more: the return of the network must not start a second initialization.
        EXPECT_EQ(rig.cloud->completedInitializations(), before + 1);
    }
}

TEST(Connectivity, TheNoNetworkExplanationFollowsTheLanguageForFourSeconds) {
    const char* tr =
        "internet baglantisinin olmamasi, cevrimdisi kazanclari, bulut kaydini, odullu reklamlari "
        "ve benzerlerini kullanamayacaginiz anlamina gelir.";
    struct Case {
        int dil;
        const char* text;
        int size;
    } cases[] = {{0,
                  "no internet connection means you cannot use offline earnings,  cloud save, "
                  "rewarded ads and such.",
                  25},
                 {1, tr, 20},
                 {2, tr, 20}};
    for (const auto& c : cases) {
        Rig rig;
        // The language and the missing network are both in place before the stage is entered.
        core::Prefs(rig.store).setInt(k::dil, c.dil);
        rig.device.setReachable(false);
        rig.enter(Stage::Farm);
        ASSERT_TRUE(rig.eng->scene()->click("noWifiButton"));
        EXPECT_EQ(rig.obj("noWifiText").text, c.text);
        EXPECT_EQ(rig.obj("noWifiText").fontSize, c.size);
        EXPECT_TRUE(rig.obj("noWifiPanel").activeSelf);
        // 3.9 and then 0.2 seconds bracket the four-second limit: still open at 3.9, closed by
        // 4.1.
        rig.seconds(3.9);
        EXPECT_TRUE(rig.obj("noWifiPanel").activeSelf);
        rig.seconds(0.2);
        EXPECT_FALSE(rig.obj("noWifiPanel").activeSelf);
    }
}

}  // namespace
