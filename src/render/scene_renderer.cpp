#include "render/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "render/anim.h"
#include "render/png.h"
#include "render/test_ad.h"

namespace render {

namespace {

using engine::Kind;
using engine::Layer;
using engine::Object;

constexpr int kDefaultLabelSize = 14;
// Main-thread time a frame may spend turning finished art into textures.
constexpr double kAdoptSeconds = 0.004;
// How long the screen may keep the last frame while new art is still being made, before the
// frame is drawn with what there is.
constexpr std::chrono::milliseconds kMaxHold{500};
constexpr float kShortFade = 0.5f;
// Sprites up to this size spin through textures turned in steps of this many degrees.
constexpr int kTurnedMaxPixels = 48 * 48;
constexpr int kTurnStep = 3;
// A sprite tilted about its feet (a pecking hen) takes its art turned once for every this many
// degrees: a peck turns it about two degrees a frame at its fastest, so the steps do not show.
constexpr int kTiltedMaxPixels = 256 * 256;
constexpr int kTiltStep = 2;
constexpr int kDefaultCaptionSize = 20;
constexpr Rgba kGreyFill{0xa6, 0xa6, 0xa6, 255};
constexpr Rgba kGreyBorder{0x7d, 0x7d, 0x7d, 255};
constexpr Rgba kPlaceholderFill{0xd8, 0xd8, 0xd8, 255};
constexpr Rgba kPlaceholderBorder{0x9a, 0x9a, 0x9a, 255};

// std::lround without the call into the maths library (it is asked for every edge of every copy
// of every frame): halves away from zero, the same result for every float a screen can hold.
int rounded(float v) {
    if (!(std::fabs(v) < 1e9f)) return static_cast<int>(std::lround(v));
    auto whole = static_cast<int>(v);
    float part = v - static_cast<float>(whole);  // exact
    return whole + (part >= 0.5f ? 1 : 0) - (part <= -0.5f ? 1 : 0);
}

uint8_t alphaByte(float alpha) {
    return static_cast<uint8_t>(rounded(std::clamp(alpha, 0.0f, 1.0f) * 255));
}

int pixels(float v) {
    return std::max(1, rounded(v));
}

// An angle in degrees to the nearest step, in [0, 360).
int steppedDegrees(float angle, int step) {
    float turn = std::fmod(angle, 360.0f);
    return rounded((turn < 0 ? turn + 360 : turn) / step) * step % 360;
}

}  // namespace

engine::Rect labelTextBox(const Object& label, const engine::Rect& b, float s) {
    bool inButton = label.parent && label.parent->kind == Kind::Button;
    if (!inButton || b.w <= 0 || b.h <= 0) return b;
    float mx = std::min(6 * s, b.w / 4);
    return {b.x + mx, b.y, b.w - 2 * mx, b.h};
}

engine::Rect captionTextBox(const Object& button, const engine::Rect& face, float s) {
    if (!lookOf(button).icon)
        return {face.x + 6 * s, face.y + 3 * s, face.w - 12 * s, face.h - 6 * s};
    return {face.x + 3 * s, face.y + face.h * 0.62f, face.w - 6 * s, face.h * 0.34f};
}

TextRequest textRequestOf(const Object& o, const engine::Rect& box, float scale) {
    Look look = lookOf(o);
    int size = o.fontSize > 0           ? o.fontSize
               : o.kind == Kind::Button ? kDefaultCaptionSize
                                        : kDefaultLabelSize;
    TextRequest r;
    r.text = o.text;
    r.pixels = pixels(size * kFontScale * scale);
    r.colour = look.text;
    r.boxW = box.w > 0 ? pixels(box.w) : 0;
    r.boxH = box.h > 0 ? pixels(box.h) : 0;
    r.align = look.align;
    r.bold = look.bold;
    return r;
}

View View::fit(int width, int height, const engine::Insets& safe) {
    View v;
    v.width = width;
    v.height = height;
    v.safe = safe;
    engine::ScreenLayout l(v.screen(), engine::Camera{});
    v.scale = l.scale();
    v.canvasX = l.columnX();
    v.canvasY = l.columnY();
    return v;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& assetsDir, Logger log)
    : renderer_(renderer),
      text_(renderer, fonts_),
      art_(renderer, assetsDir + "/art", log),
      log_(std::move(log)) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                std::string_view(info.name) == "software";
}

bool operator==(const DrawCall& a, const DrawCall& b) {
    auto same = [](const SDL_Rect& p, const SDL_Rect& q) {
        return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
    };
    auto sameColour = [](const SDL_Color& p, const SDL_Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    return a.texture == b.texture && same(a.src, b.src) && same(a.dst, b.dst) &&
           sameColour(a.colour, b.colour) && a.angle == b.angle && a.pivot.x == b.pivot.x &&
           a.pivot.y == b.pivot.y && a.flip == b.flip && a.blend == b.blend && a.alpha == b.alpha &&
           a.tint == b.tint && a.clipped == b.clipped;
}

bool SceneRenderer::draw(engine::Scene& scene, const View& view, double gameTime,
                         const std::string& pressed, bool onlyIfChanged) {
    if (!fonts_.ok() && !fontReported_ && log_) {
        fontReported_ = true;
        log_(fonts_.error() + "; labels are not drawn");
    }
    art_.adopt(kAdoptSeconds);
    scene_ = &scene;
    view_ = view;
    time_ = gameTime;
    pressed_ = pressed;
    canvas_ = {rounded(view.canvasX), rounded(view.canvasY),
               pixels(engine::kCanvasWidth * view.scale),
               pixels(engine::kCanvasHeight * view.scale)};
    calls_.clear();
    // The interface is anchored to the screen's edges, so neither layer is cut at the canvas.
    clipped_ = false;
    clearBackdrop(scene);
    const auto& roots = rootsOf(scene);
    for (const Object* o : roots) visit(*o, Layer::World);
    layout_.emplace(view.screen(), scene.camera(), scene.plan());
    // The panel on top dims everything beneath it, a panel below and the "+N" of taps included.
    const Object* top = scene.topPanel();
    for (const Object* o : roots) {
        if (o == top) {
            drawPopups(scene);
            dimScreen();
        }
        visit(*o, Layer::UI);
    }
    if (!top) drawPopups(scene);
    dropHidden();
    if (scene.name() != drawnScene_) {
        // The last frame shown may name the dropped textures: the next one is drawn whole.
        drawnScene_ = scene.name();
        art_.dropUnusedThisFrame();
        shown_.clear();
        keptValid_ = false;
    }
    scene_ = nullptr;
    // Starting, entering a scene or opening a panel: the screen keeps what it shows until the
    // new art is made, rather than showing a frame with holes.
    auto now = std::chrono::steady_clock::now();
    if (!art_.waiting()) {
        holding_ = holdSpent_ = false;
    } else if (!holding_ && !holdSpent_) {
        holding_ = true;
        heldSince_ = now;
    }
    if (holding_ && now - heldSince_ < kMaxHold) return false;  // the caches do not age either
    holdSpent_ = holdSpent_ || holding_;
    holding_ = false;
    text_.endFrame();
    art_.endFrame();
    scene_ = nullptr;
    bool resized = shownW_ != view.width || shownH_ != view.height;
    bool kept = keep_ == Keep::Target || (keep_ == Keep::BackBuffer && prepareBackBuffer());
    bool drew =
        kept ? drawChanges(onlyIfChanged && !resized) : drawWhole(onlyIfChanged && !resized);
    std::swap(calls_, shown_);
    shownW_ = view.width;
    shownH_ = view.height;
    return drew;
}

bool SceneRenderer::drawWhole(bool onlyIfChanged) {
    if (onlyIfChanged && calls_ == shown_) return false;
    SDL_Rect output{0, 0, view_.width, view_.height};
    execute(output);
    SDL_RenderSetClipRect(renderer_, nullptr);
    redrawn_ = {output};
    return true;
}

// The kept frame is the last one, so only the areas where they differ are drawn again.
bool SceneRenderer::drawChanges(bool onlyIfChanged) {
    SDL_Rect output{0, 0, view_.width, view_.height};
    std::vector<SDL_Rect> areas;
    if (onlyIfChanged && keptValid_)
        areas = changedAreas(shown_, calls_, output);
    else
        areas = {output};
    if (areas.empty()) return false;
    keptValid_ = true;
    redrawn_ = areas;
    if (keep_ == Keep::BackBuffer) SDL_SetRenderTarget(renderer_, backBuffer_.get());
    for (const SDL_Rect& a : areas) execute(a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (keep_ == Keep::BackBuffer) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, backBuffer_.get(), nullptr, nullptr);
        redrawn_ = {output};  // all of the screen was copied
    }
    return true;
}

void SceneRenderer::keepFrames(Keep keep) {
    keep_ = keep;
    keptValid_ = false;
    backBuffer_.reset();
}

double SceneRenderer::redrawnShare() const {
    double drawn = 0;
    for (const SDL_Rect& a : redrawn_) drawn += static_cast<double>(a.w) * a.h;
    return shownW_ > 0 && shownH_ > 0 ? drawn / (static_cast<double>(shownW_) * shownH_) : 1;
}

bool SceneRenderer::prepareBackBuffer() {
    int w = 0, h = 0;
    if (backBuffer_) SDL_QueryTexture(backBuffer_.get(), nullptr, nullptr, &w, &h);
    if (backBuffer_ && w == view_.width && h == view_.height) return true;
    backBuffer_.reset();
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    // The window's own format makes the copy to the screen a plain one.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    Uint32 format =
        window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    SDL_RendererInfo info{};
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        format = SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0
                     ? info.texture_formats[0]
                     : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    backBuffer_.reset(
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, view_.width, view_.height));
    if (!backBuffer_) return false;
    // Copied whole to the screen at its own size: no blending, and no filtering to pay for.
    SDL_SetTextureBlendMode(backBuffer_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(backBuffer_.get(), SDL_ScaleModeNearest);
    keptValid_ = false;
    return true;
}

// Children are listed in file order already; roots (clones among them) need sorting.
const std::vector<const Object*>& SceneRenderer::rootsOf(const engine::Scene& scene) {
    if (rootsVersion_ == scene.treeVersion()) return roots_;
    rootsVersion_ = scene.treeVersion();
    roots_.clear();
    for (const auto& o : scene.objects())
        if (!o->parent) roots_.push_back(o.get());
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const Object* a, const Object* b) { return a->order < b->order; });
    return roots_;
}

namespace {

// Asked for every copy in every redrawn area: inline, not a call into SDL.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// For rectangles that are not empty: small enough to be inlined in the loop over every copy.
bool meets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The pixels a call surely paints over, whatever lies beneath: an opaque copy's or fill's
// rectangle, or the opaque part of a blended copy.
SDL_Rect hides(const DrawCall& c) {
    if (c.angle != 0) return {};
    return c.blend == SDL_BLENDMODE_NONE ? c.dst : c.solid;
}

// The pixels a copy can touch: its rectangle, or for a turned copy the box round its turned
// corners (clockwise about the pivot, as SDL turns it), a pixel wider for the smoothing.
SDL_Rect reach(const DrawCall& c) {
    if (c.angle == 0) return c.dst;
    SDL_Rect r = tiltedBox(c.dst.w, c.dst.h, c.angle, c.pivot);
    return {c.dst.x + c.pivot.x + r.x, c.dst.y + c.pivot.y + r.y, r.w, r.h};
}

}  // namespace

// Where two frames differ: the copies of either that the other lacks, matched in draw order
// (a copy that moves in the order counts as changed). Outside these areas both frames are the
// same copies in the same order, so the same pixels.
std::vector<SDL_Rect> SceneRenderer::changedAreas(const std::vector<DrawCall>& before,
                                                  const std::vector<DrawCall>& after,
                                                  const SDL_Rect& output) const {
    std::vector<SDL_Rect> areas;
    auto add = [&](const DrawCall& c) {
        SDL_Rect a = intersect(reach(c), c.clipped ? canvas_ : output);
        if (a.w > 0 && a.h > 0) areas.push_back(a);
    };
    size_t next = 0;
    for (const DrawCall& c : after) {
        size_t j = next;
        while (j < before.size() && !(before[j] == c)) ++j;
        if (j == before.size()) {
            add(c);
            continue;
        }
        for (size_t k = next; k < j; ++k) add(before[k]);
        next = j + 1;
    }
    for (size_t k = next; k < before.size(); ++k) add(before[k]);
    return merged(std::move(areas));
}

// Overlapping areas become their union; past a handful, one box holds them all.
std::vector<SDL_Rect> SceneRenderer::merged(std::vector<SDL_Rect> rects) {
    constexpr size_t kMaxAreas = 24;
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < rects.size() && !again; ++i)
            for (size_t j = i + 1; j < rects.size() && !again; ++j)
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    again = true;
                }
    }
    if (rects.size() > kMaxAreas) {
        SDL_Rect all = rects[0];
        for (const SDL_Rect& r : rects) SDL_UnionRect(&all, &r, &all);
        rects = {all};
    }
    return rects;
}

// Drops the copies that land outside their clip or wholly under a later opaque copy: nothing of
// them would reach the screen.
void SceneRenderer::dropHidden() {
    SDL_Rect output{0, 0, view_.width, view_.height};
    std::vector<SDL_Rect> covers;
    std::vector<DrawCall> kept;
    kept.reserve(calls_.size());
    reached_.clear();
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        SDL_Rect area = intersect(reach(*it), it->clipped ? canvas_ : output);
        if (area.w <= 0 || area.h <= 0) continue;
        if (std::any_of(covers.begin(), covers.end(),
                        [&](const SDL_Rect& c) { return contains(c, area); }))
            continue;
        SDL_Rect cover = intersect(hides(*it), it->clipped ? canvas_ : output);
        if (cover.w > 0 && cover.h > 0) covers.push_back(cover);
        kept.push_back(*it);
        reached_.push_back(area);
    }
    calls_.assign(kept.rbegin(), kept.rend());
    std::reverse(reached_.begin(), reached_.end());
}

// True when a call paints every pixel of an area inside its reach with opaque ones: a plain
// copy, or a blended one whose texels there are all opaque.
bool SceneRenderer::hidesAll(size_t call, const SDL_Rect& area) const {
    const DrawCall& c = calls_[call];
    if (!contains(reached_[call], area)) return false;
    if (contains(hides(c), area)) return true;
    if (!c.oneToOne || c.alpha != 255) return false;
    SDL_Rect texels{area.x - c.dst.x + c.src.x, area.y - c.dst.y + c.src.y, area.w, area.h};
    return opaqueWithin(c.texture, texels);
}

// Clears an area and draws in it every copy that reaches it.
void SceneRenderer::execute(const SDL_Rect& area) {
    SDL_Rect output{0, 0, view_.width, view_.height};
    // Nothing under the last opaque copy that covers the whole area shows: start there, without
    // clearing the area first.
    size_t first = calls_.size();
    while (first > 0) {
        if (hidesAll(--first, area)) break;
        if (first == 0) {
            SDL_RenderSetClipRect(renderer_, &area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &area);
        }
    }
    for (size_t i = first; i < calls_.size(); ++i) {
        if (!meets(reached_[i], area)) continue;
        SDL_Rect touched = intersect(reached_[i], area);
        if (touched.w <= 0 || touched.h <= 0) continue;
        const DrawCall& c = calls_[i];
        SDL_Rect clip = intersect(area, c.clipped ? canvas_ : output);
        SDL_RenderSetClipRect(renderer_, &clip);
        if (!c.texture) {
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRect(renderer_, &c.dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            continue;
        }
        // Opaque texels blend to themselves: where all it touches is opaque, a copy is a plain
        // one, which the software renderer makes several times faster.
        SDL_BlendMode blend = c.blend;
        if (blend == SDL_BLENDMODE_BLEND && c.tint == 255 && hidesAll(i, touched))
            blend = SDL_BLENDMODE_NONE;
        SDL_SetTextureAlphaMod(c.texture, c.alpha);
        SDL_SetTextureColorMod(c.texture, c.tint, c.tint, c.tint);
        SDL_SetTextureBlendMode(c.texture, blend);
        const SDL_Rect* src = c.src.w > 0 ? &c.src : nullptr;
        if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
            SDL_RenderCopy(renderer_, c.texture, src, &c.dst);
        else
            SDL_RenderCopyEx(renderer_, c.texture, src, &c.dst, c.angle, &c.pivot, c.flip);
    }
}

void SceneRenderer::push(DrawCall c) {
    if ((!c.texture && c.colour.a == 0) || c.alpha == 0 || c.dst.w <= 0 || c.dst.h <= 0) return;
    c.clipped = clipped_;
    calls_.push_back(c);
}

void SceneRenderer::dimScreen() {
    DrawCall c;
    c.dst = {0, 0, view_.width, view_.height};
    c.colour = {0x1e, 0x14, 0x0e, 0x70};
    push(c);
}

// Sky above the horizon and ground below it, for the screen beyond the world's art.
const SceneRenderer::Backdrop& SceneRenderer::backdropOf(const engine::Scene& scene) {
    if (backdrop_.scene == &scene && backdrop_.name == scene.name()) return backdrop_;
    auto text = [&scene](const char* key, const char* fallback) {
        auto it = scene.backdrop.find(key);
        return it == scene.backdrop.end() ? std::string(fallback) : it->second;
    };
    auto colour = [&text](const char* key, const char* fallback) {
        return parseColour(text(key, fallback)).value_or(Rgba{0, 0, 0, 255});
    };
    auto number = [&text](const char* key) { return std::strtof(text(key, "0").c_str(), nullptr); };
    Backdrop& b = backdrop_;
    b.scene = &scene;
    b.name = scene.name();
    b.sky = colour("sky", "#000000");
    b.ground = colour("ground", "#000000");
    b.skyHorizon = colour("sky_horizon", text("sky", "#000000").c_str());
    b.groundHorizon = colour("ground_horizon", text("ground", "#000000").c_str());
    b.top = number("top");
    b.horizon = number("horizon");
    b.bottom = number("bottom");
    b.side = text("side", "");
    b.artWidth = number("art_width");
    b.sideWidth = number("side_width");
    return b;
}

void SceneRenderer::clearBackdrop(engine::Scene& scene) {
    const Backdrop& d = backdropOf(scene);
    auto screenY = [this, &scene](float y) {
        return scene.camera()
            .worldToScreen(0, y, static_cast<float>(view_.width), static_cast<float>(view_.height))
            .y;
    };
    // Sky down to the horizon and ground below it, each a gradient over the art's own span
    // ("top" to "horizon", "horizon" to "bottom") and flat beyond it.
    float top = screenY(d.top), horizon = screenY(d.horizon), bottom = screenY(d.bottom);
    band(0, top, d.sky, d.sky);
    band(top, horizon, d.sky, d.skyHorizon);
    band(horizon, bottom, d.groundHorizon, d.ground);
    band(bottom, static_cast<float>(view_.height), d.ground, d.ground);
    drawSides(d.side, d.artWidth, d.sideWidth, top, bottom);
}

// A screen wider than the world's art sees the strip that continues it, repeated out to the
// edges on both sides at the art's own scale (never the art stretched).
void SceneRenderer::drawSides(const std::string& art, float artWidth, float sideWidth, float top,
                              float bottom) {
    if (art.empty() || artWidth <= 0 || sideWidth <= 0 || bottom <= top) return;
    const engine::Camera& cam = scene_->camera();
    auto W = static_cast<float>(view_.width), H = static_cast<float>(view_.height);
    float left = cam.worldToScreen(-artWidth / 2, 0, W, H).x;
    float right = cam.worldToScreen(artWidth / 2, 0, W, H).x;
    float step = cam.worldToScreen(sideWidth, 0, W, H).x - cam.worldToScreen(0, 0, W, H).x;
    if (step < 1) return;
    // A side that rounds to no pixel of the screen (the window has the canvas's shape) is not
    // drawn, so its art, a screen's height of it, is not made either.
    Box nearRight{right, top, step, bottom - top}, nearLeft{left - step, top, step, bottom - top};
    SDL_Rect r = pixelRect(nearRight), l = pixelRect(nearLeft);
    if (r.x >= view_.width && l.x + l.w <= 0) return;
    SDL_Texture* t = art_.file(art, pixels(step), pixels(bottom - top));
    if (!t) return;  // still being made, or missing: the bands stand in
    for (float x = right; x < W; x += step) copy(t, {x, top, step, bottom - top}, 1);
    for (float x = left - step; x + step > 0; x -= step) copy(t, {x, top, step, bottom - top}, 1);
}

// A band is a copy like any other, so that the art over it hides it. The software renderer
// shades triangles slowly (milliseconds a frame for a whole screen), so a flat band is a fill
// and a gradient one column of pixels stretched across the screen.
void SceneRenderer::band(float y0, float y1, Rgba from, Rgba to) {
    y0 = std::max(0.0f, y0);
    y1 = std::min(static_cast<float>(view_.height), y1);
    if (y1 <= y0) return;
    from.a = to.a = 255;
    Box b{0, y0, static_cast<float>(view_.width), y1 - y0};
    if (from == to) {
        DrawCall c;
        int top = rounded(y0);
        c.dst = {0, top, view_.width, rounded(y1) - top};
        c.colour = {from.r, from.g, from.b, 255};
        c.blend = SDL_BLENDMODE_NONE;
        return push(c);
    }
    Shape column;
    column.w = 1;
    column.h = pixels(y1 - y0);
    column.fill = from;
    column.fill2 = to;
    copy(art_.shape(column), b, 1);
}

// "+N" rising from where the finger was and fading, a dark shadow under golden text.
void SceneRenderer::drawPopups(const engine::Scene& scene) {
    float s = scale_ = view_.scale;
    for (const engine::Popup& p : scene.popups()) {
        double age = time_ - p.startedAt;
        if (age < 0 || age > engine::Popup::kSeconds) continue;
        float t = static_cast<float>(age / engine::Popup::kSeconds);
        Look look;
        look.align = Align::Center;
        look.bold = true;
        float rise = 70 * s * t;
        Box b{p.at.x - 120 * s, p.at.y - 50 * s - rise, 240 * s, 40 * s};
        float alpha = t < 0.6f ? 1 : (1 - t) / 0.4f;
        look.text = Rgba{0x3b, 0x2a, 0x20, 255};
        drawText(p.text, 26, look, {b.x + 2 * s, b.y + 2 * s, b.w, b.h}, alpha * 0.8f);
        look.text = Rgba{0xf4, 0xc4, 0x30, 255};
        drawText(p.text, 26, look, b, alpha);
    }
}

void SceneRenderer::visit(const Object& o, Layer layer) {
    if (!o.activeSelf || o.destroyed || o.kind == Kind::Template) return;
    // A price the player cannot pay yet is dimmed with all it holds; a finished one ("MAX")
    // drops its currency icon.
    PriceState price = priceStateOf(o);
    float fadeBefore = fade_;
    if (price == PriceState::Short) fade_ *= kShortFade;
    // A panel that pulses takes what it holds along, so that its text never leaves the bubble.
    float zoom = 1;
    if (o.layer == Layer::UI && o.layer == layer && !o.children.empty() && !o.animState.empty()) {
        Pose p = poseFor(o.animState, time_ - o.animStartedAt);
        if (p.scaleX == p.scaleY && p.angle == 0 && p.dx == 0 && p.dy == 0) zoom = p.scaleX;
    }
    size_t first = calls_.size();
    const Object* unposedBefore = unposed_;
    if (zoom != 1) unposed_ = &o;
    if (o.layer == layer && o.kind != Kind::SpawnPoint) drawObject(o);
    for (const Object* c : o.children)
        if (!(price == PriceState::Max && c->kind == Kind::Sprite)) visit(*c, layer);
    unposed_ = unposedBefore;
    if (zoom != 1) zoomCalls(first, boxOf(o), zoom);
    fade_ = fadeBefore;
}

// Scales the copies made since `first` about the centre of a box.
void SceneRenderer::zoomCalls(size_t first, const Box& about, float zoom) {
    float cx = about.x + about.w / 2, cy = about.y + about.h / 2;
    for (size_t i = first; i < calls_.size(); ++i) {
        SDL_Rect& d = calls_[i].dst;
        int x0 = rounded(cx + (d.x - cx) * zoom);
        int y0 = rounded(cy + (d.y - cy) * zoom);
        int x1 = rounded(cx + (d.x + d.w - cx) * zoom);
        int y1 = rounded(cy + (d.y + d.h - cy) * zoom);
        d = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
        calls_[i].pivot = {d.w / 2, d.h / 2};
        // Scaled, its texels no longer land where its opaque part was found.
        calls_[i].solid = {};
        calls_[i].oneToOne = false;
    }
}

SceneRenderer::Box SceneRenderer::boxOf(const Object& o) const {
    if (o.layer == Layer::UI) {
        engine::Rect r = layout_->rectOf(o);
        return {r.x, r.y, r.w, r.h};
    }
    const engine::Camera& cam = scene_->camera();
    float W = static_cast<float>(view_.width), H = static_cast<float>(view_.height);
    float ppu = H / (2 * cam.orthoSize);
    engine::Vec2 c = cam.worldToScreen(o.x, o.y, W, H);
    return {c.x - o.w * ppu / 2, c.y - o.h * ppu / 2, o.w * ppu, o.h * ppu};
}

void SceneRenderer::drawObject(const Object& o) {
    // Only a label may go without a size: its text then stands at its natural size.
    if (o.kind != Kind::Label && (o.w <= 0 || o.h <= 0)) return;
    Look look = lookOf(o);
    look.opacity *= fade_;
    if (look.opacity <= 0) return;  // a see-through tap area shows nothing: no art is made for it
    Box b = boxOf(o);
    scale_ = o.layer == Layer::UI ? layout_->scaleOf(o) : view_.scale;
    switch (o.kind) {
        case Kind::Button:
            drawButton(o, look, b);
            break;
        case Kind::Slider:
            drawSlider(o, look, b);
            break;
        case Kind::Label: {
            drawBody(o, look, b, look.opacity);
            engine::Rect t = labelTextBox(o, {b.x, b.y, b.w, b.h}, scale_);
            drawText(o.text, o.fontSize > 0 ? o.fontSize : kDefaultLabelSize, look,
                     {t.x, t.y, t.w, t.h}, look.opacity,
                     poseFor(o.animState, time_ - o.animStartedAt).scaleY);
            break;
        }
        default:
            drawBody(o, look, b, look.opacity);
            break;
    }
}

Shape SceneRenderer::shapeOf(const Look& look, const Box& b) const {
    Shape s;
    s.w = pixels(b.w);
    s.h = pixels(b.h);
    s.fill = look.fill.value_or(Rgba{});
    s.fill2 = look.fill2.value_or(s.fill);
    s.border = look.border;
    s.borderWidth = look.borderWidth * scale_;
    s.radius = look.radius * scale_;
    s.round = look.round;
    return s;
}

// Edges round to whole pixels, so tiles that meet in canvas units meet on screen.
SDL_Rect SceneRenderer::pixelRect(const Box& b) {
    int x0 = rounded(b.x), y0 = rounded(b.y);
    return {x0, y0, rounded(b.x + b.w) - x0, rounded(b.y + b.h) - y0};
}

void SceneRenderer::copy(SDL_Texture* t, const Box& b, float alpha, uint8_t tint, double angle,
                         const SDL_FPoint* pivot, SDL_RendererFlip flip) {
    DrawCall c;
    c.texture = t;
    c.alpha = alphaByte(alpha);
    c.tint = tint;
    c.angle = angle;
    c.flip = flip;
    c.dst = pixelRect(b);
    if (pivot)
        c.pivot = {rounded(pivot->x), rounded(pivot->y)};
    else
        c.pivot = {c.dst.w / 2, c.dst.h / 2};
    bool plain = c.alpha == 255 && angle == 0 && isOpaque(t);  // rotated corners need blending
    c.blend = plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // Blended at its own size, a texture's see-through margins leave the screen as it is: only
    // the part with ink is copied, and drawn again when it changes.
    if (!plain && angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_Rect ink = inkOf(t);
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        c.oneToOne = w == c.dst.w && h == c.dst.h;
        if (c.oneToOne && c.alpha == 255) {
            SDL_Rect solid = solidPart(t);
            if (solid.w > 0) c.solid = {c.dst.x + solid.x, c.dst.y + solid.y, solid.w, solid.h};
        }
        if (c.oneToOne && (ink.w != w || ink.h != h)) {
            c.src = ink;
            c.dst = {c.dst.x + ink.x, c.dst.y + ink.y, ink.w, ink.h};
        }
    }
    push(c);
}

void SceneRenderer::drawArt(const std::string& name, const Box& b, float alpha, uint8_t tint) {
    SDL_Texture* t = art_.file(name, pixels(b.w), pixels(b.h));
    if (!t && !art_.missing(name)) return;  // still being made
    if (!t) {
        Shape p;
        p.w = pixels(b.w);
        p.h = pixels(b.h);
        p.fill = p.fill2 = kPlaceholderFill;
        p.border = kPlaceholderBorder;
        p.borderWidth = 2 * scale_;
        p.radius = 6 * scale_;
        t = art_.shape(p);
    }
    copy(t, b, alpha, tint);
}

// Panels, sprites and label backgrounds: the art, or else the styled shape, moved by the
// object's animation state.
void SceneRenderer::drawBody(const Object& o, const Look& look, const Box& b, float alpha) {
    bool hasArt = !o.art.empty();
    if (!hasArt && !look.fill) return;
    Pose p = &o == unposed_ ? Pose{} : poseFor(o.animState, time_ - o.animStartedAt);
    float angle = p.angle - o.rotation;  // the world's rotation is counter-clockwise
    if (o.isClone) angle += fallingSpin(o.x, o.y);
    alpha *= p.fade;

    Box d;
    d.w = b.w * std::abs(p.scaleX);
    d.h = b.h * p.scaleY;
    float cx = b.x + b.w / 2 + p.dx * b.h;
    float shift = p.dy * b.h;
    d.x = cx - d.w / 2;
    d.y = p.pivotBottom ? b.y + b.h + shift - d.h : b.y + b.h / 2 + shift - d.h / 2;
    SDL_FPoint pivot{d.w / 2, p.pivotBottom ? d.h : d.h / 2};
    auto flip = p.scaleX < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (p.flame > 0) drawFlame(d, p.flame, alpha);  // under the ship, wherever it has gone

    SDL_Texture* t = nullptr;
    if (hasArt) {
        t = art_.file(o.art, pixels(b.w), pixels(b.h));
        if (!t) return drawArt(o.art, d, alpha);  // the placeholder, unanimated
        // The software renderer turns a copy slowly: a small spinning sprite (a falling egg)
        // takes its art turned once for every few degrees, centred where it spins.
        int w = pixels(b.w), h = pixels(b.h);
        if (software_ && angle != 0 && !p.pivotBottom && flip == SDL_FLIP_NONE &&
            w * h <= kTurnedMaxPixels) {
            int degrees = steppedDegrees(angle, kTurnStep);
            SDL_Point in{};
            if (SDL_Texture* turned = art_.turned(o.art, t, w, h, degrees, in)) {
                float half = static_cast<float>(turnedSide(w, h)) / 2;
                SDL_Rect square =
                    pixelRect({d.x + d.w / 2 - half, d.y + d.h / 2 - half, 2 * half, 2 * half});
                int pw = 0, ph = 0;
                SDL_QueryTexture(turned, nullptr, nullptr, &pw, &ph);
                return copy(
                    turned,
                    {static_cast<float>(square.x + in.x), static_cast<float>(square.y + in.y),
                     static_cast<float>(pw), static_cast<float>(ph)},
                    alpha);
            }
        }
        // The software renderer stretches a copy through a scratch surface each time: a sprite
        // a little squashed by its pose (breathing) takes its art stretched once to the size it
        // is drawn. A turn through every width (showing off) keeps stretching.
        SDL_Rect at = pixelRect(d);
        bool squashed = at.w != w || at.h != h;
        if (software_ && squashed && std::abs(at.w - w) * 10 <= w && std::abs(at.h - h) * 10 <= h)
            t = art_.resized(o.art, t, at.w, at.h);
        if (software_ && angle != 0 && p.pivotBottom && flip == SDL_FLIP_NONE &&
            at.w * at.h <= kTiltedMaxPixels)
            return drawTilted(o.art, t, at, steppedDegrees(angle, kTiltStep), pivot, alpha);
    } else {
        t = art_.shape(shapeOf(look, b));
    }
    copy(t, d, alpha, 255, angle, &pivot, flip);
}

// A sprite turned about a point of it through a texture turned once per angle step; at no
// angle it is a plain copy.
void SceneRenderer::drawTilted(const std::string& art, SDL_Texture* t, const SDL_Rect& at,
                               int degrees, const SDL_FPoint& pivot, float alpha) {
    Box whole{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
              static_cast<float>(at.h)};
    if (degrees == 0) return copy(t, whole, alpha);
    SDL_Point p{rounded(pivot.x), rounded(pivot.y)};
    SDL_Point in{};
    SDL_Texture* tilted = art_.tilted(art, t, at.w, at.h, degrees, p, in);
    if (!tilted) return copy(t, whole, alpha, 255, degrees, &pivot);
    SDL_Rect box = tiltedBox(at.w, at.h, degrees, p);
    int w = 0, h = 0;
    SDL_QueryTexture(tilted, nullptr, nullptr, &w, &h);
    copy(tilted,
         {static_cast<float>(at.x + p.x + box.x + in.x),
          static_cast<float>(at.y + p.y + box.y + in.y), static_cast<float>(w),
          static_cast<float>(h)},
         alpha);
}

void SceneRenderer::drawFlame(const Box& b, float flame, float alpha) {
    int w = pixels(b.w * 0.32f), h = pixels(b.h * 0.6f);
    SDL_Texture* t =
        art_.svg("flame " + std::to_string(w) + "x" + std::to_string(h), flameSvg(w, h), w, h);
    Box f{b.x + (b.w - w) / 2, b.y + b.h * 0.9f, static_cast<float>(w), h * flame};
    copy(t, f, alpha * flame);
}

void SceneRenderer::drawButton(const Object& o, const Look& look, const Box& b) {
    bool grey = !o.interactable;
    bool held =
        !grey && !pressed_.empty() && o.name == pressed_ && priceStateOf(o) != PriceState::Max;
    float alpha = look.opacity * (grey ? 0.5f : 1.0f);
    uint8_t tint = held ? 205 : grey ? 150 : 255;
    float s = scale_;
    Box face = b;
    if (held) face.y += 2 * s;
    Box shadow = b;
    shadow.y += 3 * s;

    // Art as the button's face, or the styled shape (also when the art is missing).
    SDL_Texture* body = o.art.empty() ? nullptr : art_.file(o.art, pixels(b.w), pixels(b.h));
    if (!body && !o.art.empty() && !art_.missing(o.art)) return;  // still being made
    bool greyShape = grey && !body;
    if (!body) {
        Shape sh = shapeOf(look, b);
        if (grey) sh.fill = sh.fill2 = kGreyFill, sh.border = kGreyBorder;
        body = art_.shape(sh);
    }
    if (priceStateOf(o) != PriceState::Max) copy(body, shadow, alpha * 0.3f, 0);
    copy(body, face, alpha, greyShape ? 255 : tint);

    bool caption = !o.text.empty();
    if (look.icon) {
        float side =
            caption ? std::min(face.w * 0.7f, face.h * 0.58f) : std::min(face.w, face.h) * 0.72f;
        float top = caption ? face.y + face.h * 0.06f : face.y + (face.h - side) / 2;
        drawArt(*look.icon, {face.x + (face.w - side) / 2, top, side, side}, alpha, tint);
    }
    if (caption) {
        engine::Rect c = captionTextBox(o, {face.x, face.y, face.w, face.h}, s);
        drawText(o.text, o.fontSize > 0 ? o.fontSize : kDefaultCaptionSize, look,
                 {c.x, c.y, c.w, c.h}, alpha);
    }
}

void SceneRenderer::drawSlider(const Object& o, const Look& look, const Box& b) {
    float alpha = look.opacity;
    drawBody(o, look, b, alpha);
    float range = o.maxValue - o.minValue;
    float frac = range != 0 ? (o.value - o.minValue) / range : 0;
    if (!std::isfinite(frac)) frac = 0;
    frac = std::clamp(frac, 0.0f, 1.0f);
    if (frac <= 0) return;
    float inset = (look.border ? look.borderWidth : 0) * scale_ + scale_;
    Box bar{b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset};
    if (bar.w <= 0 || bar.h <= 0) return;
    Shape sh;
    sh.w = pixels(bar.w);
    sh.h = pixels(bar.h);
    sh.fill = sh.fill2 = look.bar;
    sh.radius = std::max(0.0f, look.radius * scale_ - inset);
    SDL_Texture* t = art_.shape(sh);
    if (!t) return;
    // One texture for every value: the bar is the full-length shape cut at the value, as wide
    // as it is drawn (a cut a pixel off would be stretched, slowly in software, every frame).
    DrawCall c;
    c.texture = t;
    int x0 = rounded(bar.x), y0 = rounded(bar.y);
    c.dst = {x0, y0, rounded(bar.x + bar.w * frac) - x0, rounded(bar.y + bar.h) - y0};
    c.src = {0, 0, std::clamp(c.dst.w, 1, sh.w), sh.h};
    c.alpha = alphaByte(alpha);
    push(c);
}

void SceneRenderer::drawText(const std::string& text, int fontSize, const Look& look, const Box& b,
                             float alpha, float zoom) {
    if (text.empty()) return;
    TextRequest r;
    r.text = text;
    r.pixels = pixels(fontSize * kFontScale * scale_);
    r.colour = look.text;
    r.boxW = b.w > 0 ? pixels(b.w) : 0;
    r.boxH = b.h > 0 ? pixels(b.h) : 0;
    r.align = look.align;
    r.bold = look.bold;
    const TextImage* img = text_.get(r);
    if (!img) return;
    int w = img->w, h = img->h;
    if (r.boxW) w = std::min(w, r.boxW);  // only at the smallest size: cut, never overflow
    if (r.boxH) h = std::min(h, r.boxH);
    float x = b.x;
    if (r.boxW && look.align == Align::Center) x += (r.boxW - w) / 2.0f;
    if (r.boxW && look.align == Align::Right) x += r.boxW - w;
    float y = r.boxH ? b.y + (r.boxH - h) / 2.0f : b.y;
    SDL_Rect src{look.align == Align::Right    ? img->w - w
                 : look.align == Align::Center ? (img->w - w) / 2
                                               : 0,
                 (img->h - h) / 2, w, h};
    // A pulse scales the drawn text about the side it is aligned to (its centre when centred),
    // so that it never grows into what stands beside it; the cached image stays the same.
    float grow = look.align == Align::Left ? 0 : look.align == Align::Right ? 1 : 0.5f;
    DrawCall c;
    c.texture = img->texture.get();
    c.src = src;
    c.dst = {rounded(x + w * (1 - zoom) * grow), rounded(y + h * (1 - zoom) / 2), rounded(w * zoom),
             rounded(h * zoom)};
    c.alpha = alphaByte(alpha);
    push(c);
}

OffscreenRenderer::OffscreenRenderer(int width, int height, const std::string& assetsDir,
                                     SceneRenderer::Logger log, const engine::Insets& safe)
    : view_(View::fit(width, height, safe)) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        error_ = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), assetsDir, std::move(log));
}

void OffscreenRenderer::draw(engine::Engine& engine) {
    if (!renderer_) return;
    if (engine::Scene* s = engine.scene()) {
        scene_->draw(*s, view_, engine.time());
    } else {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
    }
    SDL_RenderPresent(renderer_.get());
}

bool renderToPng(engine::Engine& engine, const std::string& assetsDir, const std::string& path,
                 std::string& error, const platform::AdSdk* ads, int language) {
    SdlLibs libs;
    if (!libs.ok()) {
        error = libs.error();
        return false;
    }
    const engine::Screen& screen = engine.screen();
    OffscreenRenderer off(
        screen.width, screen.height, assetsDir,
        [&engine](const std::string& line) { engine.log(line); }, screen.safe);
    if (!off.ok()) {
        error = off.error();
        return false;
    }
    off.draw(engine);
    if (ads) {
        const View& v = off.view();
        drawTestAd(off.renderer(), CanvasPlacement{v.scale, v.canvasX, v.canvasY}, ads->view(),
                   language);
        SDL_RenderPresent(off.renderer());
    }
    if (IMG_SavePNG(off.surface(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace render
