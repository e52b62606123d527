// What a player sees and hears for each press: "+N" and an egg at the finger, the counter's
// pulse, and the sound of the tap, the purchase or the refusal, silent with the sound off.
#include "app/recorded_cues.h"
#include "audio/sound_effects.h"
#include "farm_fixture.h"
#include "game/registry.h"

namespace {

using core::Cue;
using farmtest::FarmFixture;
namespace k = core::keys;

struct Heard : FarmFixture {
    app::RecordedCues cues;
    Heard() { services.sounds = &cues; }
};

TEST(Feedback, ATapAnswersAtTheFingerWithItsEarningsAnEggAPulseAndASound) {
    Heard f;
    f.eng->setScreenSize(444, 960);
    f.enter();
    f.press("tutkapat");
    f.store.setFloat(k::taptoplam.str(), 1500);
    f.frames(1);  // the refresh reads the eggs per tap from the store
    ASSERT_TRUE(f.eng->scene()->tap(300, 500));
    const auto& popups = f.eng->scene()->popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "+1.50K");
    EXPECT_EQ(popups[0].at.x, 300);
    EXPECT_EQ(popups[0].at.y, 500);
    EXPECT_EQ(f.obj("eggText").animState, "bump");
    EXPECT_EQ(f.cues.take(), std::vector<Cue>{Cue::Tap});
    // The egg starts just above the finger, not at a spawn point.
    f.frames(1);
    const engine::Object* egg = nullptr;
    for (const auto& o : f.eng->scene()->objects())
        if (o->isClone) egg = o.get();
    ASSERT_NE(egg, nullptr);
    engine::Vec2 at = f.eng->scene()->camera().worldToScreen(egg->x, egg->y, 444, 960);
    EXPECT_NEAR(at.x, 300, 1);
    EXPECT_NEAR(at.y, 500, 20);
}

TEST(Feedback, PurchasesAndRefusalsSoundDifferentlyAndTheSwitchSilencesAll) {
    Heard f;
    f.enter();
    f.press("tutkapat");
    f.farm().egg = 100;
    f.press("tavukupgrade");  // 60 eggs: bought
    f.press("eggupgrade");    // 3K: short
    f.press("hay");           // short in the shop too
    EXPECT_EQ(f.cues.take(), (std::vector<Cue>{Cue::Purchase, Cue::NotEnough, Cue::NotEnough}));
    f.press("moneyUp");  // no finger behind a handler called by name: no "+N", no sound
    EXPECT_TRUE(f.eng->scene()->popups().empty());
    EXPECT_TRUE(f.cues.take().empty());

    ASSERT_TRUE(f.eng->scene()->invoke("SoundManager.downbutton"));
    f.eng->scene()->click("tapArea");
    f.press("eggupgrade");
    EXPECT_TRUE(f.cues.take().empty());
    EXPECT_EQ(f.eng->scene()->popups().size(), 1u) << "the sight stays with the sound off";
}

// Every effect is short, audible, within range and starts and ends at silence (no clicks).
TEST(Feedback, EveryCueIsAShortCleanSound) {
    for (Cue c : {Cue::Tap, Cue::Purchase, Cue::NotEnough, Cue::Reward, Cue::Rebirth}) {
        std::vector<float> s = audio::renderCue(c, 44100);
        ASSERT_FALSE(s.empty()) << core::cueName(c);
        EXPECT_LT(s.size(), 44100u * 1.2) << core::cueName(c);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << core::cueName(c);
        EXPECT_LE(peak, 1.0f) << core::cueName(c);
        EXPECT_LT(std::abs(s.front()), 0.01f) << core::cueName(c);
        EXPECT_LT(std::abs(s.back()), 0.01f) << core::cueName(c);
    }
}

}  // namespace

// Buy buttons read at a glance: dimmed while short (or while a needed prop is missing), plain
// when affordable, finished at the top.
TEST(Feedback, PriceButtonsAreMarkedShortAffordableOrFinished) {
    FarmFixture f;
    auto& farm = f.enter();
    auto mark = [&f](const char* button) { return f.obj(button).style["price"]; };
    farm.egg = 0;
    f.frames(1);
    EXPECT_EQ(mark("chickenBuyButton"), "short");
    EXPECT_EQ(mark("hayBuyButton"), "short");
    farm.egg = 1e6f;
    f.store.setFloat(k::egg.str(), 1e6f);
    f.frames(1);
    EXPECT_EQ(mark("chickenBuyButton"), "ok");
    EXPECT_EQ(mark("hayBuyButton"), "ok");
    EXPECT_EQ(mark("lanternBuyButton"), "short") << "the lantern needs the water barrel first";

    const stage::Balance& balance = game::shippedBalances(EGGFARM_SOURCE_ASSETS).farm;
    const int32_t chickenTop = balance.item("tavukupgrade")->top;
    f.store.setInt(k::lvl.str(), chickenTop);
    f.store.setInt(k::haylvl.str(), balance.item("hay")->top);
    farm.tavuklvl = chickenTop;
    f.frames(1);
    EXPECT_EQ(mark("chickenBuyButton"), "max");
    EXPECT_EQ(mark("hayBuyButton"), "max");
}

// A notice that would cover the row just tapped moves to the bottom of its panel.
TEST(Feedback, TheResultNoticeStandsBesideTheButtonJustPressed) {
    FarmFixture f;
    auto& farm = f.enter();
    f.press("tutkapat");
    f.press("upgradeAc");
    farm.egg = 0;
    auto& scene = *f.eng->scene();
    auto clear = [](engine::Rect a, engine::Rect b) {
        return a.y + a.h <= b.y || b.y + b.h <= a.y || a.x + a.w <= b.x || b.x + b.w <= a.x;
    };
    for (auto [button, row] : {std::pair{"chickenBuyButton", "chickenRow"},
                               {"tapBuyButton", "tapRow"},
                               {"moonBuyButton", "moonRow"}}) {
        ASSERT_TRUE(scene.click(button)) << button;
        f.frames(1);  // placed before the frame is drawn
        ASSERT_TRUE(f.shown("notEnough")) << button;
        engine::ScreenLayout l = scene.layout();
        engine::Rect notice = l.rectOf(f.obj("notEnough")), r = l.rectOf(f.obj(row));
        EXPECT_TRUE(notice.y >= r.y && notice.y + notice.h <= r.y + r.h) << "beside " << button;
        for (const char* other : {button, "upText", "upgradePanelClose"})
            EXPECT_TRUE(clear(notice, l.rectOf(f.obj(other)))) << button << ": over " << other;
        f.seconds(2.1);
    }
}

// The top bar shows the chickens' eggs per second and fills a bar towards the next payout.
TEST(Feedback, TheTopBarShowsTheRateAndTheWayToTheNextPayout) {
    FarmFixture f;
    auto& farm = f.enter();
    EXPECT_FALSE(f.shown("rateText")) << "nothing to show before the first chicken";
    farm.egg = 60;
    f.press("tavukupgrade");  // 5 eggs every 10 seconds
    const double bought = f.eng->time();
    f.until(bought + 5);
    EXPECT_EQ(f.text("rateText"), "+0.5/s");
    EXPECT_NEAR(f.obj("payoutBar").value, 0.5, 0.03);
    f.until(bought + 10.2);
    EXPECT_LT(f.obj("payoutBar").value, 0.05) << "a new cycle starts after the payout";
    f.store.setInt(k::dil.str(), 1);
    f.frames(1);
    EXPECT_EQ(f.text("rateText"), "+0.5/sn");
}

// The first run points at the field, then at the upgrade button, until the first purchase,
// however the tutorial was closed.
TEST(Feedback, TheFirstRunPointsAtTheFieldThenTheUpgradeButtonUntilAPurchase) {
    for (bool throughOk : {false, true}) {
        FarmFixture f;
        auto& farm = f.enter();
        EXPECT_FALSE(f.shown("firstTapHint")) << "not over the tutorial";
        if (throughOk)
            for (int i = 0; i < 8 && f.shown("tutmenu"); ++i) f.press("tut");
        else
            f.press("tutkapat");
        ASSERT_FALSE(f.shown("tutmenu"));
        f.frames(1);
        EXPECT_TRUE(f.shown("firstTapHint")) << throughOk;
        EXPECT_FALSE(f.shown("firstUpgradeHint"));
        farm.egg = 60;
        f.frames(1);
        EXPECT_FALSE(f.shown("firstTapHint"));
        EXPECT_TRUE(f.shown("firstUpgradeHint"));
        f.press("upgradeAc");
        f.frames(1);
        EXPECT_FALSE(f.shown("firstUpgradeHint")) << "not over an open panel";
        f.press("tavukupgrade");
        f.press("upgradePanelkapat");
        f.frames(1);
        EXPECT_FALSE(f.shown("firstTapHint"));
        EXPECT_FALSE(f.shown("firstUpgradeHint"));
    }
}
