#include <gtest/gtest.h>

#include "audio/music.h"
#include "presentation/camera_size.h"
#include "scene_harness.h"

namespace {

using scenetest::Harness;
using scenetest::object;

nlohmann::json musicScene() {
    return nlohmann::json::array({
        object("sound", "panel", {{"components", {{{"type", "SoundManager"}}}}}),
        object("up", "button", {{"handler", "SoundManager.upbutton"}, {"w", 50}, {"h", 50}}),
        object("down", "button", {{"handler", "SoundManager.downbutton"}, {"w", 50}, {"h", 50}}),
        object("music", "panel"),
    });
}

// The saved switch decides at each scene start, and is written back.
TEST(Music, SavedSwitchIsAppliedAtSceneStart) {
    struct Case {
        std::optional<int> ses;
        bool playing;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}}) {
        Harness h(musicScene());
        if (c.ses) h.store.setInt("ses", *c.ses);
        ASSERT_TRUE(h.start()) << ::testing::PrintToString(h.log);
        std::string what = c.ses ? "ses " + std::to_string(*c.ses) : "no ses";
        EXPECT_EQ(audio::musicWanted(h.eng->scene()), c.playing) << what;
        EXPECT_EQ(h.shown("down"), c.playing) << what;
        EXPECT_EQ(h.shown("up"), !c.playing) << what;
        EXPECT_TRUE(h.store.contains("ses")) << what;
        EXPECT_EQ(h.store.getInt("ses"), c.playing ? 0 : 1) << what;
    }
}

// Off survives a restart of the app; a game reset (all keys gone) turns the music on again.
TEST(Music, ButtonsSwitchAndTheChoiceOutlivesTheScene) {
    Harness h(musicScene());
    ASSERT_TRUE(h.start());
    ASSERT_TRUE(h.eng->scene()->click("down"));
    EXPECT_FALSE(audio::musicWanted(h.eng->scene()));
    EXPECT_EQ(h.store.getInt("ses"), 1);
    EXPECT_FALSE(h.eng->scene()->click("down")) << "the off button hides itself";

    ASSERT_TRUE(h.start());
    EXPECT_FALSE(audio::musicWanted(h.eng->scene()));
    ASSERT_TRUE(h.eng->scene()->click("up"));
    EXPECT_TRUE(audio::musicWanted(h.eng->scene()));
    EXPECT_EQ(h.store.getInt("ses"), 0);

    h.eng->scene()->click("down");
    h.store.deleteAll();
    ASSERT_TRUE(h.start());
    EXPECT_TRUE(audio::musicWanted(h.eng->scene()));
}

TEST(Music, SceneWithoutAMusicObjectWantsNone) {
    Harness h(nlohmann::json::array({object("lonely", "panel")}));
    ASSERT_TRUE(h.start());
    EXPECT_FALSE(audio::musicWanted(h.eng->scene()));
    EXPECT_FALSE(audio::musicWanted(nullptr));
}

// `ses` is drawn in exactly one frame after the scene starts, and never again.
TEST(SmallPanels, PulseShowsItsObjectForOneFrame) {
    Harness h(nlohmann::json::array({
        object("pulse", "panel", {{"components", {{{"type", "seskontrol"}}}}}),
        object("ses", "panel", {{"active", false}}),
    }));
    ASSERT_TRUE(h.start(1.0 / 61));
    EXPECT_TRUE(h.shown("ses"));
    for (int i = 0; i < 5; ++i) {
        h.frames(1, 1.0 / 61);
        EXPECT_FALSE(h.shown("ses")) << "frame " << i + 2;
    }
}

TEST(SmallPanels, PanelOpensAndClosesByItsButtons) {
    Harness h(nlohmann::json::array({
        object("iap", "panel", {{"components", {{{"type", "IAPSpecial"}}}}}),
        object("IAPPanel", "panel", {{"active", false}}),
        object("open", "button", {{"handler", "IAPSpecial.IAPPanelOn"}}),
        object("close", "button", {{"handler", "IAPSpecial.IAPPanelOff"}}),
    }));
    ASSERT_TRUE(h.start()) << ::testing::PrintToString(h.log);
    h.eng->scene()->click("open");
    EXPECT_TRUE(h.shown("IAPPanel"));
    h.eng->scene()->click("close");
    EXPECT_FALSE(h.shown("IAPPanel"));
}

// The whole backdrop in view, touching the screen edges on one axis.
TEST(CameraFit, FitsTheBackdropToTheScreen) {
    struct Case {
        int screenW, screenH;
        float spriteW, spriteH;
        float orthoSize;
    };
    const Case cases[] = {
        {540, 960, 9, 16, 8.0f},         // the same aspect: half the sprite's height
        {900, 1600, 5.625f, 10, 5.0f},   // 9:16 on 9:16
        {900, 2000, 5.625f, 10, 6.25f},  // 9:16 on a taller 9:20: the width decides
        {1920, 1080, 5.625f, 10, 5.0f},  // a wide screen: the height decides
        {540, 960, 20, 10, 17.7778f},    // a wide sprite on a portrait screen
    };
    for (const auto& c : cases) {
        Harness h(nlohmann::json::array({
            object("fit", "panel", {{"components", {{{"type", "CameraSize"}}}}}),
            object("rink", "sprite", {{"layer", "world"}, {"w", c.spriteW}, {"h", c.spriteH}}),
        }));
        h.eng->setScreenSize(c.screenW, c.screenH);
        ASSERT_TRUE(h.start());
        EXPECT_NEAR(h.eng->scene()->camera().orthoSize, c.orthoSize, 1e-3)
            << c.screenW << "x" << c.screenH << " screen, " << c.spriteW << "x" << c.spriteH;
        // Turned on its side, the screen is refitted before the next frame is drawn.
        h.eng->setScreenSize(c.screenH, c.screenW);
        EXPECT_NEAR(h.eng->scene()->camera().orthoSize,
                    presentation::fitOrthoSize(c.screenH, c.screenW, c.spriteW, c.spriteH), 1e-3)
            << "after a resize";
    }
}

// A backdrop without a size cannot be fitted: the camera keeps the scene's size and a line says
// why.
TEST(CameraFit, BackdropWithoutASizeLeavesTheCamera) {
    Harness h(nlohmann::json::array({
        object("fit", "panel", {{"components", {{{"type", "CameraSize"}}}}}),
        object("rink", "sprite", {{"layer", "world"}}),
    }));
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.eng->scene()->camera().orthoSize, 5.0f);
    ASSERT_EQ(h.log.size(), 1u);
    EXPECT_NE(h.log[0].find("rink"), std::string::npos);
}

}  // namespace
