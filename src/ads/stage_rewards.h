#pragma once
// The reward members every stage controller carries: the free-eggs draw and payment with its
// thank-you panel, and the 2x countdown. The controller owns one, bound to its egg count.
#include <cstdint>
#include <string>

#include "core/keys.h"
#include "core/services.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace ads {

// The free-eggs range for the eggs held: whole numbers in [low, high), or reals in [low, high].
struct FreeEggRange {
    float below;  // the row applies to eggs under this bound (the last row to all the rest)
    bool whole;
    double low, high;
};
const FreeEggRange& freeEggRange(float eggs);

class StageRewards {
public:
    // egg and dil are the controller's own fields; eggKey is where egg is saved ("egg", "pegg").
    StageRewards(core::Services& services, float& egg, core::Key eggKey, const int32_t& dil)
        : services_(services), egg_(egg), eggKey_(eggKey), dil_(dil) {}

    // Finds sayacPanel, sayacSlider, sayacText, ikixtext, freeThanks and freeThanksText;
    // routines run on the owner's scene under the owner's name.
    void bind(engine::Binder& b, engine::Component& owner);

    void FreeMoneyOdulEarn();
    void RandomNumberGenerator(float earnEgg);
    // Called every frame while the 2x period runs; x lets only the first one count down.
    void startSayacikix();
    void startThanksPanel();

    int32_t sayac = 0;
    int32_t x = 0;
    engine::Object* sayacPanel = nullptr;
    engine::Object* sayacSlider = nullptr;
    engine::Object* sayacText = nullptr;
    engine::Object* ikixtext = nullptr;
    engine::Object* freeThanks = nullptr;
    engine::Object* freeThanksText = nullptr;

private:
    engine::Routine sayacikix();
    engine::Routine thanksPanel();

    core::Services& services_;
    float& egg_;
    core::Key eggKey_;
    const int32_t& dil_;
    engine::Component* owner_ = nullptr;
};

}  // namespace ads
