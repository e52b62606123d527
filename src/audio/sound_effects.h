#pragma once
// The game's short sound effects, synthesised here like the music: a pop for a tap, a rising
// chime for a purchase, a low buzz for "not enough", a bright arpeggio for a reward and a long
// shimmering sweep for a rebirth.
#include <vector>

#include "core/sound_cues.h"

namespace audio {

// One cue, mono, samples in -1..1, silent at both ends so that it never clicks.
std::vector<float> renderCue(core::Cue c, int sampleRate);

}  // namespace audio
