#pragma once
#include <utility>
#include <vector>

#include "core/sound_cues.h"

namespace app {

// What the headless driver hears: the cues played since the last look.
class RecordedCues : public core::SoundCues {
public:
    void play(core::Cue c) override { played_.push_back(c); }
    std::vector<core::Cue> take() { return std::exchange(played_, {}); }

private:
    std::vector<core::Cue> played_;
};

}  // namespace app
