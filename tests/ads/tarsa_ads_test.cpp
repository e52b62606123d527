/*
 * Steps a simulated game frame by frame against a scripted ad network and checks when offers,
 * interstitials and rewards come and go. Most tests call initialised() first and measure their
 * deadlines from the time it returns, because the ad routines start when the network is ready, not
 * when the scene opens. Outcomes other than a completed ad are queued with script() before the
 * press that uses them. Results are read from log lines, scene objects, stored values and the
 * controller's current request, denemereklam, which decides what the next load is for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads_fixture.h"
#include "core/format.h"

namespace {

using adstest::Fixture;
using adstest::Options;
using platform::AdScript;

// Length of one simulated frame, and so the finest step at which a change can be seen. Deadlines
// are checked one frame before and one frame after, or with this as the tolerance.
constexpr double kFrame = Fixture::kDt;

// Starts the scene and runs until the ad network's initialisation has come back.
double initialised(Fixture& f) {
    f.enter();
    double t = f.untilLogged("Tarsa Ads initialization complete.", 5);
    // A negative time means the line did not come within the 5 seconds. This check does not stop
    // the calling test, whose later deadlines would then start from that negative value.
    EXPECT_GE(t, 0);
    return t;
}

TEST(TarsaADS, InitialisesAndStartsItsRoutinesOncePerSceneLoad) {
    Fixture f;
    double ready = initialised(f);
    EXPECT_EQ(f.count("Starting Tarsa Ads initialization."), 1);
    EXPECT_FALSE(f.tarsa().adsFail);
    f.until(ready + 30 - kFrame);
    EXPECT_FALSE(f.obj("ikixegg").activeSelf);
    f.until(ready + 30 + kFrame);
    EXPECT_TRUE(f.obj("ikixegg").activeSelf);
    f.until(ready + 60 - kFrame);
    EXPECT_FALSE(f.obj("freeEgg").activeSelf);
    f.until(ready + 60 + kFrame);
    EXPECT_TRUE(f.obj("freeEgg").activeSelf);

    // The next scene finds the network ready: the routines start with the scene, once.
    f.eng->loadScene(1);
    f.frames(2);
    double entered = f.eng->time();
    EXPECT_EQ(f.count("Tarsa Ads initialization Already complete."), 1);
    // The new scene's controller logs its start again, but the network does not initialise a
    // second time, so the completion line below stays at one.
    EXPECT_EQ(f.count("Starting Tarsa Ads initialization."), 2);
    EXPECT_EQ(f.count("Tarsa Ads initialization complete."), 1);
    EXPECT_FALSE(f.obj("ikixegg").activeSelf);
    f.until(entered + 30 + kFrame);
    EXPECT_TRUE(f.obj("ikixegg").activeSelf);
    EXPECT_FALSE(f.obj("freeEgg").activeSelf);
    f.until(entered + 60 + kFrame);
    EXPECT_TRUE(f.obj("freeEgg").activeSelf);
    f.until(entered + 100 + 0.5);
    // The first scene ran only about 60 s after initialisation, short of the 100 s default
    // cooldown, so this one load belongs to the second scene. A second loop in that scene would
    // add another.
    EXPECT_EQ(f.timesOf("Loading Ad: Interstitial_Android").size(), 1u) << "one loop, not two";
}

// With a cooldown of 5 the loads fall about 5, 10.1, 15.2 and 20.3 s after initialisation. The
// next would come at 25.4 s, so a run of 21 s holds exactly four.
TEST(TarsaADS, InterstitialsComeAtTheCooldownAndThenEveryCooldownPlusATenth) {
    Fixture f(Options{.cooldown = 5});
    double ready = initialised(f);
    f.seconds(21);
    auto times = f.timesOf("Loading Ad: Interstitial_Android");
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[0] - ready, 5.0, kFrame + 1e-9);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 5.1, kFrame + 1e-9) << i;
    EXPECT_EQ(f.count("Loading Ad: "), 4) << "the unit id line before each";
    EXPECT_EQ(f.count("NormalAdFinished"), 0) << "interstitial completions stop at the placement";
    EXPECT_EQ(f.sdk->shown(), std::vector<std::string>(4, "Interstitial_Android"));
}

// The load comes 5 s after initialisation, and by 7 s the ad has been shown and closed. Unlike a
// rewarded ad, its completion must leave the eggs, the reward flag and the request as they were.
TEST(TarsaADS, ACompletedInterstitialChangesNothing) {
    Fixture f(Options{.cooldown = 5});
    f.store.setFloat("egg", 500);
    double ready = initialised(f);
    f.until(ready + 7);
    ASSERT_EQ(f.count("Ad Loaded: Interstitial_Android"), 1);
    EXPECT_FALSE(f.sdk->view().showing);
    EXPECT_EQ(f.count("Tarsa Ads Rewarded Ad Completed"), 0);
    EXPECT_EQ(f.store.getFloat("egg"), 500.0f);
    EXPECT_EQ(f.store.getInt("odul"), 0);
    EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::Interstitial);
    EXPECT_FALSE(f.obj("thanks").activeSelf);
}

TEST(TarsaADS, ARewardPressedDuringTheInterstitialWaitLoadsTheRewardedPlacementTwice) {
    Fixture f(Options{.cooldown = 5});
    double ready = initialised(f);
    // The press comes 0.4 s before the 5 s wait ends and loads the rewarded placement itself. When
    // the wait ends, the loop loads for the current request, which is now TwoX, so it asks for the
    // rewarded placement again and no interstitial is loaded.
    f.until(ready + 4.6);
    f.scene().invoke("TarsaADS.ikixad");
    EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::TwoX);
    f.until(ready + 5 + kFrame);
    EXPECT_EQ(f.count("Loading Ad: Rewarded_Android"), 2);
    EXPECT_EQ(f.count("Loading Ad: Interstitial_Android"), 0);
}

// The pressed offer's place shows its ad loading until the ad is on screen or has failed.
TEST(TarsaADS, APressedOfferShowsItsAdLoadingUntilTheAdShowsOrFails) {
    for (AdScript outcome : {AdScript::Completed, AdScript::LoadFail, AdScript::ShowFail}) {
        Fixture f;
        double ready = initialised(f);
        f.until(ready + 31);
        // The outcome has to be queued before the click, since the click starts the load that uses
        // it.
        f.sdk->script(outcome);
        ASSERT_TRUE(f.scene().click("ikixegg"));
        EXPECT_TRUE(f.obj("adLoading").activeSelf);
        EXPECT_EQ(f.obj("adLoadingIcon").art, "icon_ad.svg");
        EXPECT_FALSE(f.sdk->view().showing);
        f.seconds(0.5);
        EXPECT_FALSE(f.obj("adLoading").activeSelf) << static_cast<int>(outcome);
        // Half a second is enough for each outcome to settle: the loading sign is gone in all
        // three cases, but only the completed script has an ad on screen.
        EXPECT_EQ(f.sdk->view().showing, outcome == AdScript::Completed);
    }
}

// The second load's show fails while the first rewarded ad is on screen; the watched ad pays.
TEST(TarsaADS, ARewardedAdWatchedToTheEndPaysOnceEvenWhenItsPlacementLoadedTwice) {
    for (const char* offer : {"ikixad", "paraad"}) {
        SCOPED_TRACE(offer);
        Fixture f(Options{.cooldown = 5});
        double ready = initialised(f);
        f.until(ready + 4.6);
        f.scene().invoke(std::string("TarsaADS.") + offer);
        f.until(ready + 5 + kFrame);
        // Confirms the double load this test depends on; without it, a single payment would prove
        // nothing.
        ASSERT_EQ(f.count("Loading Ad: Rewarded_Android"), 2);
        f.seconds(30);
        // Interstitials may run again during these 30 s, but their completions write neither this
        // line nor the offer's own line below, so both counts show rewarded payments alone.
        EXPECT_EQ(f.count("Tarsa Ads Rewarded Ad Completed"), 1);
        EXPECT_EQ(f.count("NormalAdFinished"), 0);
        EXPECT_EQ(f.count(std::string(offer) == "ikixad" ? "2xFinished" : "FreeMoneyKapandı"), 1);
        EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::Interstitial);
    }
}

// Pressed while an interstitial plays: the rewarded ad follows it and pays.
TEST(TarsaADS, AnOfferPressedDuringAnInterstitialIsShownAfterItAndPays) {
    Fixture f(Options{.cooldown = 5});
    double ready = initialised(f);
    f.until(ready + 5.5);
    f.frames(200);
    // Guards the premise: the interstitial loaded at 5 s must still be on screen at the press,
    // otherwise the offer would not have to wait for it.
    ASSERT_TRUE(f.sdk->view().showing);
    f.scene().invoke("TarsaADS.ikixad");
    f.seconds(60);
    EXPECT_EQ(f.count("2xFinished"), 1);
    EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::Interstitial);
}

// An ad that ends without completing is neither a payment nor a failure, so nothing clears the
// request. It stays at FreeEggs, and the interstitial wait keeps finding a rewarded request until
// a new scene starts with a fresh controller.
TEST(TarsaADS, ARewardedAdNotWatchedToTheEndPaysNothingAndStopsInterstitials) {
    for (AdScript end : {AdScript::Skipped, AdScript::Undetermined}) {
        Fixture f;
        f.store.setFloat("egg", 500);
        double ready = initialised(f);
        f.until(ready + 61);
        f.sdk->script(end);
        f.sdk->script(end);  // the running interstitial wait loads the rewarded placement again
        ASSERT_TRUE(f.scene().click("freeEgg"));
        f.seconds(200);
        // One show comes from the click at 61 s and the other from the interstitial wait that was
        // already running. Each uses up one of the two queued outcomes.
        EXPECT_EQ(f.sdk->shown(), std::vector<std::string>(2, "Rewarded_Android"));
        EXPECT_EQ(f.count("Tarsa Ads Rewarded Ad Completed"), 0);
        EXPECT_EQ(f.store.getFloat("egg"), 500.0f);
        EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::FreeEggs);
        EXPECT_FALSE(f.obj("freeEgg").activeSelf) << "the offer stays hidden";
        EXPECT_EQ(f.count("Loading Ad: Interstitial_Android"), 0);

        f.eng->loadScene(1);
        f.frames(2);
        EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::Interstitial);
        // Just over the default cooldown of 100 s, so the first interstitial of the new scene is
        // due and the second is not.
        f.seconds(100.1);
        EXPECT_EQ(f.count("Loading Ad: Interstitial_Android"), 1) << "back after a scene load";
    }
}

TEST(TarsaADS, FailedAdsShowTheNoticeForTwoSecondsAndClearTheRequest) {
    struct Case {
        AdScript script;
        const char* line;
    } cases[] = {
        {AdScript::LoadFail,
         "Error loading Ad Unit Rewarded_Android: NO_FILL - the test network was told to fail "
         "this load"},
        {AdScript::ShowFail,
         "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - the test network was told "
         "to fail this show"},
    };
    for (const auto& c : cases) {
        Fixture f;
        double ready = initialised(f);
        f.until(ready + 31);
        ASSERT_TRUE(f.obj("ikixegg").activeSelf);
        f.sdk->script(c.script);
        EXPECT_TRUE(f.scene().click("ikixegg"));
        // The offer hides at the press itself, before the outcome is known.
        EXPECT_FALSE(f.obj("ikixegg").activeSelf);
        double failed = f.untilLogged(c.line, 2);
        ASSERT_GE(failed, 0) << c.line;
        EXPECT_TRUE(f.obj("not").activeSelf);
        // A failure puts the request back to Interstitial, in contrast to a skipped ad, which
        // leaves it standing.
        EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::Interstitial);
        f.until(failed + 2 - kFrame);
        EXPECT_TRUE(f.obj("not").activeSelf);
        f.until(failed + 2 + kFrame);
        EXPECT_FALSE(f.obj("not").activeSelf);
        // Runs well past the 90 s after which a paid offer returns, so an offer that was merely
        // late would be caught here.
        f.seconds(120);
        EXPECT_FALSE(f.obj("ikixegg").activeSelf) << "no retry, no offer until the next scene";
    }
}

// Timeline from the payment: the thanks go after 3 s, the doubling and its countdown end after 30
// s, and the offer returns after 90 s.
TEST(TarsaADS, TheTwoXRewardRunsThirtySecondsWithItsCountdownAndTheOfferReturnsAfterNinety) {
    Fixture f;
    double ready = initialised(f);
    f.until(ready + 31);
    ASSERT_TRUE(f.scene().click("ikixegg"));
    double paid = f.untilLogged("2xFinished", 3);
    ASSERT_GE(paid, 0);
    EXPECT_EQ(f.count("Tarsa Ads Rewarded Ad Completed"), 1);
    EXPECT_EQ(f.store.getInt("odul"), 1);
    EXPECT_EQ(f.tarsa().denemereklam, ads::AdRequest::Interstitial);
    EXPECT_TRUE(f.obj("thanks").activeSelf);

    std::vector<std::string> countdown;
    bool panelDuring = true;
    double thanksOff = -1, periodOff = -1, offerBack = -1;  // first frames after the change
    // Records only the first frame in which the change is seen; the negative start value means not
    // seen yet, so later frames cannot overwrite the time.
    auto mark = [&f](double& at, bool happened) {
        if (at < 0 && happened) at = f.eng->time();
    };
    while (f.eng->time() < paid + 95) {
        f.frames(1);
        const std::string& t = f.obj("sayacText").text;
        // Keeps a text only when it is not empty and differs from the last one kept. Many frames
        // showing "30sec" give one entry, while a countdown that ran twice would leave extra
        // entries and fail the comparison.
        if (!t.empty() && (countdown.empty() || countdown.back() != t)) countdown.push_back(t);
        double since = f.eng->time() - paid;
        // Leaves a margin at both ends so that the frames in which the panel opens and closes are
        // not judged.
        if (since > 0.2 && since < 29.9)
            panelDuring =
                panelDuring && f.obj("sayacPanel").visible() && f.obj("ikixtext").visible();
        mark(thanksOff, !f.obj("thanks").activeSelf);
        mark(periodOff, f.store.getInt("odul") == 0);
        mark(offerBack, f.obj("ikixegg").activeSelf);
    }
    EXPECT_NEAR(thanksOff - paid, 3, kFrame + 1e-9);
    EXPECT_NEAR(periodOff - paid, 30, kFrame + 1e-9);
    EXPECT_NEAR(offerBack - paid, 90, kFrame + 1e-9);
    std::vector<std::string> expected;
    for (int s = 30; s >= 1; --s) expected.push_back(std::to_string(s) + "sec");
    EXPECT_EQ(countdown, expected) << "30 down to 1, once";
    EXPECT_TRUE(panelDuring);
    EXPECT_FALSE(f.obj("sayacPanel").activeSelf);
    EXPECT_FALSE(f.obj("ikixtext").activeSelf);
    EXPECT_EQ(f.stage().rewards.x, 0);
    EXPECT_TRUE(f.obj("ikixegg").activeSelf);
    EXPECT_EQ(f.store.getInt("randomreklam"), 1);

    // Doubled are exactly the payouts after the payment's frame and up to the period's end.
    int doubled = 0;
    for (auto [t, eggs] : f.stage().payouts) {
        // The half-frame offsets keep rounding in the frame times from deciding a case. A payout
        // in the payment's own frame counts as single, one a frame later as doubled; at the far
        // end, 30 s plus one frame is still doubled and 30 s plus two frames is not.
        bool inPeriod = t > paid + kFrame / 2 && t < paid + 30 + kFrame * 1.5;
        EXPECT_EQ(eggs, inPeriod ? 2 : 1) << "payout at " << t - paid << " s after payment";
        doubled += eggs == 2;
    }
    // Without this the loop above could pass with no doubled payout at all.
    EXPECT_GE(doubled, 30);
}

TEST(TarsaADS, TheCountdownUnitFollowsTheLanguage) {
    for (auto [dil, unit] : {std::pair{0, "sec"}, {1, "sn"}}) {
        Fixture f;
        f.store.setInt("dil", dil);
        double ready = initialised(f);
        f.until(ready + 0.5);
        // Calls the handler directly, because the offer itself does not appear until 30 s after
        // initialisation.
        f.scene().invoke("TarsaADS.ikixad");
        double paid = f.untilLogged("2xFinished", 3);
        f.until(paid + 2 * kFrame);
        EXPECT_EQ(f.obj("sayacText").text, std::string("30") + unit);
        EXPECT_EQ(f.obj("sayacSlider").value, 30.0f);
        // Half a second remains here and the text still reads 1, so the countdown shows remaining
        // time rounded up, and the slider takes the same whole number.
        f.until(paid + 29.5);
        EXPECT_EQ(f.obj("sayacText").text, std::string("1") + unit);
        EXPECT_EQ(f.obj("sayacSlider").value, 1.0f);
    }
}

TEST(TarsaADS, FreeEggsArePaidToTheCurrentStageAndSavedAtOnce) {
    struct Case {
        ads::Stage stage;
        core::Key key;
        int moon;
        bool paid;
    } cases[] = {
        {ads::Stage::Farm, core::keys::egg, 0, true},
        {ads::Stage::Moon, core::keys::pegg, 1, true},
        {ads::Stage::Farm, core::keys::egg, 1,
         false},  // "moon" already set: no moon controller here
    };
    for (const auto& c : cases) {
        Fixture f(Options{c.stage, c.key});
        f.store.setFloat(c.key.str(), 5000);
        double ready = initialised(f);
        f.until(ready + 61);
        // Set after the scene has started, so the payment must go by the value stored now and not
        // by one read at scene load. In the last row this turns a farm that could be paid into one
        // that is not.
        f.store.setInt("moon", c.moon);
        ASSERT_TRUE(f.scene().click("freeEgg"));
        // The line is logged even in the row that pays nothing, so it marks the ad's end and not a
        // credit.
        double paid = f.untilLogged("FreeMoneyKapandı", 3);
        ASSERT_GE(paid, 0);
        EXPECT_FALSE(f.obj("freeEgg").activeSelf);
        float stored = f.store.getFloat(c.key.str());
        if (!c.paid) {
            EXPECT_EQ(stored, 5000.0f);
            EXPECT_FALSE(f.obj("freeThanks").activeSelf);
            continue;
        }
        ASSERT_EQ(f.device.draws.size(), 1u);
        float amount = static_cast<float>(f.device.draws[0].result);
        // The 5000 eggs held fall in the row that draws from 100 up to, but not including, 10000.
        EXPECT_GE(amount, 100.0f);
        EXPECT_LT(amount, 10000.0f);
        EXPECT_EQ(stored, 5000.0f + amount) << "saved in the frame of the payment";
        // The running stage's own amount must agree with the stored one, not just the saved value.
        EXPECT_EQ(f.stage().egg, stored);
        EXPECT_EQ(f.obj("freeThanksText").text,
                  "Thanks! you earned: " + core::formatAmount(amount) + " Eggs!");
        EXPECT_TRUE(f.obj("freeThanks").activeSelf);
        f.until(paid + 3 + kFrame);
        EXPECT_FALSE(f.obj("freeThanks").activeSelf);
        f.until(paid + 90 - kFrame);
        EXPECT_FALSE(f.obj("freeEgg").activeSelf);
        f.until(paid + 90 + kFrame);
        EXPECT_TRUE(f.obj("freeEgg").activeSelf);
    }
}

// Language 2 gets the same texts and font size as 1; of the values tried, only 0 gives the English
// ones.
TEST(TarsaADS, OfferLabelsFollowTheLanguage) {
    struct Case {
        int dil;
        const char* free;
        int fontSize;
        const char* duration;
    } cases[] = {{0, "free", 20, "30 sec"}, {1, "bedava", 14, "30 sn"}, {2, "bedava", 14, "30 sn"}};
    for (const auto& c : cases) {
        Fixture f;
        f.store.setInt("dil", c.dil);
        f.enter();
        EXPECT_EQ(f.obj("freeEggTexts").text, c.free);
        EXPECT_EQ(f.obj("freeEggTexts").fontSize, c.fontSize);
        EXPECT_EQ(f.obj("freeEggTextsTwo").text, c.duration);
    }
}

// Three different causes must end in the same state, with adsFail set and no offer shown.
TEST(TarsaADS, WithoutACompletedInitialisationNoOfferAndNoInterstitial) {
    struct Case {
        const char* name;
        bool withSdk;
        bool supported;
        bool failInit;
    } cases[] = {
        {"initialisation failed", true, true, true},
        {"platform not supported", true, false, false},
        {"no ad network", false, true, false},
    };
    for (const auto& c : cases) {
        Options o;
        o.withSdk = c.withSdk;
        Fixture f(o);
        // There is no network object in the last row, hence the check. The next line needs none,
        // because the only row that scripts a failed initialisation has a network.
        if (f.sdk) f.sdk->setSupported(c.supported);
        if (c.failInit) f.sdk->script(AdScript::InitFail);
        f.enter();
        // Passes both the 30 s and the 60 s marks at which the two offers would otherwise appear.
        f.seconds(70);
        EXPECT_TRUE(f.tarsa().adsFail) << c.name;
        EXPECT_FALSE(f.obj("ikixegg").activeSelf) << c.name;
        EXPECT_FALSE(f.obj("freeEgg").activeSelf) << c.name;
        EXPECT_EQ(f.count("Loading Ad: Interstitial_Android"), 0) << c.name;
        // Only the scripted failure logs this line; the other two rows set adsFail without it.
        EXPECT_EQ(f.count("Tarsa Ads Initialization Failed: INTERNAL_ERROR - the test network was "
                          "told to fail this initialisation"),
                  c.failInit ? 1 : 0)
            << c.name;
    }
}

TEST(TarsaADS, LeavingTheSceneWhileAnAdIsOnScreenIsSafe) {
    Fixture f;
    double ready = initialised(f);
    f.until(ready + 0.5);
    f.scene().invoke("TarsaADS.ikixad");
    f.seconds(0.5);
    // The scene must change while the ad is still up. Had it already finished, the reward would
    // have been paid in the old scene and the checks below would test something else.
    ASSERT_TRUE(f.sdk->view().showing);
    f.eng->loadScene(1);  // the old controller is gone when the ad completes
    f.seconds(3);
    EXPECT_EQ(f.count("2xFinished"), 0);
    EXPECT_EQ(f.store.getInt("odul"), 0);
}

}  // namespace
