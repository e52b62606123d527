/*
 * Gives each cue a fixed lower-case name, and "?" for a value outside the enum.
 */
#include "core/sound_cues.h"

namespace core {

const char* cueName(Cue c) {
    switch (c) {
        case Cue::Tap:
            return "tap";
        case Cue::Purchase:
            return "purchase";
        case Cue::NotEnough:
            return "not_enough";
        case Cue::Reward:
            return "reward";
        case Cue::Rebirth:
            return "rebirth";
    }
    return "?";
}

}  // namespace core
