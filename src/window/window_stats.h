#pragma once
// Timings of a run in the window, kept only when EGGFARM_PERF_REPORT names a file; written there
// as one JSON object at the end (tools/perf.sh reads it). EGGFARM_PERF_T0, nanoseconds since
// 1970 taken just before the launch, lets the start be measured from outside the process.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace window {

class WindowStats {
public:
    // Null when no report is asked for.
    static std::unique_ptr<WindowStats> fromEnvironment();
    // One frame: the scene it started in, its whole time and the part spent drawing.
    void frame(int scene, double seconds, double drawSeconds, bool presented,
               double redrawnShare = 1);
    void setRenderer(std::string name) { renderer_ = std::move(name); }
    // What the texture caches hold now; the report keeps the moment they held the most.
    struct Textures {
        size_t art = 0, artBytes = 0, text = 0, textBytes = 0;
    };
    void textures(const Textures& now);
    // Texture figures are taken once in this many frames.
    static constexpr long kTexturesEvery = 60;
    bool texturesDue() const { return frames_ % kTexturesEvery == 0; }
    // Marks a step of the start ("window", "renderer"): its time since the launch.
    void mark(const std::string& step);
    bool write() const;

private:
    std::string path_, renderer_;
    std::optional<double> t0_;
    std::optional<double> firstPresentMs_;
    std::vector<std::pair<std::string, double>> marks_;
    std::vector<double> logicUs_, drawUs_, entryMs_, entryDrawMs_;
    long frames_ = 0, presents_ = 0;
    double redrawn_ = 0;
    int lastScene_ = -1;
    Textures mostTextures_;
};

}  // namespace window
