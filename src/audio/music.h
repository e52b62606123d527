#pragma once
// The game's two tunes, synthesised here and rendered once into looping buffers played through SDL
// audio: the farm's cheerful piece (lead, harmony, bass, chord stabs and a soft shaker) and the
// moon's floating one (an echoing lead over bell arpeggios, a pad and a held bass).
#include <memory>
#include <string>
#include <vector>

#include "core/sound_cues.h"

namespace engine {
class Scene;
}

namespace audio {

constexpr int kTuneSampleRate = 44100;

enum class Tune { Farm, Moon };

// One loop of a tune, mono, samples in -1..1; the last sample runs seamlessly into the first.
std::vector<float> renderTune(Tune tune, int sampleRate = kTuneSampleRate);
// The length of one loop in seconds.
double tuneSeconds(Tune tune);

// A tune played as it is synthesised, a block at a time, over and over: the loop is never held
// in memory (a minute of it as floats is some 10 MB). From its second time round it gives the
// samples of renderTune, at the same level.
class TuneStream {
public:
    explicit TuneStream(Tune tune, int sampleRate = kTuneSampleRate);
    ~TuneStream();
    TuneStream(const TuneStream&) = delete;
    TuneStream& operator=(const TuneStream&) = delete;
    // The next n samples, in -1..1.
    void fill(float* out, size_t n);
    // Back to the start of the loop, with nothing sounding.
    void restart();

private:
    struct State;
    std::unique_ptr<State> s_;
};
// The moon scene plays its own tune; every other scene the farm's.
Tune tuneOfScene(int sceneIndex);
// Writes mono 16-bit PCM; false with `error` set when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error);

// A scene wants music while its object "music" exists and is shown.
bool musicWanted(const engine::Scene* scene);

// The music player of the window. Call setPlaying every frame; the audio device is opened on the
// first request to play, and the tune fades in and out rather than clicking, also when the scene
// asks for the other tune. Without an audio device it stays silent and says so once.
class Music {
public:
    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    void setPlaying(bool on, Tune tune = Tune::Farm);
    // Mixes a sound effect over the music (at most a few at once: a burst of taps stays clean).
    void playCue(core::Cue c);
    bool playing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace audio
