#pragma once
// The stage controller of a scene (the farm's or the moon's), as the ad controller reaches it.

#include "core/stage_id.h"

namespace ads {

using core::Stage;

class RewardTarget {
public:
    virtual ~RewardTarget() = default;
    virtual Stage rewardStage() const = 0;
    // Draws the free-eggs amount for the eggs held and pays it (StageRewards does the work).
    virtual void FreeMoneyOdulEarn() = 0;
};

}  // namespace ads
