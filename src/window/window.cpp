#include "window/window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "audio/music.h"
#include "core/keys.h"
#include "platform/ad_sdk.h"
#include "platform/bounded_read.h"
#include "render/scene_renderer.h"
#include "render/sdl_libs.h"
#include "render/test_ad.h"
#include "window/window_input.h"
#include "window/window_stats.h"

namespace window {

namespace {

using Clock = std::chrono::steady_clock;

// A stall (a dragged window, a breakpoint) must not turn into one huge step of game time.
constexpr double kMaxFrameDelta = 1.0 / 3;
// The pace when the game sets no frame rate and vertical sync is off.
constexpr int kDefaultFrameRate = 60;
// The pace while nobody can see the window: slow enough to cost next to nothing, fast enough
// that each step stays under kMaxFrameDelta, so game time runs on as usual.
constexpr int kHiddenFrameRate = 4;
constexpr int kHoldingFrameRate = 500;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The portrait canvas at its own size, or smaller to fit the screen.
SDL_Point initialWindowSize() {
    float scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
        scale = std::min(
            1.0f,
            std::min(usable.w / engine::kCanvasWidth, usable.h / engine::kCanvasHeight) * 0.92f);
    return {static_cast<int>(engine::kCanvasWidth * scale),
            static_cast<int>(engine::kCanvasHeight * scale)};
}

void setWindowIcon(SDL_Window* window, const std::string& assetsDir) {
    platform::FileRead file = platform::readBounded(assetsDir + "/art/app_icon.svg", 1 << 20);
    if (file.text.empty()) return;
    render::SurfacePtr icon = render::rasterise(file.text.data(), file.text.size(), 64, 64, true);
    if (icon) SDL_SetWindowIcon(window, icon.get());
}

// The game's sound effects, mixed over the music.
class WindowSounds : public core::SoundCues {
public:
    explicit WindowSounds(audio::Music& m) : music_(m) {}
    void play(core::Cue c) override { music_.playCue(c); }

private:
    audio::Music& music_;
};

class GameWindow {
public:
    explicit GameWindow(app::App& app) : app_(app) {}
    ~GameWindow() {
        app_.engine().onRender = nullptr;
        app_.services().sounds = nullptr;
        app_.device().setClipboardAccess(nullptr, nullptr);
    }
    bool open();
    int run();
    enum class Step { Ran, Paused, Ended };
    Step step();
    int finish();
    void pause(bool on);
    void resync();
    std::function<void()> fullscreenToggle;  // replaces the desktop's own

private:
    bool createRenderer(bool vsync);
    void readOutputSize();
    void toggleFullscreen();
    void handleEvents(InputActions& actions);
    void deliver(const InputActions& in);
    bool adShowing() const;
    void render();
    void present(bool whole);
    void pace();

    app::App& app_;
    render::WindowPtr window_;
    render::RendererPtr renderer_;
    std::unique_ptr<render::SceneRenderer> drawer_;
    InputRouter input_;
    audio::Music music_;
    WindowSounds sounds_{music_};
    PointerSpace space_;
    int vsync_ = -1;
    bool fullscreen_ = false;
    SDL_Rect windowed_{};
    Clock::time_point start_, last_, next_;
    bool hidden_ = false;
    bool redraw_ = true;  // draw the next frame even if it looks like the last
    bool adDrawn_ = false;
    bool adBeforeLastFrame_ = false;  // the ad showed when the last events were read
    bool presented_ = false;
    bool iconSet_ = false;
    bool softwareWindow_ = false;
    double drawSeconds_ = 0;
    std::unique_ptr<WindowStats> stats_ = WindowStats::fromEnvironment();
};

// Mesa's llvmpipe and softpipe run OpenGL on the processor: there a window costs several times
// what SDL's own software renderer costs (copying the kept frame to the screen alone takes a
// fifth of a core), so such a window draws in software unless a renderer was asked for.
bool emulatedGpu(SDL_Renderer* renderer) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info{};
    if ((asked && *asked) || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    std::string_view gpu = name ? reinterpret_cast<const char*>(name) : "";
    for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (gpu.find(cpu) != std::string_view::npos) return true;
    return false;
}

bool GameWindow::createRenderer(bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
    if (renderer_ && emulatedGpu(renderer_.get())) renderer_.reset();
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) return false;
    vsync_ = vsync ? 1 : 0;
    SDL_RendererInfo info;
    if (stats_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0) stats_->setRenderer(info.name);
    return true;
}

bool GameWindow::open() {
    if (stats_) stats_->mark("window_start");
    SDL_Point size = initialWindowSize();
    window_.reset(SDL_CreateWindow("Egg Farm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_ || !createRenderer(app_.engine().vSyncCount() > 0)) {
        std::cerr << "eggfarm: cannot open the window: " << SDL_GetError() << "\n";
        return false;
    }
    if (stats_) stats_->mark("renderer");
    SDL_SetWindowMinimumSize(window_.get(), 360, 640);  // the smallest screen labels fit
    setWindowIcon(window_.get(), app_.options().assetsDir);
    engine::Engine& eng = app_.engine();
    drawer_ = std::make_unique<render::SceneRenderer>(renderer_.get(), app_.options().assetsDir,
                                                      [&eng](const std::string& l) { eng.log(l); });
    drawer_->art().rasteriseInBackground();
    // A software window keeps its pixels between presents and can be updated in parts.
    SDL_RendererInfo info{};
    softwareWindow_ =
        SDL_GetRendererInfo(renderer_.get(), &info) == 0 && std::string(info.name) == "software";
    drawer_->keepFrames(softwareWindow_ ? render::SceneRenderer::Keep::Target
                                        : render::SceneRenderer::Keep::BackBuffer);
    eng.onRender = [this] { render(); };
    app_.services().sounds = &sounds_;
    app_.device().setClipboardAccess(
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
        [] {
            char* t = SDL_GetClipboardText();
            std::string text = t ? t : "";
            SDL_free(t);
            return text;
        });
    readOutputSize();
    if (stats_) stats_->mark("opened");
    start_ = Clock::now() -
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(app_.clock));
    last_ = next_ = Clock::now();
    return true;
}

void GameWindow::readOutputSize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (w <= 0 || h <= 0) return;
    if (w != space_.view.width || h != space_.view.height)
        SDL_RenderSetViewport(renderer_.get(), nullptr);  // some renderers keep the old one
    space_.view = render::View::fit(w, h, app_.engine().screen().safe);
    space_.pointScaleX = ww > 0 ? static_cast<float>(w) / ww : 1;
    space_.pointScaleY = wh > 0 ? static_cast<float>(h) / wh : 1;
    app_.engine().setScreenSize(w, h);
}

// Fullscreen as a borderless window over the whole display: unlike the window manager's
// fullscreen state it also works where no window manager runs (there the state is never
// applied and the picture stayed in the old window's corner).
void GameWindow::toggleFullscreen() {
    SDL_Window* w = window_.get();
    if (!fullscreen_) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &bounds) != 0) return;
        SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, bounds.x, bounds.y);
        SDL_SetWindowSize(w, bounds.w, bounds.h);
    } else {
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowSize(w, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    }
    fullscreen_ = !fullscreen_;
}

void GameWindow::handleEvents(InputActions& actions) {
    engine::Scene* scene = app_.engine().scene();
    auto buttonAt = [scene](engine::Vec2 p) -> std::string {
        const engine::Object* o = scene ? scene->buttonAt(p.x, p.y) : nullptr;
        return o && o->interactable ? o->name : std::string();
    };
    // The events read now were made while the last frame was on screen: an ad that opened in
    // that frame was not there yet when the player pressed.
    bool ad = adShowing();
    input_.setAdCovers(ad && adBeforeLastFrame_);
    adBeforeLastFrame_ = ad;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.handle(e, space_, buttonAt, actions);
}

bool GameWindow::adShowing() const {
    platform::AdSdk* ads = app_.ads();
    return ads && ads->view().showing;
}

// Presses go where they started; the back key goes to the test ad while it shows.
void GameWindow::deliver(const InputActions& in) {
    platform::AdSdk* ads = app_.ads();
    for (auto t : in.adTaps) {
        engine::Vec2 c = space_.view.toCanvas(t.x, t.y);  // the test ad lies in the column
        if (ads) ads->tap(c.x, c.y);
    }
    for (auto t : in.taps) app_.engine().queueTap(t.x, t.y);
    bool back = in.back && !(ads && ads->close());
    // The back key closes the panel on top first, as its "ok" would.
    engine::Scene* scene = app_.engine().scene();
    if (back && scene && scene->closeTopPanel()) back = false;
    app_.device().setBackKeyReleased(back);
}

// Presents only a frame that differs from the one on screen; a hidden window draws nothing.
void GameWindow::render() {
    if (hidden_) return;
    auto began = Clock::now();
    engine::Engine& eng = app_.engine();
    bool ad = adShowing();
    bool onlyIfChanged = !(redraw_ || ad || adDrawn_);
    bool drew = true;
    if (engine::Scene* scene = eng.scene()) {
        drew = drawer_->draw(*scene, space_.view, eng.time(), input_.pressed(), onlyIfChanged);
    } else {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
    }
    if (ad && drew) {
        const render::View& v = space_.view;
        render::drawTestAd(renderer_.get(), render::CanvasPlacement{v.scale, v.canvasX, v.canvasY},
                           app_.ads()->view(), app_.store().getInt(core::keys::dil.str()));
    }
    if (drew) {  // a held frame still owes the screen its redraw
        adDrawn_ = ad;
        redraw_ = false;
        present(ad);
    }
    presented_ = drew;
    // The icon waits for the first frame: the game shows sooner.
    if (drew && !iconSet_) {
        iconSet_ = true;
        setWindowIcon(window_.get(), app_.options().assetsDir);
    }
    drawSeconds_ = seconds(Clock::now() - began);
}

// A software window sends the X server (or compositor) only the parts that changed.
void GameWindow::present(bool whole) {
    const auto& areas = drawer_->redrawnAreas();
    if (!softwareWindow_ || whole || areas.empty()) {
        SDL_RenderPresent(renderer_.get());
        return;
    }
    SDL_RenderFlush(renderer_.get());
    if (SDL_UpdateWindowSurfaceRects(window_.get(), areas.data(), static_cast<int>(areas.size())))
        SDL_RenderPresent(renderer_.get());
}

void GameWindow::pace() {
    if (vsync_ > 0 && presented_) return;  // the present waited for the display
    int fps = hidden_ ? kHiddenFrameRate : app_.engine().targetFrameRate();
    // Waiting for art: look again soon, so the frame shows as soon as its art is there.
    if (!hidden_ && drawer_->holding()) fps = kHoldingFrameRate;
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (fps > 0 ? fps : kDefaultFrameRate)));
    next_ += period;
    auto now = Clock::now();
    if (next_ < now - period) next_ = now;  // fell behind: do not race to catch up
    std::this_thread::sleep_until(next_);
}

// The app's pause notice from outside the window's events (a browser tab hidden or shown).
void GameWindow::pause(bool on) {
    InputActions a;
    input_.setPaused(on, a);
    for (bool paused : a.pauses) app_.pause(paused);
    if (on) music_.setPlaying(false);
    last_ = next_ = Clock::now();
}

// The app's clock was moved on by someone else (a script command): real time goes on from there.
void GameWindow::resync() {
    auto now = Clock::now();
    start_ = now -
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(app_.clock));
    last_ = next_ = now;
}

GameWindow::Step GameWindow::step() {
    platform::BasicDevice& device = app_.device();
    InputActions in;
    handleEvents(in);
    if (in.toggleFullscreen) fullscreenToggle ? fullscreenToggle() : toggleFullscreen();
    for (bool paused : in.pauses) app_.pause(paused);
    if (in.quit) return Step::Ended;
    if (in.redraw) redraw_ = true;
    hidden_ = SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED);
    auto now = Clock::now();
    app_.clock = seconds(now - start_);  // the real-time counter runs on while paused
    if (input_.paused()) {
        music_.setPlaying(false);
        last_ = next_ = Clock::now();
        return Step::Paused;
    }
    deliver(in);
    readOutputSize();
    int wanted = app_.engine().vSyncCount() > 0 ? 1 : 0;
    if (wanted != vsync_ && SDL_RenderSetVSync(renderer_.get(), wanted) == 0) vsync_ = wanted;
    int scene = app_.engine().sceneIndex();
    presented_ = false;
    drawSeconds_ = 0;
    auto began = Clock::now();
    app_.frame(std::min(seconds(now - last_), kMaxFrameDelta));
    if (stats_) {
        stats_->frame(scene, seconds(Clock::now() - began), drawSeconds_, presented_,
                      drawer_->redrawnShare());
        if (stats_->texturesDue())
            stats_->textures({drawer_->art().size(), drawer_->art().pixelBytes(),
                              drawer_->text().size(), drawer_->text().pixelBytes()});
    }
    last_ = now;
    device.setBackKeyReleased(false);
    const engine::Scene* shown = app_.engine().scene();
    music_.setPlaying(audio::musicWanted(shown), audio::tuneOfScene(shown ? shown->index() : 0));
    return device.quitRequested() ? Step::Ended : Step::Ran;
}

int GameWindow::finish() {
    if (platform::AdSdk* ads = app_.ads()) ads->close();  // closing the window skips the ad
    app_.quit();
    if (stats_ && !stats_->write()) std::cerr << "eggfarm: cannot write the performance report\n";
    if (std::string why = app_.unsavedError(); !why.empty()) {
        std::cerr << "eggfarm: progress of this run is not saved: " << why << "\n";
        return 3;
    }
    return 0;
}

int GameWindow::run() {
    for (;;) {
        Step s = step();
        if (s == Step::Ended) break;
        if (s == Step::Paused)
            SDL_WaitEventTimeout(nullptr, 100);
        else
            pace();
    }
    return finish();
}

}  // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int runWindow(app::App& app) {
#if defined(__GLIBC__)
    // Each thread that allocates (the art workers, the sound, the cloud) would get its own
    // arena, and pages freed in one stay resident: one shared arena keeps ~10 MB less.
    mallopt(M_ARENA_MAX, 1);
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer draws straight into the window's own pixels; SDL would otherwise
    // probe OpenGL at start and may copy every frame through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    render::SdlLibs libs(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!libs.ok()) {
        std::cerr << "eggfarm: " << libs.error() << "\n";
        return 1;
    }
    int code = 1;
    {
        GameWindow window(app);
        if (window.open()) code = window.run();
    }
    render::releaseTestAdFonts();
    return code;
}

struct SteppedWindow::Impl {
    explicit Impl(app::App& app) : window(app) {}
    render::SdlLibs libs{SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO};
    GameWindow window;
};

SteppedWindow::SteppedWindow(app::App& app) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl_ = std::make_unique<Impl>(app);
}

SteppedWindow::~SteppedWindow() {
    impl_.reset();
    render::releaseTestAdFonts();
}

bool SteppedWindow::open() {
    if (!impl_->libs.ok()) {
        std::cerr << "eggfarm: " << impl_->libs.error() << "\n";
        return false;
    }
    return impl_->window.open();
}

bool SteppedWindow::step() {
    return impl_->window.step() != GameWindow::Step::Ended;
}

void SteppedWindow::pause(bool on) {
    impl_->window.pause(on);
}

void SteppedWindow::resync() {
    impl_->window.resync();
}

void SteppedWindow::setFullscreenToggle(std::function<void()> toggle) {
    impl_->window.fullscreenToggle = std::move(toggle);
}

int SteppedWindow::finish() {
    return impl_->window.finish();
}

}  // namespace window
