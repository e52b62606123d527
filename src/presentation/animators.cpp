/*
 * Loops that alternate timed waits with play calls, each launched by its component's start() once
 * the player pointer is set. The loops with a setting test it only between rounds, so clearing it
 * midway still lets the current round finish.
 */
#include "presentation/animators.h"

#include <nlohmann/json.hpp>

namespace presentation {

namespace {
constexpr double kEventDelay = 6.0;   // before each event state
constexpr double kIdleDelay = 3.0;    // from an event back to idle
constexpr double kMoonReplay = 68.0;  // between restarts of the moon chicken's idle
constexpr double kShipFlare = 5.0;    // between the ship's flares
}  // namespace

bool animationSetting(const nlohmann::json& config) {
    auto it = config.find("Animasyon");
    // The type test comes first because get<bool>() throws on any other type, such as the number
    // 1.
    return it != config.end() && it->is_boolean() && it->get<bool>();
}

EventIdleAnimator::EventIdleAnimator(const nlohmann::json& config, std::string event,
                                     std::string idle)
    : Animasyon(animationSetting(config)), event_(std::move(event)), idle_(std::move(idle)) {}

void EventIdleAnimator::start() {
    // The routine calls through this pointer, which is null until here.
    animator = object;
    startRoutine(tavukanim(), "tavukanim");
}

engine::Routine EventIdleAnimator::tavukanim() {
    while (Animasyon) {
        co_await engine::wait(kEventDelay);
        animator->play(event_, time());
        co_await engine::wait(kIdleDelay);
        animator->play(idle_, time());
    }
}

MoonChickenAnimation::MoonChickenAnimation(const nlohmann::json& config)
    : Animasyon(animationSetting(config)) {}

void MoonChickenAnimation::start() {
    animator = object;
    startRoutine(tavukanim(), "tavukanim");
}

engine::Routine MoonChickenAnimation::tavukanim() {
    // Plays before it waits, unlike the event loop, so the state starts at 0, 68 and 136 s.
    while (Animasyon) {
        animator->play("moonChickenIdleiki", time());
        co_await engine::wait(kMoonReplay);
    }
}

void SpaceShip::start() {
    anim = object;
    startRoutine(animm(), "animm");
}

engine::Routine SpaceShip::animm() {
    // No setting is read here, and the loop has no exit of its own.
    for (;;) {
        co_await engine::wait(kShipFlare);
        anim->play("spiki", time());
    }
}

}  // namespace presentation
