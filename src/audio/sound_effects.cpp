#include "audio/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

struct Note {
    double startHz, endHz;  // a glide from one pitch to the other
    double seconds;
    double decay;   // per second: how fast the note dies away
    double bright;  // 0 a pure sine, 1 a square-ish buzz
};

// Appends one note, its phase continuous, with a 4 ms attack so that it starts without a click.
void addNote(std::vector<float>& out, const Note& n, int rate, float gain) {
    auto count = static_cast<size_t>(n.seconds * rate);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double hz = n.startHz + (n.endHz - n.startHz) * (t / n.seconds);
        phase += kTau * hz / rate;
        double s = std::sin(phase);
        if (n.bright > 0) s = std::tanh(s * (1 + 6 * n.bright)) / std::tanh(1 + 6 * n.bright);
        double env = std::min(1.0, t / 0.004) * std::exp(-n.decay * t);
        double tail = std::min(1.0, (n.seconds - t) / 0.006);  // and ends at silence
        out.push_back(static_cast<float>(s * env * tail * gain));
    }
}

}  // namespace

std::vector<float> renderCue(core::Cue c, int rate) {
    std::vector<float> out;
    switch (c) {
        case core::Cue::Tap:
            addNote(out, {700, 1250, 0.07, 45, 0}, rate, 0.35f);
            break;
        case core::Cue::Purchase:
            addNote(out, {1046.5, 1046.5, 0.08, 18, 0.1}, rate, 0.3f);
            addNote(out, {1568, 1568, 0.16, 14, 0.1}, rate, 0.3f);
            break;
        case core::Cue::NotEnough:
            addNote(out, {220, 150, 0.2, 9, 0.6}, rate, 0.22f);
            break;
        case core::Cue::Reward:
            for (double hz : {523.25, 659.25, 783.99})
                addNote(out, {hz, hz, 0.07, 12, 0.15}, rate, 0.28f);
            addNote(out, {1046.5, 1046.5, 0.3, 7, 0.15}, rate, 0.3f);
            break;
        case core::Cue::Rebirth:
            addNote(out, {300, 1200, 0.7, 2.5, 0.25}, rate, 0.25f);
            addNote(out, {1200, 1200, 0.35, 8, 0}, rate, 0.25f);
            break;
    }
    out.shrink_to_fit();  // kept while the game runs: none of the growing room
    return out;
}

}  // namespace audio
