#pragma once
// The farm tune: a short cheerful piece synthesised here (lead, harmony, bass, chord stabs and a
// soft shaker), rendered once into a looping buffer and played through SDL audio.
#include <memory>
#include <string>
#include <vector>

#include "core/sound_cues.h"

namespace engine {
class Scene;
}

namespace frontend {

constexpr int kTuneSampleRate = 44100;

// One loop of the tune, mono, samples in -1..1; the last sample runs seamlessly into the first.
std::vector<float> renderTune(int sampleRate = kTuneSampleRate);
// The length of one loop in seconds.
double tuneSeconds();
// Writes mono 16-bit PCM; false with `error` set when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error);

// A scene wants music while its object "music" exists and is shown.
bool musicWanted(const engine::Scene* scene);

// The music player of the window. Call setPlaying every frame; the audio device is opened on the
// first request to play, and the tune fades in and out rather than clicking. Without an audio
// device it stays silent and says so once.
class Music {
public:
    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    void setPlaying(bool on);
    // Mixes a sound effect over the music (at most a few at once: a burst of taps stays clean).
    void playCue(core::Cue c);
    bool playing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
