#include "audio/music.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>

#include "audio/sound_effects.h"
#include "engine/scene.h"

namespace audio {

namespace {

// ---- The scores -----------------------------------------------------------------------------
// Both in 4/4, an eighth note the unit of length.
// The farm: C major at a brisk 126. Form: A, A with harmony, the bridge B, A with harmony again;
// each A has its own last bar so the piece closes into its own start.
// The moon: A minor at a floating 88, with an echoing glassy lead over bell arpeggios and a pad.
// Form: A, A with harmony, B, A with harmony; every A ends on E, which leads back to its start.

constexpr double kFarmEighth = 60.0 / 126.0 / 2.0;
constexpr double kMoonEighth = 60.0 / 88.0 / 2.0;
constexpr int kEighthsPerBar = 8;

struct Bar {
    std::string_view chord;
    std::string_view melody;  // "E5:1" is E5 for one eighth, "-:2" a rest of two
};

constexpr Bar kVerse[7] = {
    {"C", "E5:1 G5:1 C6:2 G5:1 E5:1 C5:2"},  {"F", "F5:2 A5:2 C6:1 A5:1 F5:2"},
    {"G", "G5:1 F5:1 E5:1 D5:1 B4:2 D5:2"},  {"C", "C5:2 E5:2 G5:4"},
    {"Am", "A5:1 G5:1 E5:2 A5:1 G5:1 E5:2"}, {"F", "F5:1 E5:1 D5:1 C5:1 A4:2 C5:2"},
    {"G", "D5:2 G5:2 F5:1 E5:1 D5:2"},
};
// The verse's last bar: a pickup into the repeat, a landing before the bridge, the close.
constexpr std::string_view kVerseEndings[3] = {"C5:4 -:2 G4:2", "C5:2 E5:2 C5:2 -:2",
                                               "C5:2 E5:1 D5:1 C5:4"};
constexpr Bar kBridge[8] = {
    {"F", "A5:2 C6:2 A5:1 G5:1 F5:2"},       {"C", "G5:2 E5:2 C5:2 E5:2"},
    {"F", "F5:1 G5:1 A5:2 C6:2 A5:2"},       {"G", "G5:3 F5:1 E5:2 D5:2"},
    {"Em", "E5:1 G5:1 B5:2 G5:1 E5:1 B4:2"}, {"Am", "C5:1 E5:1 A5:2 G5:1 E5:1 C5:2"},
    {"D7", "D5:2 F#5:2 A5:2 C6:2"},          {"G7", "B5:2 A5:1 G5:1 F5:2 D5:2"},
};

constexpr Bar kMoonVerse[8] = {
    {"Am", "E5:3 D5:1 C5:2 B4:2"}, {"F", "A4:4 C5:2 F5:2"},
    {"C", "E5:3 D5:1 E5:2 G5:2"},  {"G", "D5:6 -:2"},
    {"Am", "C5:2 E5:2 A5:3 G5:1"}, {"F", "F5:2 E5:2 C5:2 A4:2"},
    {"Dm", "D5:2 F5:2 E5:2 D5:2"}, {"E", "B4:4 G#4:2 B4:2"},
};
constexpr Bar kMoonBridge[8] = {
    {"F", "A5:3 G5:1 F5:2 E5:2"},  {"C", "G5:3 F5:1 E5:2 C5:2"}, {"Dm", "F5:3 E5:1 D5:2 A4:2"},
    {"Am", "C5:4 E5:4"},           {"F", "A5:2 C6:2 B5:2 A5:2"}, {"G", "B5:2 D6:2 C6:2 B5:2"},
    {"Em", "G5:2 E5:2 B4:2 E5:2"}, {"E", "G#5:4 B5:2 E5:2"},
};

struct Chord {
    std::string_view name;
    int bassRoot;  // MIDI note of the bass on the first beat
    int intervals[4];
    int count;
};
constexpr Chord kChords[] = {
    {"C", 48, {0, 4, 7}, 3},      {"F", 41, {0, 4, 7}, 3},  {"G", 43, {0, 4, 7}, 3},
    {"Am", 45, {0, 3, 7}, 3},     {"Em", 40, {0, 3, 7}, 3}, {"D7", 50, {0, 4, 7, 10}, 4},
    {"G7", 43, {0, 4, 7, 10}, 4}, {"Dm", 38, {0, 3, 7}, 3}, {"E", 40, {0, 4, 7}, 3},
};

// The farm's voices, then the moon's: a glassy lead with its echo, bell arpeggios and a pad.
enum class Voice { Lead, Harmony, Bass, Stab, Shaker, Glass, Echo, Bell, Pad, Drone };

struct Note {
    double start;     // seconds
    double duration;  // seconds the key is held
    int midi;
    Voice voice;
    float velocity;
};

const Chord& chordNamed(std::string_view name) {
    for (const auto& c : kChords)
        if (c.name == name) return c;
    return kChords[0];
}

// "F#5" -> 78; -1 for a rest.
int midiOf(std::string_view name) {
    if (name.empty() || name[0] == '-') return -1;
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int semitone = kSteps[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') ++semitone, ++i;
    if (i < name.size() && name[i] == 'b') --semitone, ++i;
    int octave = i < name.size() ? name[i] - '0' : 4;
    return 12 * (octave + 1) + semitone;
}

// The diatonic third below a note of C major; -1 for a note outside the key.
int thirdBelow(int midi) {
    static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};
    int pc = midi % 12;
    for (int d = 0; d < 7; ++d) {
        if (kScale[d] != pc) continue;
        int down = (d + 5) % 7;  // two degrees lower
        int diff = (pc - kScale[down] + 12) % 12;
        return midi - diff;
    }
    return -1;
}

class Score {
public:
    Score(double eighthSeconds, bool moon) : eighth(eighthSeconds), moon_(moon) {}

    std::vector<Note> notes;
    int bars = 0;
    const double eighth;

    void bar(const Bar& b, bool harmony) {
        double barStart = bars * kEighthsPerBar * eighth;
        melody(b.melody, barStart, harmony);
        if (moon_)
            floatingAccompaniment(chordNamed(b.chord), barStart);
        else
            accompaniment(chordNamed(b.chord), barStart);
        ++bars;
    }

    double seconds() const { return bars * kEighthsPerBar * eighth; }

private:
    void melody(std::string_view line, double barStart, bool harmony) {
        int at = 0;
        while (!line.empty()) {
            size_t space = line.find(' ');
            std::string_view token = line.substr(0, space);
            line = space == std::string_view::npos ? "" : line.substr(space + 1);
            size_t colon = token.find(':');
            int length = colon == std::string_view::npos ? 1 : token[colon + 1] - '0';
            int midi = midiOf(token.substr(0, colon));
            double start = barStart + at * eighth, held = length * eighth * 0.92;
            if (midi >= 0) {
                notes.push_back({start, held, midi, moon_ ? Voice::Glass : Voice::Lead, 1.0f});
                // The moon's lead answers itself three eighths later, quietly.
                if (moon_) notes.push_back({start + 3 * eighth, held, midi, Voice::Echo, 1.0f});
                int below = harmony ? thirdBelow(midi) : -1;
                if (below >= 0) notes.push_back({start, held, below - 12, Voice::Harmony, 1.0f});
            }
            at += length;
        }
    }

    // Oom-pah: bass on beats one and three, chord stabs on two and four, a shaker on the eighths.
    void accompaniment(const Chord& c, double barStart) {
        double beat = 2 * eighth;
        notes.push_back({barStart, beat * 0.8, c.bassRoot, Voice::Bass, 1.0f});
        notes.push_back({barStart + 2 * beat, beat * 0.8, c.bassRoot - 5, Voice::Bass, 0.9f});
        for (double b : {1.0, 3.0})
            for (int i = 0; i < c.count; ++i) {
                int midi = c.bassRoot + c.intervals[i];
                while (midi < 55) midi += 12;
                while (midi > 67) midi -= 12;
                notes.push_back({barStart + b * beat, eighth * 0.6, midi, Voice::Stab, 1.0f});
            }
        for (int e = 0; e < kEighthsPerBar; ++e)
            notes.push_back({barStart + e * eighth, 0.035, 0, Voice::Shaker, e % 2 ? 1.0f : 0.55f});
    }

    // Low gravity: a held bass, a pad under the whole bar and bells climbing the chord.
    void floatingAccompaniment(const Chord& c, double barStart) {
        double bar = kEighthsPerBar * eighth;
        notes.push_back({barStart, bar * 0.95, c.bassRoot, Voice::Drone, 1.0f});
        std::vector<int> tones;
        for (int i = 0; i < c.count; ++i) {
            int midi = c.bassRoot + c.intervals[i];
            while (midi < 57) midi += 12;
            while (midi > 69) midi -= 12;
            tones.push_back(midi);
            notes.push_back({barStart, bar * 0.9, midi - 12, Voice::Pad, 1.0f});
        }
        std::sort(tones.begin(), tones.end());
        tones.push_back(tones.front() + 12);
        static constexpr int kSteps[kEighthsPerBar] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < kEighthsPerBar; ++e) {
            int midi = tones[std::min<size_t>(kSteps[e], tones.size() - 1)];
            notes.push_back({barStart + e * eighth, eighth, midi, Voice::Bell, e ? 0.8f : 1.0f});
        }
    }

private:
    bool moon_;
};

Score composeTune(Tune tune) {
    if (tune == Tune::Moon) {
        Score s(kMoonEighth, true);
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 2)
                for (const Bar& b : kMoonBridge) s.bar(b, true);
            for (const Bar& b : kMoonVerse) s.bar(b, pass > 0);
        }
        return s;
    }
    Score s(kFarmEighth, false);
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 2)
            for (const Bar& b : kBridge) s.bar(b, false);
        bool harmony = pass > 0;
        for (const Bar& b : kVerse) s.bar(b, harmony);
        s.bar({"C", kVerseEndings[pass]}, harmony);
    }
    return s;
}

// ---- The instruments ------------------------------------------------------------------------

constexpr double kTau = 6.283185307179586;

double frequencyOf(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Band-limited step correction, so the square voices do not alias into a buzz.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double pulse(double phase, double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    // fmod(x, 1) for the x a phase in [0, 1) gives, without a call per sample (same bits).
    double x = phase + 1.0 - duty;
    v -= polyBlep(x >= 0.0 && x < 2.0 ? (x >= 1.0 ? x - 1.0 : x) : std::fmod(x, 1.0), dt);
    return v - (2.0 * duty - 1.0);  // no offset
}

double triangle(double phase) {
    return 1.0 - 4.0 * std::fabs(phase - 0.5);
}

struct Envelope {
    double attack, decay, sustain, release;
    double at(double t, double held) const {
        auto level = [this](double s) {
            if (s < attack) return s / attack;
            if (s < attack + decay) return 1.0 - (1.0 - sustain) * (s - attack) / decay;
            return sustain;
        };
        if (t < held) return level(t);
        double r = (t - held) / release;
        return r >= 1.0 ? 0.0 : level(held) * (1.0 - r);
    }
};

struct Instrument {
    Envelope env;
    double gain;
    double cutoff;  // Hz of the one-pole low-pass that softens the voice
};

Instrument instrumentOf(Voice v) {
    switch (v) {
        case Voice::Lead:
            return {{0.008, 0.12, 0.55, 0.08}, 0.30, 2600};
        case Voice::Harmony:
            return {{0.010, 0.15, 0.50, 0.08}, 0.16, 2000};
        case Voice::Bass:
            return {{0.004, 0.15, 0.45, 0.05}, 0.40, 1200};
        case Voice::Stab:
            return {{0.003, 0.09, 0.0, 0.03}, 0.075, 1800};
        case Voice::Shaker:
            return {{0.001, 0.03, 0.0, 0.001}, 0.030, 9000};
        case Voice::Glass:
            return {{0.030, 0.30, 0.60, 0.25}, 0.30, 2400};
        case Voice::Echo:
            return {{0.030, 0.30, 0.60, 0.25}, 0.10, 1500};
        case Voice::Bell:
            return {{0.002, 0.45, 0.0, 0.20}, 0.12, 3200};
        case Voice::Pad:
            return {{0.40, 0.50, 0.70, 0.60}, 0.045, 900};
        case Voice::Drone:
            return {{0.05, 0.60, 0.60, 0.40}, 0.22, 700};
    }
    return {{0.01, 0.1, 0.5, 0.05}, 0.1, 2000};
}

double oscillator(Voice v, double phase, double dt, double t, uint32_t& noise) {
    switch (v) {
        case Voice::Lead:
            return pulse(phase, dt, 0.25);
        case Voice::Stab:
            return pulse(phase, dt, 0.5);
        case Voice::Harmony:
        case Voice::Bass:
        case Voice::Glass:
        case Voice::Echo:
        case Voice::Bell:
        case Voice::Pad:
        case Voice::Drone:
            return triangle(phase);
        case Voice::Shaker: {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;  // xorshift
            (void)t;
            return static_cast<double>(noise) / 2147483648.0 - 1.0;
        }
    }
    return 0.0;
}

// sin and cos of a steadily turning angle, turned a step at a time by multiplication: a sine
// per sample of every voice costs more than the rest of the voice.
struct Phasor {
    explicit Phasor(double radiansPerStep)
        : stepCos(std::cos(radiansPerStep)), stepSin(std::sin(radiansPerStep)) {}
    void step() {
        double c = cos * stepCos - sin * stepSin;
        sin = sin * stepCos + cos * stepSin;
        cos = c;
    }
    double stepCos, stepSin, sin = 0, cos = 1;
};

// One note sounding, sample after sample; it can stop at any sample and go on from there.
class Sounding {
public:
    Sounding(const Note& n, int rate, size_t loopLength)
        : note_(n), ins_(instrumentOf(n.voice)), rate_(rate) {
        double freq = n.voice == Voice::Shaker ? 0.0 : frequencyOf(n.midi);
        dt_ = freq / rate;
        lowpass_ = 1.0 - std::exp(-kTau * ins_.cutoff / rate);
        first = static_cast<size_t>(std::llround(n.start * rate)) % loopLength;
        count_ = static_cast<size_t>(
            (n.duration + ins_.env.attack + ins_.env.decay + ins_.env.release) * rate);
        noise_ = 0x9e3779b9u ^ static_cast<uint32_t>(first);
        vibrato_ = Phasor(kTau * 5.5 / rate);
    }
    // Adds the next samples into out[0, n); false once the note has died away.
    bool add(float* out, size_t n) {
        // A light vibrato once the lead note has settled.
        bool sung =
            note_.voice == Voice::Lead || note_.voice == Voice::Glass || note_.voice == Voice::Echo;
        for (size_t k = 0; k < n; ++k, ++i_) {
            if (i_ >= count_) return false;
            double t = static_cast<double>(i_) / rate_;
            double e = ins_.env.at(t, note_.duration);
            if (e <= 0.0 && t > note_.duration) return false;
            double wobble = sung && t > 0.15 ? 1.0 + 0.003 * vibrato_.sin : 1.0;
            vibrato_.step();
            double x = oscillator(note_.voice, phase_, dt_ * wobble, t, noise_);
            if (note_.voice == Voice::Shaker) {  // a hiss, not a rumble: keep only the highs
                double high = x - previous_;
                previous_ = x;
                x = high * 0.5;
            }
            filtered_ += lowpass_ * (x - filtered_);  // two poles: round, not buzzy
            smooth_ += lowpass_ * (filtered_ - smooth_);
            out[k] += static_cast<float>(smooth_ * e * ins_.gain * note_.velocity);
            phase_ += dt_ * wobble;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
        return i_ < count_;
    }
    size_t first = 0;  // its first sample in the loop

private:
    Note note_;
    Instrument ins_;
    int rate_;
    double dt_ = 0, lowpass_ = 0;
    size_t count_ = 0, i_ = 0;
    double phase_ = 0.0, filtered_ = 0.0, smooth_ = 0.0, previous_ = 0.0;
    uint32_t noise_ = 0;
    Phasor vibrato_{0};
};

// Adds one note into the loop; the tail past the end wraps round to the start.
void renderNote(const Note& n, int rate, std::vector<float>& out) {
    Sounding s(n, rate, out.size());
    if (s.add(out.data() + s.first, out.size() - s.first))
        while (s.add(out.data(), out.size())) {
        }
}

constexpr float kPeak = 0.6f;  // about -4.4 dBFS, soft beside the game's other sounds

}  // namespace

double tuneSeconds(Tune tune) {
    return composeTune(tune).seconds();
}

Tune tuneOfScene(int sceneIndex) {
    return sceneIndex == 2 ? Tune::Moon : Tune::Farm;
}

std::vector<float> renderTune(Tune tune, int sampleRate) {
    Score score = composeTune(tune);
    size_t length = static_cast<size_t>(std::llround(score.seconds() * sampleRate));
    std::vector<float> out(length, 0.0f);
    for (const Note& n : score.notes) renderNote(n, sampleRate, out);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0.0f)
        for (float& s : out) s *= kPeak / peak;
    return out;
}

struct TuneStream::State {
    int rate = kTuneSampleRate;
    size_t length = 1, position = 0, next = 0;
    std::vector<Note> notes;  // by their start
    std::vector<Sounding> sounding;
    float scale = 1.0f;

    // Adds the next n samples of the loop into out.
    void add(float* out, size_t n) {
        while (n > 0) {
            size_t part = std::min(n, length - position);
            // What sounds already goes on from the part's start, a new note from its own.
            size_t going = sounding.size();
            while (next < notes.size() && firstSample(notes[next]) < position + part)
                sounding.emplace_back(notes[next++], rate, length);
            size_t kept = 0;
            for (size_t i = 0; i < sounding.size(); ++i) {
                size_t from = i < going ? 0 : sounding[i].first - position;
                if (sounding[i].add(out + from, part - from))
                    sounding[kept++] = std::move(sounding[i]);
            }
            sounding.erase(sounding.begin() + static_cast<std::ptrdiff_t>(kept), sounding.end());
            out += part;
            n -= part;
            position += part;
            if (position == length) position = next = 0;
        }
    }
    size_t firstSample(const Note& n) const {
        return static_cast<size_t>(std::llround(n.start * rate)) % length;
    }
};

TuneStream::TuneStream(Tune tune, int sampleRate) : s_(std::make_unique<State>()) {
    Score score = composeTune(tune);
    s_->rate = sampleRate;
    s_->length = std::max<size_t>(1, std::llround(score.seconds() * sampleRate));
    s_->notes = std::move(score.notes);
    std::stable_sort(s_->notes.begin(), s_->notes.end(), [this](const Note& a, const Note& b) {
        return s_->firstSample(a) < s_->firstSample(b);
    });
    // The loudest sample of a loop, with the tails of the loop before, sets the level.
    float peak = 0.0f;
    std::vector<float> block(4096);
    for (size_t done = 0; done < s_->length + 5 * static_cast<size_t>(sampleRate);
         done += block.size()) {
        std::fill(block.begin(), block.end(), 0.0f);
        s_->add(block.data(), block.size());
        for (float x : block) peak = std::max(peak, std::fabs(x));
    }
    s_->scale = peak > 0.0f ? kPeak / peak : 1.0f;
    restart();
}

TuneStream::~TuneStream() = default;

void TuneStream::restart() {
    s_->position = s_->next = 0;
    s_->sounding.clear();
}

void TuneStream::fill(float* out, size_t n) {
    std::fill(out, out + n, 0.0f);
    s_->add(out, n);
    for (size_t i = 0; i < n; ++i) out[i] *= s_->scale;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    auto u32 = [&f](uint32_t v) {
        f.put(v & 0xff).put((v >> 8) & 0xff).put((v >> 16) & 0xff).put(v >> 24);
    };
    auto u16 = [&f](uint16_t v) { f.put(v & 0xff).put(v >> 8); };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    if (!f) {
        error = "writing " + path + " failed";
        return false;
    }
    return true;
}

bool musicWanted(const engine::Scene* scene) {
    const engine::Object* o = scene ? scene->find("music") : nullptr;
    return o && o->visible();
}

// ---- The player -----------------------------------------------------------------------------

// Sends standard error to /dev/null until restored (or destroyed).
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() { restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

private:
    int saved_ = -1;
};

struct Music::Impl {
    static constexpr int kTunes = 2;
    std::unique_ptr<TuneStream> tunes[kTunes];
    std::atomic<bool> ready[kTunes] = {false, false};
    std::atomic<bool> want{false};
    std::atomic<int> wanted{0};  // the tune the scene asks for
    std::atomic<bool> rendering{false};
    std::thread renderer;
    SDL_AudioDeviceID device = 0;
    bool tried = false;
    bool ownsAudio = false;

    // The effects, rendered when the device opens, and the ones sounding now.
    static constexpr int kCues = 5;
    std::vector<float> cues[kCues];
    struct Voice {
        int cue;
        size_t position;
    };
    std::mutex voiceMutex;
    std::vector<Voice> voices;

    // Touched only by the audio callback.
    int current = 0;
    float gain = 0.0f;
    float gainStep = 1.0f / (0.08f * kTuneSampleRate);  // an 80 ms fade
    // The tune's next samples, synthesised a block at a time.
    float block[512];
    size_t blockUsed = std::size(block);

    static void fill(void* self, Uint8* stream, int len) {
        static_cast<Impl*>(self)->fill(reinterpret_cast<float*>(stream), len / sizeof(float));
    }

    // A change of tune fades the old one out, then starts the new one from its top.
    void fill(float* out, size_t n) {
        fillMusic(out, n);
        std::lock_guard lock(voiceMutex);
        for (Voice& v : voices) {
            const std::vector<float>& cue = cues[v.cue];
            for (size_t i = 0; i < n && v.position < cue.size(); ++i)
                out[i] = std::clamp(out[i] + cue[v.position++], -1.0f, 1.0f);
        }
        std::erase_if(voices, [this](const Voice& v) { return v.position >= cues[v.cue].size(); });
    }

    void fillMusic(float* out, size_t n) {
        int next = wanted.load();
        bool on = want.load();
        for (size_t i = 0; i < n; ++i) {
            if (gain == 0.0f && current != next) current = next, restartTune();
            float target = on && current == next ? 1.0f : 0.0f;
            if (!ready[current].load(std::memory_order_acquire)) {
                std::fill(out + i, out + n, 0.0f);
                return;
            }
            if (gain < target) gain = std::min(target, gain + gainStep);
            if (gain > target) gain = std::max(target, gain - gainStep);
            if (gain == 0.0f && target == 0.0f && current == next) {
                restartTune();  // stopped: the next start plays from the top
                std::fill(out + i, out + n, 0.0f);
                return;
            }
            if (blockUsed == std::size(block)) {
                tunes[current]->fill(block, std::size(block));
                blockUsed = 0;
            }
            out[i] = block[blockUsed++] * gain;
        }
    }

    void restartTune() {
        if (ready[current].load(std::memory_order_acquire)) tunes[current]->restart();
        blockUsed = std::size(block);
    }

    void open() {
        tried = true;
        // The sound libraries under SDL print their own lines when they find no device; one
        // line of ours says it instead.
        QuietStderr quiet;
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                quiet.restore();
                std::cerr << "eggfarm: no audio device; music and sounds off\n";
                return;
            }
            ownsAudio = true;
        }
        SDL_AudioSpec asked{};
        asked.freq = kTuneSampleRate;
        asked.format = AUDIO_F32SYS;
        asked.channels = 1;
        asked.samples = 1024;
        asked.callback = &Impl::fill;
        asked.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &asked, nullptr, 0);
        quiet.restore();
        if (device == 0) {
            std::cerr << "eggfarm: no audio device; music and sounds off\n";
            return;
        }
        for (int c = 0; c < kCues; ++c)
            cues[c] = renderCue(static_cast<core::Cue>(c), kTuneSampleRate);
        SDL_PauseAudioDevice(device, 0);
    }

    // Rendering takes a moment; the device plays silence until the tune is ready. A tune is
    // rendered the first time a scene asks for it (the moon's only once the player gets there),
    // one at a time; a request while another renders is made again on a later frame.
    void renderWhenFirstWanted(int k) {
        if (!device || ready[k].load() || rendering.load()) return;
        if (renderer.joinable()) renderer.join();  // the last render has finished
        rendering.store(true);
        renderer = std::thread([this, k] {
            tunes[k] = std::make_unique<TuneStream>(static_cast<Tune>(k), kTuneSampleRate);
            ready[k].store(true, std::memory_order_release);
            rendering.store(false);
        });
    }

    ~Impl() {
        if (device) SDL_CloseAudioDevice(device);
        if (renderer.joinable()) renderer.join();
        if (ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

Music::Music() : impl_(std::make_unique<Impl>()) {}
Music::~Music() = default;

void Music::setPlaying(bool on, Tune tune) {
    impl_->wanted.store(static_cast<int>(tune));
    impl_->want.store(on);
    if (on && !impl_->tried) impl_->open();
    if (on) impl_->renderWhenFirstWanted(static_cast<int>(tune));
}

void Music::playCue(core::Cue c) {
    if (!impl_->tried) impl_->open();
    if (impl_->device == 0) return;
    std::lock_guard lock(impl_->voiceMutex);
    if (impl_->voices.size() < 8) impl_->voices.push_back({static_cast<int>(c), 0});
}

bool Music::playing() const {
    return impl_->want.load() && impl_->device != 0;
}

}  // namespace audio
