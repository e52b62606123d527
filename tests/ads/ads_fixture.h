/*
 * Fixture writes a small scene to a temporary directory and builds an engine on it, with TestStage
 * made here and other component types left to the game's factory. A test sets up the store or
 * options, calls enter, then moves time on with frames, until or seconds. One hand-driven clock
 * feeds the ad SDK, whose callbacks are posted to the engine. Log lines, random draws and payouts
 * are recorded with their values or times, so tests can check what happened and when.
 */
#pragma once
// A playable scene in miniature: the ad controller, a stand-in stage controller that owns the
// reward members, the simulated ad network on the engine's clock, an in-memory store.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/reward_target.h"
#include "ads/stage_rewards.h"
#include "ads/tarsa_ads.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "game/registry.h"
#include "platform/ad_sdk.h"
#include "platform/device.h"

namespace adstest {

// Seeded like FakeDevice, and remembers the ranges the game drew from.
class RecordingDevice : public platform::FakeDevice {
public:
    // For whole draws high is exclusive, as in randomRange(int, int); a draw of 0 to 3 can give 0,
    // 1 or 2.
    struct Draw {
        bool whole;
        double low, high, result;
    };
    std::vector<Draw> draws;
    int randomRange(int min, int maxExclusive) override {
        // The base class makes the draw, so recording does not change the seeded sequence.
        int r = FakeDevice::randomRange(min, maxExclusive);
        draws.push_back({true, double(min), double(maxExclusive), double(r)});
        return r;
    }
    float randomRange(float min, float max) override {
        float r = FakeDevice::randomRange(min, max);
        draws.push_back({false, min, max, r});
        return r;
    }
};

// Stands in for the farm or moon controller: keeps the 2x state per frame as they do, pays one
// egg per second from a chicken routine (two while the 2x period runs) and records the payouts.
class TestStage : public engine::Component, public ads::RewardTarget {
public:
    TestStage(core::Services& s, ads::Stage stage, core::Key eggKey)
        : services(s), stage_(stage), eggKey_(eggKey), rewards(s, egg, eggKey, dil) {}
    void bind(engine::Binder& b) override { rewards.bind(b, *this); }
    // Eggs come from the store, so a test that wants a starting amount must put it there before
    // enter. The stored odul is cleared along with the field, because update copies it back: a
    // leftover 1 would start the 2x period at once.
    void start() override {
        egg = services.prefs().getFloat(eggKey_);
        reklamdeger = 0;
        services.prefs().setInt(core::keys::odul, 0);
        startRoutine(chickens(), "chickens");
    }
    void update() override {
        dil = services.prefs().getInt(core::keys::dil);
        reklamdeger = services.prefs().getInt(core::keys::odul);
        // Called on each update while the stored flag is 1, not just when it changes.
        if (reklamdeger == 1) rewards.startSayacikix();
    }
    ads::Stage rewardStage() const override { return stage_; }
    void FreeMoneyOdulEarn() override { rewards.FreeMoneyOdulEarn(); }

    core::Services& services;
    float egg = 0;
    int32_t dil = 0;
    int32_t reklamdeger = 0;
    std::vector<std::pair<double, int>> payouts;  // game time, eggs paid

private:
    // Waits first, so the first payout comes a second after the start. The amount is chosen after
    // the wait: a 2x flag picked up 0.4 s into the second makes that whole payout 2. Only payouts
    // is written; egg stays as it is.
    engine::Routine chickens() {
        for (;;) {
            co_await engine::wait(1.0);
            int paid = reklamdeger == 1 ? 2 : 1;
            payouts.emplace_back(time(), paid);
        }
    }
    ads::Stage stage_;
    core::Key eggKey_;

public:
    // Members are built in the order they are declared, so egg and dil already hold their zeros
    // when the constructor hands them to rewards.
    ads::StageRewards rewards;
};

// The root panel carries both components, and the two ad buttons name TarsaADS methods as their
// handlers. Both buttons and the panels below the root start inactive, so a test that finds one
// active knows that something switched it on during the run.
inline nlohmann::json sceneDoc() {
    return nlohmann::json::parse(R"({"name": "stage", "objects": [
      {"name": "root", "kind": "panel", "components": [{"type": "TestStage"}, {"type": "TarsaADS"}]},
      {"name": "ikixegg", "kind": "button", "parent": "root", "active": false, "handler": "TarsaADS.ikixad"},
      {"name": "freeEgg", "kind": "button", "parent": "root", "active": false, "handler": "TarsaADS.paraad"},
      {"name": "freeEggTexts", "kind": "label", "parent": "freeEgg", "font_size": 20},
      {"name": "freeEggTextsTwo", "kind": "label", "parent": "ikixegg", "font_size": 20},
      {"name": "ikixeggIcon", "kind": "sprite", "parent": "ikixegg", "art": "icon_ad.svg"},
      {"name": "adLoading", "kind": "panel", "parent": "root", "active": false},
      {"name": "adLoadingIcon", "kind": "sprite", "parent": "adLoading"},
      {"name": "not", "kind": "panel", "parent": "root", "active": false},
      {"name": "thanks", "kind": "panel", "parent": "root", "active": false},
      {"name": "sayacPanel", "kind": "panel", "parent": "root", "active": false},
      {"name": "sayacSlider", "kind": "slider", "parent": "sayacPanel", "min": 0, "max": 30},
      {"name": "sayacText", "kind": "label", "parent": "sayacPanel"},
      {"name": "ikixtext", "kind": "label", "parent": "root", "active": false},
      {"name": "freeThanks", "kind": "panel", "parent": "root", "active": false},
      {"name": "freeThanksText", "kind": "label", "parent": "freeThanks"}
    ]})");
}

struct Options {
    ads::Stage stage = ads::Stage::Farm;
    core::Key eggKey = core::keys::egg;
    bool withSdk = true;
    int cooldown = 100;  // out of the way unless a test is about interstitials
};

// The store, device and settings are declared before services, which is built from them.
struct Fixture {
    static constexpr double kDt = 0.05;
    platform::MemoryPrefStore store;
    RecordingDevice device;
    platform::Settings settings;
    core::Services services{store, device, settings, false, nullptr, nullptr, nullptr, {}};
    double clock = 0;
    std::unique_ptr<platform::AdSdk> sdk;
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::pair<double, std::string>> log;  // game time, line
    std::filesystem::path dir;

    explicit Fixture(Options o = {}) {
        settings.insAdsCooldown = o.cooldown;
        // Lines logged before the engine exists get time 0.
        device.setLogSink(
            [this](const std::string& l) { log.emplace_back(eng ? eng->time() : 0.0, l); });
        if (o.withSdk) {
            // The SDK is built before the engine; that works because the lambda looks at eng only
            // when it is called, so nothing may be posted until the constructor is done.
            sdk = std::make_unique<platform::AdSdk>(
                [this] { return clock; }, [this](std::function<void()> f) { eng->post(f); },
                platform::AdSdk::Timing{0.1, 0.25, 1.0, 1.0});
            services.ads = sdk.get();
        }
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for fixtures within one program.
        dir = std::filesystem::temp_directory_path() /
              ("eggfarm-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine gets its path.
        std::ofstream(dir / "stage.json") << sceneDoc().dump();
        auto game =
            game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS));
        eng = std::make_unique<engine::Engine>(
            std::map<int, std::string>{{1, (dir / "stage.json").string()}},
            [this, game, o](const std::string& type,
                            const nlohmann::json& cfg) -> std::unique_ptr<engine::Component> {
                // Checked ahead of the game's factory, which gets the other types. game and o are
                // captured by copy because the engine keeps using this function after the
                // constructor's locals are gone.
                if (type == "TestStage")
                    return std::make_unique<TestStage>(services, o.stage, o.eggKey);
                return game(type, cfg);
            },
            [this](const std::string& l) { device.log(l); });
    }
    ~Fixture() {
        // The engine goes first, while log is still alive: log is declared after eng, so the
        // default order would destroy it earlier, and a line logged during the engine's teardown
        // would be added to a dead vector.
        eng.reset();
        std::filesystem::remove_all(dir);
    }
    void enter() {
        // The accessors below dereference the scene, so a failed start must stop the test here.
        if (!eng->enterScene(1)) throw std::runtime_error("the test scene does not start");
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first and the SDK is polled next, so callbacks due by the new time
            // are posted ahead of this engine frame.
            clock += kDt;
            if (sdk) sdk->poll();
            eng->frame(kDt);
        }
    }
    // Runs frames until the game time reaches t.
    void until(double t) {
        while (eng->time() + 1e-9 < t) frames(1);
    }
    // At 0.05 a frame, one second of engine time takes 20 frames; the slack of 1e-9 in until keeps
    // a rounding error in the sum from adding a 21st.
    void seconds(double s) { until(eng->time() + s); }
    // Runs frames until a line is logged; returns the game time of its frame, or -1.
    double untilLogged(const std::string& line, double limit = 200) {
        double end = eng->time() + limit;
        // Starts at the first entry, so a line logged before the call is found too and returns its
        // old time. It is kept across frames, so no entry is compared twice.
        size_t seen = 0;
        while (eng->time() < end) {
            for (; seen < log.size(); ++seen)
                if (log[seen].second == line) return log[seen].first;
            frames(1);
        }
        return -1;
    }
    engine::Scene& scene() { return *eng->scene(); }
    engine::Object& obj(const std::string& name) { return *scene().find(name); }
    ads::TarsaADS& tarsa() { return *scene().component<ads::TarsaADS>(); }
    TestStage& stage() { return *scene().component<TestStage>(); }
    int count(const std::string& line) const {
        int n = 0;
        // The whole line must match; a line that merely contains the text is not counted.
        for (const auto& [t, l] : log) n += l == line;
        return n;
    }
    std::vector<double> timesOf(const std::string& line) const {
        std::vector<double> out;
        for (const auto& [t, l] : log)
            if (l == line) out.push_back(t);
        return out;
    }
};

}  // namespace adstest
