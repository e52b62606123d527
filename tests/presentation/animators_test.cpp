#include "presentation/animators.h"

#include <gtest/gtest.h>

#include "scene_harness.h"

namespace {

using scenetest::Harness;
using scenetest::object;

struct Play {
    std::string state;
    double at;  // seconds after the scene started
    bool operator==(const Play&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Play& p) {
    return os << p.state << "@" << p.at;
}

constexpr double kFrame = 0.25;  // exact in binary, so the times below come out exact

// Runs a scene with one animated object for `seconds` and lists the states it was jumped to.
std::vector<Play> playsOf(const nlohmann::json& component, double seconds,
                          std::function<void(Harness&, double)> during = {}) {
    Harness h(nlohmann::json::array(
        {object("actor", "sprite", {{"layer", "world"}, {"components", {component}}})}));
    if (!h.start(kFrame)) return {{"scene did not start", 0}};
    double started = h.eng->time();
    std::vector<Play> plays;
    int seen = 0;
    auto record = [&] {
        const auto& a = h.at("actor");
        if (a.animPlays == seen) return;
        seen = a.animPlays;
        plays.push_back({a.animState, a.animStartedAt - started});
    };
    record();
    while (h.eng->time() - started < seconds) {
        if (during) during(h, h.eng->time() - started);
        h.frames(1, kFrame);
        record();
    }
    return plays;
}

TEST(Animators, PlayTheirStatesOnTheirRhythm) {
    struct Case {
        nlohmann::json component;
        double seconds;
        std::vector<Play> plays;
    };
    const Case cases[] = {
        {{{"type", "TavukAnimator"}, {"Animasyon", true}},
         19,
         {{"tavukanim", 6}, {"tavukidle", 9}, {"tavukanim", 15}, {"tavukidle", 18}}},
        {{{"type", "SuitAnim"}, {"Animasyon", true}},
         16,
         {{"suitChickenEvent", 6}, {"suitChickenIdle", 9}, {"suitChickenEvent", 15}}},
        {{{"type", "MoonChickenAnimation"}, {"Animasyon", true}},
         140,
         {{"moonChickenIdleiki", 0}, {"moonChickenIdleiki", 68}, {"moonChickenIdleiki", 136}}},
        {{{"type", "SpaceShip"}}, 16, {{"spiki", 5}, {"spiki", 10}, {"spiki", 15}}},
        // Switched off in the scene, or not switched on: the default state stays.
        {{{"type", "TavukAnimator"}, {"Animasyon", false}}, 30, {}},
        {{{"type", "SuitAnim"}}, 30, {}},
        {{{"type", "MoonChickenAnimation"}, {"Animasyon", "yes"}}, 70, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playsOf(c.component, c.seconds), c.plays) << c.component.dump();
}

// Switching a chicken off mid-way lets it finish the event it is in and return to idle.
TEST(Animators, SwitchedOffChickenStopsAfterItsNextIdle) {
    auto plays =
        playsOf({{"type", "TavukAnimator"}, {"Animasyon", true}}, 40, [](Harness& h, double t) {
            if (t >= 7) h.eng->scene()->component<presentation::TavukAnimator>()->Animasyon = false;
        });
    EXPECT_EQ(plays, (std::vector<Play>{{"tavukanim", 6}, {"tavukidle", 9}}));
}

}  // namespace
