#pragma once
// Draws a scene's object tree: the world layer through the scene's camera across the whole
// target, then the UI layer anchored to the screen's edges (engine/screen_layout.h) on top.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "render/art.h"
#include "render/sdl_libs.h"
#include "render/style.h"
#include "render/text_cache.h"

namespace render {

// Canvas font sizes times this are pixels at a scale of 1: the game's 12 to 25 read well on a
// phone-sized window, and a label that outgrows its box still shrinks to fit.
constexpr float kFontScale = 1.25f;

// The output and how the interface scales on it: the centred canvas column holds the panels
// (and the test ad); bars and full-screen layers are anchored beyond it.
struct View {
    int width = 540, height = 960;   // output pixels
    float canvasX = 0, canvasY = 0;  // the centred column's top-left corner in output pixels
    float scale = 1;                 // output pixels per canvas unit
    engine::Insets safe;             // output pixels kept free at the edges
    static View fit(int width, int height, const engine::Insets& safe = {});
    engine::Screen screen() const { return {width, height, safe}; }
    engine::Vec2 toCanvas(float px, float py) const {
        return {(px - canvasX) / scale, (py - canvasY) / scale};
    }
};

// One step of a frame, in whole output pixels: a texture copy, or a fill of the whole output
// (the dimming under the panel on top).
struct DrawCall {
    SDL_Texture* texture = nullptr;  // null: a fill of `colour`
    SDL_Rect src{0, 0, 0, 0};        // w == 0: the whole texture
    SDL_Rect dst{0, 0, 0, 0};
    double angle = 0;
    SDL_Point pivot{0, 0};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    uint8_t alpha = 255, tint = 255;
    SDL_Color colour{0, 0, 0, 0};
    bool clipped = false;        // cut at the canvas
    SDL_Rect solid{0, 0, 0, 0};  // where its pixels are all opaque (follows from texture and dst)
    bool oneToOne = false;       // each texel lands on one pixel, unturned (follows from the rest)
};
bool operator==(const DrawCall& a, const DrawCall& b);

// Where a label's text may stand: its box, less side margins inside a button so that the text
// keeps clear of the border; and a button's own caption box (below its icon when it has one).
engine::Rect labelTextBox(const engine::Object& label, const engine::Rect& box, float scale);
engine::Rect captionTextBox(const engine::Object& button, const engine::Rect& face, float scale);
// The text request of a label or button caption drawn in a box on a view of this scale.
TextRequest textRequestOf(const engine::Object& o, const engine::Rect& textBox, float scale);

class SceneRenderer {
public:
    using Logger = std::function<void(const std::string&)>;
    SceneRenderer(SDL_Renderer* renderer, const std::string& assetsDir, Logger log);

    // Clears the target and draws the scene at a game time; `pressed` names the button held down.
    // With `onlyIfChanged`, a frame that would show exactly what the last one showed is not drawn
    // again and the call returns false (the target still holds the last frame).
    bool draw(engine::Scene& scene, const View& view, double gameTime,
              const std::string& pressed = {}, bool onlyIfChanged = false);
    // The copies the last frame was made of, after dropping what cannot be seen.
    const std::vector<DrawCall>& lastFrame() const { return shown_; }
    // Where the last frame stays between draws, so that only what changed is drawn again:
    // nowhere (each frame is drawn whole), in a texture of its own that is then copied whole to
    // the target (a GPU window loses its screen buffer at every present), or on the target
    // itself (a software window or surface, whose pixels stay).
    enum class Keep { Nothing, BackBuffer, Target };
    void keepFrames(Keep keep);
    // The areas of the target that the last frame drawn changed, and their share of it.
    const std::vector<SDL_Rect>& redrawnAreas() const { return redrawn_; }
    // True while the last draw kept the screen as it was, waiting for art.
    bool holding() const { return holding_; }
    double redrawnShare() const;

    TextCache& text() { return text_; }
    ArtCache& art() { return art_; }

private:
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };
    // The scene's backdrop words, read once per scene: every frame draws it.
    struct Backdrop {
        const engine::Scene* scene = nullptr;
        std::string name, side;
        Rgba sky, skyHorizon, ground, groundHorizon;
        float top = 0, horizon = 0, bottom = 0;  // world units
        float artWidth = 0, sideWidth = 0;
    };
    const Backdrop& backdropOf(const engine::Scene& scene);
    void clearBackdrop(engine::Scene& scene);
    void drawSides(const std::string& art, float artWidth, float sideWidth, float top,
                   float bottom);
    void band(float y0, float y1, Rgba from, Rgba to);
    void dimScreen();
    void visit(const engine::Object& o, engine::Layer layer);
    void zoomCalls(size_t first, const Box& about, float zoom);
    void drawObject(const engine::Object& o);
    Box boxOf(const engine::Object& o) const;
    void drawBody(const engine::Object& o, const Look& look, const Box& b, float alpha);
    void drawButton(const engine::Object& o, const Look& look, const Box& b);
    void drawSlider(const engine::Object& o, const Look& look, const Box& b);
    void drawTilted(const std::string& art, SDL_Texture* t, const SDL_Rect& at, int degrees,
                    const SDL_FPoint& pivot, float alpha);
    void drawFlame(const Box& b, float flame, float alpha);
    void drawText(const std::string& text, int fontSize, const Look& look, const Box& b,
                  float alpha, float zoom = 1);
    void drawPopups(const engine::Scene& scene);
    void drawArt(const std::string& name, const Box& b, float alpha, uint8_t tint = 255);
    Shape shapeOf(const Look& look, const Box& b) const;
    static SDL_Rect pixelRect(const Box& b);
    void copy(SDL_Texture* t, const Box& b, float alpha, uint8_t tint = 255, double angle = 0,
              const SDL_FPoint* pivot = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);
    void push(DrawCall c);
    const std::vector<const engine::Object*>& rootsOf(const engine::Scene& scene);
    void dropHidden();
    bool drawWhole(bool onlyIfChanged);
    bool drawChanges(bool onlyIfChanged);
    bool prepareBackBuffer();
    std::vector<SDL_Rect> changedAreas(const std::vector<DrawCall>& before,
                                       const std::vector<DrawCall>& after,
                                       const SDL_Rect& output) const;
    static std::vector<SDL_Rect> merged(std::vector<SDL_Rect> rects);
    bool hidesAll(size_t call, const SDL_Rect& area) const;
    void execute(const SDL_Rect& area);

    SDL_Renderer* renderer_;
    Fonts fonts_;
    TextCache text_;
    ArtCache art_;
    Logger log_;
    bool fontReported_ = false;
    bool software_ = false;  // the software renderer, which scales and turns copies slowly
    float fade_ = 1;         // the dimming of the subtree being drawn
    float scale_ = 1;        // output pixels per canvas unit of the object being drawn
    const engine::Object* unposed_ = nullptr;  // drawn at rest: its subtree is zoomed whole
    // The frame being drawn.
    engine::Scene* scene_ = nullptr;
    View view_;
    std::optional<engine::ScreenLayout> layout_;
    double time_ = 0;
    std::string pressed_;
    bool clipped_ = false;
    SDL_Rect canvas_{0, 0, 0, 0};
    std::vector<DrawCall> calls_, shown_;
    std::vector<SDL_Rect> reached_;  // what each of calls_ can touch inside its clip
    int shownW_ = 0, shownH_ = 0;
    bool holding_ = false, holdSpent_ = false;
    std::chrono::steady_clock::time_point heldSince_;
    Keep keep_ = Keep::Nothing;
    bool keptValid_ = false;  // the kept pixels show shown_
    TexturePtr backBuffer_;
    std::vector<SDL_Rect> redrawn_;
    // Roots in draw order, sorted again only when the scene's tree changes.
    std::vector<const engine::Object*> roots_;
    uint64_t rootsVersion_ = 0;
    std::string drawnScene_;  // a scene left drops its textures
    Backdrop backdrop_;
};

// A software renderer on a surface: no window and no display needed.
class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height, const std::string& assetsDir,
                      SceneRenderer::Logger log, const engine::Insets& safe = {});
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Draws the engine's current scene at its game time (nothing but black without a scene).
    void draw(engine::Engine& engine);
    SDL_Surface* surface() { return surface_.get(); }
    SDL_Renderer* renderer() { return renderer_.get(); }
    SceneRenderer& scene() { return *scene_; }
    const View& view() const { return view_; }

private:
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;
    View view_;
    std::string error_;
};

}  // namespace render
