/*
 * Drives the simulated ad SDK through initialising, loading and showing without real time or a
 * real network. Requests go to AdSdk, time moves when a test changes Net's clock, poll turns due
 * work into queued callbacks, and the Recorder notes them once the queue is run. State and
 * callbacks are therefore checked separately: the SDK may already have changed while its listener
 * has heard nothing yet. An ad must be initialised, loaded and then shown, in that order, and
 * scripts force the outcome of a later request.
 */
#include "platform/ad_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::AdScript;
using platform::AdSdk;

// Records every outcome as one line, e.g. "load-failed Rewarded_Android NO_FILL".
struct Recorder : platform::AdInitListener, platform::AdLoadListener, platform::AdShowListener {
    std::vector<std::string> events;
    // Holds the text of the latest failure. Clearing events does not clear it.
    std::string lastMessage;
    void onInitializationComplete() override { events.push_back("init-complete"); }
    void onInitializationFailed(platform::AdInitError e, const std::string& m) override {
        events.push_back(std::string("init-failed ") + platform::errorName(e));
        lastMessage = m;
    }
    void onAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void onAdFailedToLoad(const std::string& p, platform::AdLoadError e,
                          const std::string& m) override {
        events.push_back("load-failed " + p + " " + platform::errorName(e));
        lastMessage = m;
    }
    void onShowFailure(const std::string& p, platform::AdShowError e,
                       const std::string& m) override {
        events.push_back("show-failed " + p + " " + platform::errorName(e));
        lastMessage = m;
    }
    void onShowStart(const std::string& p) override { events.push_back("started " + p); }
    void onShowClick(const std::string& p) override { events.push_back("clicked " + p); }
    void onShowComplete(const std::string& p, platform::AdShowCompletion c) override {
        events.push_back("completed " + p + " " + platform::completionName(c));
    }
};

// In order: seconds to initialise, seconds to load, length of an ad in seconds, and the share of
// loads that are filled. At 1.0 no load fails by chance.
constexpr AdSdk::Timing kTiming{0.5, 1.5, 30.0, 1.0};

// The network on a manual clock; outcomes wait in a queue until the "main thread" runs them.
struct Net {
    // The clock, the network switch and the queue are declared before the SDK because its
    // callbacks use them through this. For the same reason a Net must stay where it was built and
    // not be copied or moved.
    double now = 0;
    bool online = true;
    std::vector<std::function<void()>> queue;
    AdSdk sdk;
    Recorder rec;

    explicit Net(AdSdk::Timing t = kTiming)
        : sdk([this] { return now; }, [this](std::function<void()> f) { queue.push_back(f); }, t,
              7) {
        sdk.setReachable([this] { return online; });
    }
    // Advances the clock, polls and runs what the network handed over.
    void run(double seconds) {
        // The clock moves first, so work that falls due exactly at the new time is handed over by
        // this poll.
        now += seconds;
        sdk.poll();
        // The queue is emptied before anything runs. A callback that queues more work then adds to
        // a fresh vector instead of the one being walked, and that work waits for the next run.
        auto due = std::move(queue);
        queue.clear();
        for (auto& f : due) f();
    }
    // Clears the events so a test sees just its own. It waits kTiming.initSeconds whatever timing
    // the Net was given, so a test with its own timing must not make initialising slower than
    // that.
    void initialise() {
        sdk.initialize("1234567", true, &rec);
        run(kTiming.initSeconds);
        rec.events.clear();
    }
    // Leaves one rewarded ad ready to show and an empty event list. Needs initialise() first.
    void loadRewarded() {
        sdk.load(AdSdk::kRewarded, &rec);
        run(kTiming.loadSeconds);
        rec.events.clear();
    }
};

TEST(AdSdk, InitialisationCompletesAfterItsDelayAndOnlyOnTheMainThread) {
    Net n;
    EXPECT_TRUE(n.sdk.isSupported());
    n.sdk.initialize("1234567", true, &n.rec);
    n.sdk.initialize("1234567", true, &n.rec);  // a second call joins the first
    n.run(0.4);
    EXPECT_FALSE(n.sdk.isInitialized());
    // Moves the clock to 0.6 s, past the 0.5 s delay, and polls by hand without running the queue.
    // That separates the moment the SDK is ready from the moment the listener is told.
    n.now += 0.2;
    n.sdk.poll();
    EXPECT_TRUE(n.sdk.isInitialized());
    EXPECT_TRUE(n.rec.events.empty()) << "outcomes wait for the main thread";
    n.run(0);
    // Two calls were made with the same listener, yet one event arrives.
    EXPECT_EQ(n.rec.events, std::vector<std::string>{"init-complete"});
}

TEST(AdSdk, InitialisationFailuresNameTheirCause) {
    struct Case {
        const char* gameId;
        bool testMode;
        bool scriptFail;
        bool supported;
        const char* event;
        const char* says;
    } cases[] = {
        {"123456", true, false, true, "init-failed INVALID_ARGUMENT", "'123456' is not a 7-digit"},
        {"12345678", true, false, true, "init-failed INVALID_ARGUMENT", "not a 7-digit decimal"},
        {"12a4567", true, false, true, "init-failed INVALID_ARGUMENT", "not a 7-digit decimal"},
        {"", true, false, true, "init-failed INVALID_ARGUMENT", "game ID ''"},
        {"1234567", false, false, true, "init-failed INVALID_ARGUMENT", "test ads only"},
        {"1234567", true, true, true, "init-failed INTERNAL_ERROR", "told to fail"},
        {"1234567", true, false, false, "init-failed INTERNAL_ERROR", "not supported"},
    };
    for (const auto& c : cases) {
        Net n;
        n.sdk.setSupported(c.supported);
        if (c.scriptFail) n.sdk.script(AdScript::InitFail);
        n.sdk.initialize(c.gameId, c.testMode, &n.rec);
        // One second is well past the 0.5 s delay, so a success would have shown up by now too.
        n.run(1);
        EXPECT_EQ(n.rec.events, std::vector<std::string>{c.event}) << c.gameId;
        EXPECT_NE(n.rec.lastMessage.find(c.says), std::string::npos) << n.rec.lastMessage;
        EXPECT_FALSE(n.sdk.isInitialized());
        // Support is still switched off for this case, so trying again could not succeed.
        if (!c.supported) continue;
        n.rec.events.clear();  // a failed initialisation can be tried again
        // The retry also shows that a scripted failure is used up by the request it hit.
        n.sdk.initialize("7654321", true, &n.rec);
        n.run(1);
        EXPECT_EQ(n.rec.events, std::vector<std::string>{"init-complete"}) << c.gameId;
    }
}

TEST(AdSdk, LoadOutcomes) {
    struct Case {
        const char* name;
        bool initialise;
        const char* placement;
        bool online;
        bool scriptFail;
        double fillRate;
        // Zero marks requests turned down at once, before any loading time passes: no
        // initialisation, or an unknown placement.
        double after;  // seconds until the outcome arrives
        const char* event;
    } cases[] = {
        {"filled", true, "Rewarded_Android", true, false, 1, 1.5, "loaded Rewarded_Android"},
        {"before init", false, "Interstitial_Android", true, false, 1, 0,
         "load-failed Interstitial_Android NOT_INITIALIZED"},
        {"unknown placement", true, "Banner", true, false, 1, 0,
         "load-failed Banner INVALID_ARGUMENT"},
        {"offline", true, "Rewarded_Android", false, false, 1, 1.5,
         "load-failed Rewarded_Android NO_CONNECTION"},
        {"scripted", true, "Interstitial_Android", true, true, 1, 1.5,
         "load-failed Interstitial_Android NO_FILL"},
        {"no fill", true, "Rewarded_Android", true, false, 0, 1.5,
         "load-failed Rewarded_Android NO_FILL"},
    };
    for (const auto& c : cases) {
        Net n({0.5, 1.5, 30, c.fillRate});
        if (c.initialise) n.initialise();
        n.online = c.online;
        if (c.scriptFail) n.sdk.script(AdScript::LoadFail);
        n.sdk.load(c.placement, &n.rec);
        if (c.after > 0) {
            // Stops just short of the outcome: for 1.5 s it looks at 1.4 s, finds nothing, and the
            // next 0.1 s brings the event.
            n.run(c.after - 0.1);
            EXPECT_TRUE(n.rec.events.empty()) << c.name;
        }
        n.run(0.1);
        EXPECT_EQ(n.rec.events, std::vector<std::string>{c.event}) << c.name;
        // Tests whether the text starts with "loaded". A "load-failed" event differs at the fifth
        // character and does not count.
        bool filled = std::string(c.event).rfind("loaded", 0) == 0;
        EXPECT_EQ(n.sdk.loaded().count(c.placement), filled ? 1u : 0u) << c.name;
    }
}

TEST(AdSdk, TheFillRateLetsAShareOfLoadsFail) {
    Net n({0.5, 1.5, 30, 0.5});
    n.initialise();
    // All 200 loads are for one placement and run at the same time. Each must still get an outcome
    // of its own.
    for (int i = 0; i < 200; ++i) n.sdk.load(AdSdk::kInterstitial, &n.rec);
    n.run(1.5);
    auto filled =
        std::count(n.rec.events.begin(), n.rec.events.end(), "loaded Interstitial_Android");
    EXPECT_EQ(n.rec.events.size(), 200u);
    // At a rate of 0.5 about 100 are expected. For independent draws the standard deviation is
    // about 7, so 60 and 140 leave more than five of them on either side.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST(AdSdk, AShownAdEndsAsScriptedOrWatchedToTheEnd) {
    struct Case {
        std::optional<AdScript> script;
        // Zero means the ad never starts. A skipped ad ends at half its length, 15 of 30 seconds.
        double endsAfter;
        std::vector<std::string> events;
    } cases[] = {
        {std::nullopt, 30, {"started Rewarded_Android", "completed Rewarded_Android completed"}},
        {AdScript::Completed,
         30,
         {"started Rewarded_Android", "completed Rewarded_Android completed"}},
        {AdScript::Skipped, 15, {"started Rewarded_Android", "completed Rewarded_Android skipped"}},
        {AdScript::Undetermined,
         30,
         {"started Rewarded_Android", "completed Rewarded_Android undetermined"}},
        {AdScript::ShowFail, 0, {"show-failed Rewarded_Android VIDEO_PLAYER_ERROR"}},
    };
    for (const auto& c : cases) {
        Net n;
        n.initialise();
        n.loadRewarded();
        if (c.script) n.sdk.script(*c.script);
        n.sdk.show(AdSdk::kRewarded, &n.rec);
        // Delivers the start, or the failure, without moving the clock.
        n.run(0);
        if (c.endsAfter > 0) {
            EXPECT_TRUE(n.sdk.view().showing);
            EXPECT_EQ(n.sdk.view().secondsLeft(), 30);
            // Just before the end the start must still be the sole event. For the skipped ad that
            // is at 14.95 s.
            n.run(c.endsAfter - 0.05);
            EXPECT_EQ(n.rec.events.size(), 1u) << "still showing";
            n.run(0.05);
        }
        EXPECT_EQ(n.rec.events, c.events);
        EXPECT_FALSE(n.sdk.view().showing);
        // Holds for the failed show as well: the attempt uses up the loaded ad.
        EXPECT_TRUE(n.sdk.loaded().empty()) << "a shown ad is used up";
    }
}

TEST(AdSdk, ShowNeedsALoadedAdAndAFreeScreen) {
    Net n;
    n.initialise();
    n.sdk.show(AdSdk::kRewarded, &n.rec);
    n.run(0);
    EXPECT_EQ(n.rec.events, std::vector<std::string>{"show-failed Rewarded_Android NOT_READY"});

    n.sdk.load(AdSdk::kRewarded, &n.rec);
    n.sdk.load(AdSdk::kInterstitial, &n.rec);
    n.run(1.5);
    n.rec.events.clear();
    n.sdk.show(AdSdk::kRewarded, &n.rec);
    // Called before the queue has run, so the screen counts as taken from the first show() call
    // on, not from the moment its listener hears of the start.
    n.sdk.show(AdSdk::kInterstitial, &n.rec);
    n.run(0);
    EXPECT_EQ(n.rec.events,
              (std::vector<std::string>{"started Rewarded_Android",
                                        "show-failed Interstitial_Android ALREADY_SHOWING"}));
    // The refused interstitial is not listed, although it was loaded.
    EXPECT_EQ(n.sdk.shown(), std::vector<std::string>{"Rewarded_Android"});
}

TEST(AdSdk, ThePlayerClosesOrClicksTheTestAd) {
    Net n;
    n.initialise();
    EXPECT_FALSE(n.sdk.tap(270, 480)) << "no ad: the tap is the game's";
    n.loadRewarded();
    n.sdk.show(AdSdk::kRewarded, &n.rec);
    n.run(10.2);
    // After 10.2 of 30 seconds 19.8 are left, shown as 20: the countdown does not cut off the
    // fraction.
    EXPECT_EQ(n.sdk.view().secondsLeft(), 20);
    // The same point that belonged to the game before now counts as a click on the ad. A true
    // result means the game must not handle the tap.
    EXPECT_TRUE(n.sdk.tap(270, 480));
    const auto& close = platform::test_ad_layout::closeButton;
    // Aims at the middle of the button using the layout's own numbers, so moving the button does
    // not break the test. Closing after 10 seconds counts as skipped.
    EXPECT_TRUE(n.sdk.tap(close.x + close.w / 2, close.y + close.h / 2));
    n.run(0);
    EXPECT_EQ(n.rec.events,
              (std::vector<std::string>{"started Rewarded_Android", "clicked Rewarded_Android",
                                        "completed Rewarded_Android skipped"}));
    EXPECT_FALSE(n.sdk.close()) << "nothing left to close";
}

TEST(AdSdk, AForgottenListenerHearsNothingMore) {
    Net n;
    n.initialise();
    n.sdk.load(AdSdk::kRewarded, &n.rec);  // still loading when forgotten
    n.sdk.load(AdSdk::kInterstitial, &n.rec);
    // By now both loads have finished and their callbacks sit in the queue. Forgetting a listener
    // must therefore also silence outcomes that were already handed over.
    n.now += 1.5;
    n.sdk.poll();  // handed over, not yet run
    n.sdk.forget(&n.rec);
    n.run(5);
    EXPECT_TRUE(n.rec.events.empty());

    Net m;  // an initialisation outlives the first listener and reaches the second
    Recorder second;
    m.sdk.initialize("1234567", true, &m.rec);
    // The Recorder is passed as its show listener part although it was registered for the
    // initialisation. It must be silenced in that role too.
    m.sdk.forget(static_cast<platform::AdShowListener*>(&m.rec));
    m.sdk.initialize("1234567", true, &second);
    m.run(1);
    EXPECT_TRUE(m.rec.events.empty());
    EXPECT_EQ(second.events, std::vector<std::string>{"init-complete"});
}

// The order in which scripts are given matters only within a kind. Skipped was given first, yet
// the load passes over it and takes LoadFail, the second load finds no load script left and is
// filled, and Skipped waits for the show.
TEST(AdSdk, ScriptsGoToTheNextRequestOfTheirKind) {
    Net n;
    n.sdk.script(AdScript::Skipped);
    n.sdk.script(AdScript::LoadFail);
    n.initialise();  // not taken by the initialisation
    n.sdk.load(AdSdk::kRewarded, &n.rec);
    n.sdk.load(AdSdk::kRewarded, &n.rec);
    n.run(1.5);
    EXPECT_EQ(n.rec.events, (std::vector<std::string>{"load-failed Rewarded_Android NO_FILL",
                                                      "loaded Rewarded_Android"}));
    n.rec.events.clear();
    n.sdk.show(AdSdk::kRewarded, &n.rec);
    n.run(15);
    EXPECT_EQ(n.rec.events.back(), "completed Rewarded_Android skipped");
}

TEST(AdSdk, ScriptWordsOfTheHeadlessDriver) {
    EXPECT_EQ(platform::parseAdScript("load-fail"), AdScript::LoadFail);
    EXPECT_EQ(platform::parseAdScript("init-fail"), AdScript::InitFail);
    EXPECT_EQ(platform::parseAdScript("undetermined"), AdScript::Undetermined);
    // The words are matched by case, so the enumerator's own spelling is not accepted.
    EXPECT_EQ(platform::parseAdScript("Completed"), std::nullopt);
}

}  // namespace
