#pragma once
// Drivers that jump a character's animation player to named states on a fixed rhythm. The
// front end turns each state name into a motion; the code only names the states.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/component.h"

namespace presentation {

// The "Animasyon" scene setting of a driver: run the rhythm. Missing or not a bool: off.
bool animationSetting(const nlohmann::json& config);

// An event state 6 s after the start and every 9 s after, the idle state 3 s after each event.
class EventIdleAnimator : public engine::Component {
public:
    void start() override;

    engine::Object* animator = nullptr;
    bool Animasyon = false;

protected:
    EventIdleAnimator(const nlohmann::json& config, std::string event, std::string idle);

private:
    engine::Routine tavukanim();
    std::string event_;
    std::string idle_;
};

// A chicken: pecks ("tavukanim"), then stands ("tavukidle").
class TavukAnimator : public EventIdleAnimator {
public:
    explicit TavukAnimator(const nlohmann::json& config)
        : EventIdleAnimator(config, "tavukanim", "tavukidle") {}
};

// The chicken in a suit: shows off, then stands.
class SuitAnim : public EventIdleAnimator {
public:
    explicit SuitAnim(const nlohmann::json& config)
        : EventIdleAnimator(config, "suitChickenEvent", "suitChickenIdle") {}
};

// The moon chicken: its idle state restarted at once and every 68 s.
class MoonChickenAnimation : public engine::Component {
public:
    explicit MoonChickenAnimation(const nlohmann::json& config);
    void start() override;

    engine::Object* animator = nullptr;
    bool Animasyon = false;

private:
    engine::Routine tavukanim();
};

// The space ship: its engines flare ("spiki") every 5 s, the first time 5 s after the start.
class SpaceShip : public engine::Component {
public:
    void start() override;

    engine::Object* anim = nullptr;

private:
    engine::Routine animm();
};

}  // namespace presentation
