// The cost of one engine frame for a busy scene of 300 objects whose 40 labels are rewritten
// every frame, without drawing and with drawing to an offscreen surface.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "render/scene_renderer.h"

namespace {

using nlohmann::json;

constexpr int kLabels = 40;

// Writes counters into the labels every frame, as the game's refresh rewrites its amounts.
// `everyFrame`: every counter changes each frame; otherwise label i changes every i+1 frames,
// as in play, where a few amounts tick and most stay.
class CounterWriter : public engine::Component {
public:
    explicit CounterWriter(bool everyFrame) : everyFrame_(everyFrame) {}
    void bind(engine::Binder& b) override {
        for (int i = 0; i < kLabels; ++i) labels_.push_back(b.label("counter" + std::to_string(i)));
    }
    void update() override {
        ++frame_;
        for (int i = 0; i < kLabels; ++i)
            labels_[i]->text =
                std::to_string((everyFrame_ ? frame_ : frame_ / (i + 1)) * kLabels + i) + " K";
    }

private:
    bool everyFrame_;
    long frame_ = 0;
    std::vector<engine::Object*> labels_;
};

json object(const std::string& name, const char* kind, float x, float y, float w, float h) {
    return {{"name", name}, {"kind", kind}, {"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// 300 objects: the world (a backdrop and 20 chickens), ten cards of five rows, each row a
// panel with an icon, a slider and a buy button, the 40 counter labels, and a bottom bar.
json benchScene() {
    json objs = json::array();
    auto world = object("rink", "sprite", 0, 0, 5.625f, 10);
    world["layer"] = "world";
    world["art"] = "backdrop.svg";
    world["components"] = json::array({{{"type", "CounterWriter"}}});
    objs.push_back(world);
    for (int i = 0; i < 20; ++i) {
        auto hen = object("hen" + std::to_string(i), "sprite", -2.2f + (i % 5) * 1.1f,
                          -3.5f + (i / 5) * 1.0f, 1.0f, 1.0f);
        hen["layer"] = "world";
        hen["art"] = "chicken.svg";
        hen["anim"] = i % 2 ? "tavukidle" : "tavukanim";
        objs.push_back(hen);
    }
    int label = 0;
    for (int c = 0; c < 10; ++c) {
        std::string card = "card" + std::to_string(c);
        auto p = object(card, "panel", 8 + (c % 2) * 266, 120 + (c / 2) * 146, 258, 140);
        p["style"] = {{"fill", "#fff6e0"}, {"border", "#8a5a3c"}};
        objs.push_back(p);
        for (int r = 0; r < 5; ++r) {
            std::string row = card + "row" + std::to_string(r);
            auto rp = object(row, "panel", 4, 4 + r * 27, 250, 26);
            rp["parent"] = card;
            rp["style"] = {{"fill", "#f7ead0"}, {"radius", "6"}};
            objs.push_back(rp);
            auto icon = object(row + "icon", "sprite", 2, 2, 22, 22);
            icon["parent"] = row;
            icon["art"] = "icon_chicken.svg";
            objs.push_back(icon);
            auto bar = object(row + "bar", "slider", 130, 9, 54, 8);
            bar["parent"] = row;
            bar["value"] = (r + 1) / 6.0;
            objs.push_back(bar);
            auto buy = object(row + "buy", "button", 188, 2, 60, 22);
            buy["parent"] = row;
            buy["text"] = "1.5K";
            buy["font_size"] = 12;
            buy["interactable"] = r != 4;
            objs.push_back(buy);
            if (label < kLabels) {
                auto l = object("counter" + std::to_string(label), "label", 28, 1, 100, 24);
                l["parent"] = row;
                l["font_size"] = 12 + label % 14;
                l["text"] = "0";
                objs.push_back(l);
                ++label;
            }
        }
    }
    auto barPanel = object("bottomBar", "panel", 0, 864, 540, 96);
    barPanel["style"] = {{"fill", "#8a5a3c"}, {"radius", "0"}};
    objs.push_back(barPanel);
    for (int i = 0; i < 10; ++i) {
        auto b = object("bottom" + std::to_string(i), "button", 4 + i * 53, 8, 50, 80);
        b["parent"] = "bottomBar";
        b["text"] = "Shop";
        b["font_size"] = 12;
        b["style"] = {{"shape", "round"}, {"icon", "icon_shop.svg"}};
        objs.push_back(b);
    }
    for (size_t i = objs.size(); i < 300; ++i) {
        auto s = object("deco" + std::to_string(i), "sprite", 20 + (i % 12) * 42, 820, 36, 36);
        s["art"] = "egg.svg";
        objs.push_back(s);
    }
    return {{"name", "bench"}, {"objects", objs}};
}

// An engine on the scene above, entered from a file the document is written to.
struct Bench {
    std::filesystem::path file;
    std::vector<std::string> log;
    std::unique_ptr<engine::Engine> eng;

    explicit Bench(bool everyFrame) {
        file = std::filesystem::temp_directory_path() /
               ("eggfarm-bench-" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << benchScene().dump();
        eng = std::make_unique<engine::Engine>(
            std::map<int, std::string>{{0, file.string()}},
            [everyFrame](const std::string& type,
                         const json&) -> std::unique_ptr<engine::Component> {
                if (type == "CounterWriter") return std::make_unique<CounterWriter>(everyFrame);
                return nullptr;
            },
            [this](const std::string& l) { log.push_back(l); });
        if (!eng->enterScene(0))
            for (auto& l : log) std::cerr << l << "\n";
    }
    ~Bench() { std::filesystem::remove(file); }
    bool ok() const { return eng->scene() && eng->scene()->objects().size() == 300; }
};

void BM_FrameHeadless(benchmark::State& state) {
    Bench b(true);
    if (!b.ok()) return state.SkipWithError("the bench scene does not start");
    for (auto _ : state) b.eng->frame(1.0 / 61);
}
BENCHMARK(BM_FrameHeadless);

void BM_FrameRendered(benchmark::State& state) {
    render::SdlLibs libs;
    Bench b(state.range(0) == 1);
    if (!b.ok() || !libs.ok()) return state.SkipWithError("the bench scene does not start");
    render::OffscreenRenderer off(540, 960, EGGFARM_SOURCE_ASSETS,
                                  [&b](const std::string& l) { b.log.push_back(l); });
    b.eng->onRender = [&] { off.draw(*b.eng); };
    for (int i = 0; i < 5; ++i) b.eng->frame(1.0 / 61);  // rasterise the art once
    size_t before = off.scene().text().renders();
    for (auto _ : state) b.eng->frame(1.0 / 61);
    state.counters["text_renders_per_frame"] =
        benchmark::Counter(static_cast<double>(off.scene().text().renders() - before),
                           benchmark::Counter::kAvgIterations);
    if (!b.log.empty()) state.SetLabel(b.log.front());
}
// Arg 1: every counter changes every frame; arg 0: a few tick, most stay.
BENCHMARK(BM_FrameRendered)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
