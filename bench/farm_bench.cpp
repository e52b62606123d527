// The real farm late in a game (every ladder and shop item bought), one frame at a time: the
// game's logic alone, as headless runs it, and with each frame drawn offscreen by the software
// renderer, every frame or only when it changed (as the window does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <vector>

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

// Arg 0: every frame drawn; arg 1: drawn only when it differs from the last; arg 2: as a
// software window draws, only the areas that changed, into the pixels it keeps.
void BM_FarmLateGameRendered(benchmark::State& state) {
    LateFarm farm;
    if (!farm.error.empty()) return state.SkipWithError(farm.error.c_str());
    render::SdlLibs libs;
    render::OffscreenRenderer off(540, 960, EGGFARM_SOURCE_ASSETS, nullptr);
    if (!libs.ok() || !off.ok()) return state.SkipWithError("no offscreen renderer");
    bool onlyIfChanged = state.range(0) >= 1;
    if (state.range(0) == 2) off.scene().keepFrames(render::SceneRenderer::Keep::Target);
    long drawn = 0;
    double share = 0;
    engine::Engine& eng = farm.app->engine();
    eng.onRender = [&] {
        bool drew = off.scene().draw(*eng.scene(), off.view(), eng.time(), {}, onlyIfChanged);
        drawn += drew;
        if (drew) share += off.scene().redrawnShare();
    };
    for (int i = 0; i < 120; ++i) farm.frame();  // rasterise the art once, a breath included
    drawn = 0;
    share = 0;
    for (auto _ : state) farm.frame();
    eng.onRender = nullptr;
    state.counters["drawn_share"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["redrawn_share"] = benchmark::Counter(share, benchmark::Counter::kAvgIterations);
    state.counters["copies"] = static_cast<double>(off.scene().lastFrame().size());
}
BENCHMARK(BM_FarmLateGameRendered)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A minute of the late farm as the headless driver plays it: the frames and each frame's
// commit to the save on disk.
void BM_FarmLateGameHeadlessMinute(benchmark::State& state) {
    LateFarm farm;
    if (!farm.error.empty()) return state.SkipWithError(farm.error.c_str());
    for (auto _ : state) {
        std::istringstream script("wait 60\n");
        std::ostringstream out, err;
        if (script::runHeadless(*farm.app, script, out, err) != 0)
            return state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_FarmLateGameHeadlessMinute)->Unit(benchmark::kMillisecond);

// Yardsticks for the performance gate, measured in the same run as the game: work of the game's
// kind that no change to the game touches. Lookups and number formatting, as a frame's logic
// does them...
void BM_ReferenceLogic(benchmark::State& state) {
    std::unordered_map<std::string, double> values;
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) keys.push_back("referencekey" + std::to_string(i * 7919));
    for (const auto& k : keys) values[k] = static_cast<double>(k.size());
    for (auto _ : state) {
        double sum = 0;
        char buf[32];
        for (const auto& k : keys) {
            double v = values.find(k)->second * 1.37;
            sum += static_cast<double>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReferenceLogic);

// ...and SDL's software renderer copying and blending a screen's worth of pixels.
void BM_ReferenceBlit(benchmark::State& state) {
    render::SdlLibs libs;
    render::SurfacePtr target(
        SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    render::RendererPtr renderer(target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr);
    render::TexturePtr opaque(renderer ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                           SDL_TEXTUREACCESS_STATIC, 540, 960)
                                       : nullptr);
    render::TexturePtr sprite(renderer ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                           SDL_TEXTUREACCESS_STATIC, 135, 135)
                                       : nullptr);
    if (!libs.ok() || !opaque || !sprite) return state.SkipWithError("no software renderer");
    std::vector<Uint32> pixels(540 * 960, 0x80c08040u);
    SDL_UpdateTexture(opaque.get(), nullptr, pixels.data(), 540 * 4);
    SDL_UpdateTexture(sprite.get(), nullptr, pixels.data(), 135 * 4);
    SDL_SetTextureBlendMode(opaque.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_RenderCopy(renderer.get(), opaque.get(), nullptr, nullptr);
        for (int y = 0; y < 960; y += 135)
            for (int x = 0; x < 540; x += 135) {
                SDL_Rect at{x, y, 135, 135};
                SDL_RenderCopy(renderer.get(), sprite.get(), nullptr, &at);
            }
        SDL_RenderFlush(renderer.get());
    }
}
BENCHMARK(BM_ReferenceBlit)->Unit(benchmark::kMicrosecond);

}  // namespace
