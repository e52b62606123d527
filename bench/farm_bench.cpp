// The real farm late in a game (every ladder and shop item bought), one frame at a time: the
// game's logic alone, as headless runs it, and with each frame drawn offscreen by the software
// renderer, every frame or only when it changed (as the window does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "render/scene_renderer.h"
#include "script/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 61;

// The whole-farm scenario without its dumps: it leaves every purchase made.
std::string lateGameScript() {
    std::ifstream in(fs::path(EGGFARM_SOURCE_ASSETS) / "../tests/scenarios/farm_whole_farm.txt");
    std::string line, script;
    while (std::getline(in, line))
        if (line.rfind("dump", 0) != 0) script += line + "\n";
    return script + "wait 5\n";
}

struct LateFarm {
    fs::path dir;
    std::unique_ptr<app::App> app;
    std::string error;

    LateFarm() {
        std::string tmpl = (fs::temp_directory_path() / "eggfarm-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            error = "no temporary directory";
            return;
        }
        dir = tmpl;
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.assetsDir = EGGFARM_SOURCE_ASSETS;
        app = std::make_unique<app::App>(o);
        if (!app->boot()) {
            error = app->error();
            return;
        }
        std::istringstream script(lateGameScript());
        std::ostringstream out, err;
        if (script::runHeadless(*app, script, out, err) != 0 || app->engine().sceneIndex() != 1)
            error = "the late-game script does not reach the farm: " + err.str();
    }
    ~LateFarm() {
        app.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }
    void frame() {
        app->clock += kFrame;
        app->frame(kFrame);
    }
};

void BM_FarmLateGameLogic(benchmark::State& state) {
    LateFarm farm;
    if (!farm.error.empty()) return state.SkipWithError(farm.error.c_str());
    for (auto _ : state) farm.frame();
}
BENCHMARK(BM_FarmLateGameLogic);

// The same frames at the game's pace, 61 a second, timing only the frames: the caches have
// gone cold in the wait, as they do in the window.
void BM_FarmLateGameLogicPaced(benchmark::State& state) {
    LateFarm farm;
    if (!farm.error.empty()) return state.SkipWithError(farm.error.c_str());
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (auto _ : state) {
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        std::this_thread::sleep_until(next);
        auto t = Clock::now();
        farm.frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t).count());
    }
}
BENCHMARK(BM_FarmLateGameLogicPaced)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// Arg 0: every frame drawn; arg 1: drawn only when it differs from the last.
void BM_FarmLateGameRendered(benchmark::State& state) {
    LateFarm farm;
    if (!farm.error.empty()) return state.SkipWithError(farm.error.c_str());
    render::SdlLibs libs;
    render::OffscreenRenderer off(540, 960, EGGFARM_SOURCE_ASSETS, nullptr);
    if (!libs.ok() || !off.ok()) return state.SkipWithError("no offscreen renderer");
    bool onlyIfChanged = state.range(0) == 1;
    long drawn = 0;
    engine::Engine& eng = farm.app->engine();
    eng.onRender = [&] {
        drawn += off.scene().draw(*eng.scene(), off.view(), eng.time(), {}, onlyIfChanged);
    };
    for (int i = 0; i < 10; ++i) farm.frame();  // rasterise the art once
    drawn = 0;
    for (auto _ : state) farm.frame();
    eng.onRender = nullptr;
    state.counters["drawn_share"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["copies"] = static_cast<double>(off.scene().lastFrame().size());
}
BENCHMARK(BM_FarmLateGameRendered)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
