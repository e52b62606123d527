/*
 * Gathers a run's timings in memory and turns them into one JSON object in write. Frames of the
 * loading scene are only counted, the first frame after a scene change is kept apart, and the rest
 * feed the percentiles. Start times exist only when the launch time was given.
 */
#include "window/window_stats.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace window {

namespace {

// Caps the percentile samples at 1,048,576 frames; later frames still count in the totals.
constexpr size_t kMaxSamples = 1 << 20;

double wallMs() {
    using namespace std::chrono;
    // The launch time comes from outside the process, so both ends need the system clock; a steady
    // clock has no shared zero.
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// Takes a copy because nth_element reorders it. With 10 samples, 0.5 picks index 5, the sixth
// smallest; the min keeps p = 1 inside the vector.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

}  // namespace

std::unique_ptr<WindowStats> WindowStats::fromEnvironment() {
    const char* path = std::getenv("EGGFARM_PERF_REPORT");
    if (!path || !*path) return nullptr;
    auto s = std::make_unique<WindowStats>();
    s->path_ = path;
    if (const char* t0 = std::getenv("EGGFARM_PERF_T0")) {
        char* end = nullptr;
        double ns = std::strtod(t0, &end);
        // Nanoseconds become milliseconds only if the whole string is a number; "12x" or "" leaves
        // t0_ unset.
        if (end != t0 && *end == '\0') s->t0_ = ns / 1e6;
    }
    return s;
}

void WindowStats::mark(const std::string& step) {
    if (t0_) marks_.emplace_back(step, wallMs() - *t0_);
}

void WindowStats::frame(int scene, double seconds, double drawSeconds, bool presented,
                        double redrawnShare) {
    ++frames_;
    if (presented) redrawn_ += redrawnShare;
    // The increment stands before the t0_ test so that presents are counted without a launch time
    // too.
    if (presented && ++presents_ == 1 && t0_) firstPresentMs_ = wallMs() - *t0_;
    // lastScene_ is updated even for the loading scene, so going back to the same scene through
    // loading counts as a new entry.
    bool entered = scene != lastScene_;
    lastScene_ = scene;
    if (scene <= 0) return;  // the loading scene
    if (entered) {
        entryMs_.push_back(seconds * 1e3);
        entryDrawMs_.push_back(drawSeconds * 1e3);
    } else if (logicUs_.size() < kMaxSamples) {
        logicUs_.push_back((seconds - drawSeconds) * 1e6);
        drawUs_.push_back(drawSeconds * 1e6);
    }
}

void WindowStats::textures(const Textures& now) {
    // The snapshot is replaced whole, so its four figures belong to the same moment; a tie keeps
    // the earlier one.
    if (now.artBytes + now.textBytes > mostTextures_.artBytes + mostTextures_.textBytes)
        mostTextures_ = now;
}

bool WindowStats::write() const {
    nlohmann::json j{{"renderer", renderer_},
                     {"frames", frames_},
                     {"presents", presents_},
                     {"redrawn_share_per_present", presents_ ? redrawn_ / presents_ : 0.0},
                     {"first_frame_after_entry_ms", entryMs_},
                     {"first_frame_after_entry_drawing_ms", entryDrawMs_},
                     {"logic_us_p50", percentile(logicUs_, 0.5)},
                     {"logic_us_p90", percentile(logicUs_, 0.9)},
                     {"drawing_us_p50", percentile(drawUs_, 0.5)},
                     {"drawing_us_p90", percentile(drawUs_, 0.9)}};
    const Textures& t = mostTextures_;
    j["textures_at_most"] = {{"art", t.art},
                             {"art_kib", t.artBytes / 1024},
                             {"text", t.text},
                             {"text_kib", t.textBytes / 1024}};
    if (firstPresentMs_) j["start_to_first_frame_ms"] = *firstPresentMs_;
    // A step marked twice keeps its later time.
    for (const auto& [step, ms] : marks_) j["start_ms"][step] = ms;
    std::ofstream out(path_);
    out << j.dump() << "\n";
    return static_cast<bool>(out);
}

}  // namespace window
