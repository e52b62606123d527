#pragma once
// The short sound effects the game asks for; the front end synthesises and plays them.
#include "core/keys.h"
#include "core/prefs.h"

namespace core {

enum class Cue { Tap, Purchase, NotEnough, Reward, Rebirth };
const char* cueName(Cue c);

class SoundCues {
public:
    virtual ~SoundCues() = default;
    virtual void play(Cue c) = 0;
};

// Plays a cue unless the sound switch is off: effects follow the music's "ses" setting.
inline void playCue(SoundCues* sounds, const Prefs& prefs, Cue c) {
    if (sounds && prefs.getInt(keys::ses) != 1) sounds->play(c);
}

}  // namespace core
