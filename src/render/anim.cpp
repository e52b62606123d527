#include "render/anim.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace render {

namespace {

constexpr double kPi = std::numbers::pi;

// 0 at both ends, 1 in the middle of [0, length]; 0 outside.
double arc(double t, double length) {
    if (t <= 0 || t >= length) return 0;
    return std::sin(kPi * t / length);
}

double wave(double t, double period) {
    return std::sin(2 * kPi * t / period);
}

// A chicken pecks the ground: a quick tilt forward and down, then back.
Pose peck(double t) {
    Pose p;
    p.pivotBottom = true;
    // In steps of 2 degrees, the squash along: the software renderer keeps one turned texture a
    // step, not one for every height a step passes through.
    double a = std::round(arc(t, 0.8) * 14) / 14;
    p.angle = static_cast<float>(28 * a);
    p.dy = static_cast<float>(0.03 * a);
    p.scaleY = static_cast<float>(1 - 0.05 * a);
    return p;
}

// Breathing: a small squash and stretch from the feet.
Pose breathe(double t, double period) {
    Pose p;
    p.pivotBottom = true;
    double w = wave(t, period);
    p.scaleY = static_cast<float>(1 + 0.035 * w);
    p.scaleX = static_cast<float>(1 - 0.015 * w);
    return p;
}

// Showing off: two hops, turning round in the first and back in the second.
Pose showOff(double t) {
    Pose p;
    p.pivotBottom = true;
    constexpr double hop = 0.7;
    if (t <= 0 || t >= 2 * hop) return p;
    p.dy = static_cast<float>(-0.22 * arc(std::fmod(t, hop), hop));
    p.scaleX = static_cast<float>(std::cos(kPi * t / hop));
    if (std::abs(p.scaleX) < 0.05f) p.scaleX = p.scaleX < 0 ? -0.05f : 0.05f;
    return p;
}

// Floating in low gravity: a slow rise and fall with a little sway.
Pose drift(double t) {
    Pose p;
    p.dy = static_cast<float>(-0.06 * wave(t, 4.0));
    p.angle = static_cast<float>(4 * wave(t, 6.0));
    return p;
}

// The ship's engine flares: the flame grows quickly, flickers and fades.
Pose flare(double t) {
    Pose p;
    if (t <= 0) return p;
    constexpr double grow = 0.35, fade = 1.4;
    double f = t < grow ? t / grow : std::max(0.0, 1 - (t - grow) / fade);
    f *= 0.9 + 0.1 * wave(t, 0.12);
    p.flame = static_cast<float>(std::clamp(f, 0.0, 1.0));
    p.dx = static_cast<float>(0.006 * wave(t, 0.09) * p.flame);
    return p;
}

// A counter that just went up: a quick swell from its centre and back.
Pose bump(double t) {
    Pose p;
    float s = static_cast<float>(1 + 0.12 * arc(t, 0.25));
    p.scaleX = p.scaleY = s;
    return p;
}

// A highlight ring that keeps calling for attention.
Pose pulse(double t) {
    Pose p;
    float s = static_cast<float>(1 + 0.08 * wave(t, 1.2));
    p.scaleX = p.scaleY = s;
    return p;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The launch cover (3 s): the rocket fires up on its pad, then climbs away faster and faster,
// out of the top of the screen before the cover ends.
Pose liftoff(double t) {
    Pose p;
    if (t <= 0) return p;
    constexpr double ignite = 0.5, climb = 2.5;
    p.flame = static_cast<float>(clamp01(t / ignite) * (0.9 + 0.1 * wave(t, 0.1)));
    double u = clamp01((t - ignite) / climb);
    p.dy = static_cast<float>(-4.3 * u * u);
    p.dx = static_cast<float>(0.01 * wave(t, 0.07) * (1 - u));
    return p;
}

// The ground the rocket leaves: it drops away below once the climb starts.
Pose fallAway(double t) {
    Pose p;
    double u = clamp01((t - 0.5) / 2.0);
    p.dy = static_cast<float>(2.5 * u * u);
    return p;
}

// The sky turning to space as the rocket climbs.
Pose fadeIn(double t) {
    Pose p;
    p.fade = static_cast<float>(clamp01((t - 0.7) / 1.6));
    return p;
}

// A white flash that clears to show what is behind it.
Pose flashOut(double t) {
    Pose p;
    p.fade = static_cast<float>(1 - clamp01((t - 0.1) / 0.8));
    return p;
}

// Something on its way: a steady turn, once a second.
Pose spin(double t) {
    Pose p;
    p.angle = static_cast<float>(360 * std::fmod(std::max(0.0, t), 1.0));
    return p;
}

struct StateMotion {
    std::string_view state;  // its length is compared first: most names differ there
    Pose (*pose)(double);
};

constexpr StateMotion kMotions[] = {
    {"tavukanim", peck},
    {"tavukidle", [](double t) { return breathe(t, 1.8); }},
    {"suitChickenEvent", showOff},
    {"suitChickenIdle", [](double t) { return breathe(t, 2.2); }},
    {"moonChickenIdleiki", drift},
    {"spiki", flare},
    {"bump", bump},
    {"pulse", pulse},
    {"spin", spin},
    {"liftoff", liftoff},
    {"fallAway", fallAway},
    {"fadeIn", fadeIn},
    {"flashOut", flashOut},
};

}  // namespace

Pose poseFor(const std::string& state, double elapsed) {
    if (state.empty()) return {};
    for (const auto& m : kMotions)
        if (state == m.state) return m.pose(elapsed);
    return {};
}

float fallingSpin(float worldX, float worldY) {
    return std::fmod(worldX * 53.0f + worldY * 14.0f, 360.0f);
}

}  // namespace render
