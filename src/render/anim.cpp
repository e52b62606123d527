#include "render/anim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    double a = arc(t, 0.8);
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

struct StateMotion {
    const char* state;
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
};

}  // namespace

Pose poseFor(const std::string& state, double elapsed) {
    for (const auto& m : kMotions)
        if (state == m.state) return m.pose(elapsed);
    return {};
}

float fallingSpin(float worldX, float worldY) {
    return std::fmod(worldX * 53.0f + worldY * 14.0f, 360.0f);
}

}  // namespace render
