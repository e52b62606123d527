#include "engine/screen_layout.h"

#include <algorithm>

namespace engine {

namespace {

struct AnchorEntry {
    Anchor anchor;
    const char* name;
};
constexpr AnchorEntry kAnchors[] = {
    {Anchor::Auto, "auto"},     {Anchor::Top, "top"},   {Anchor::Bottom, "bottom"},
    {Anchor::Center, "center"}, {Anchor::Fill, "fill"}, {Anchor::World, "world"},
};

const Object& rootOf(const Object& o) {
    const Object* r = &o;
    while (r->parent) r = r->parent;
    return *r;
}

// A world object's screen rectangle through the camera, as the renderer draws it.
Rect worldScreenRect(const Object& o, const Camera& cam, const Screen& s) {
    auto W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    float ppu = H / (2 * cam.orthoSize);
    Vec2 c = cam.worldToScreen(o.x, o.y, W, H);
    return {c.x - o.w * ppu / 2, c.y - o.h * ppu / 2, o.w * ppu, o.h * ppu};
}

}  // namespace

std::optional<Anchor> anchorFromName(const std::string& s) {
    for (const auto& e : kAnchors)
        if (s == e.name) return e.anchor;
    return std::nullopt;
}

const char* anchorName(Anchor a) {
    for (const auto& e : kAnchors)
        if (e.anchor == a) return e.name;
    return "?";
}

Anchor defaultAnchor(const Object& root) {
    if (root.anchor != Anchor::Auto)
        return root.anchor == Anchor::World && !root.follows ? Anchor::Center : root.anchor;
    if (root.x <= 0 && root.y <= 0 && root.x + root.w >= kCanvasWidth &&
        root.y + root.h >= kCanvasHeight)
        return Anchor::Fill;
    float cy = root.y + root.h / 2;
    if (cy < kCanvasHeight / 4) return Anchor::Top;
    if (cy > kCanvasHeight * 3 / 4) return Anchor::Bottom;
    return Anchor::Center;
}

ScreenLayout::ScreenLayout(const Screen& screen, const Camera& camera, const CanvasPlan& plan)
    : screen_(screen), camera_(camera) {
    const Insets& in = screen.safe;
    float availW = std::max(1.0f, screen.width - in.left - in.right);
    float availH = std::max(1.0f, screen.height - in.top - in.bottom);
    scale_ = std::min(availW / kCanvasWidth, availH / kCanvasHeight);
    columnX_ = in.left + (availW - kCanvasWidth * scale_) / 2;
    columnY_ = in.top + (availH - kCanvasHeight * scale_) / 2;
    fitCentre(plan);
}

// The canvas's free middle (between its bars) is centred in the screen's, at the largest scale
// at which the panels' box fits there, a margin clear of the bars, moved up or down if the box
// would come closer to one.
void ScreenLayout::fitCentre(const CanvasPlan& plan) {
    constexpr float kMargin = 8;  // canvas units between a bar and a panel
    const Insets& in = screen_.safe;
    float availW = std::max(1.0f, screen_.width - in.left - in.right);
    float availH = std::max(1.0f, screen_.height - in.top - in.bottom);
    float freeTop = in.top + (plan.topBar > 0 ? plan.topBar + kMargin : 0) * scale_;
    float freeBottom =
        screen_.height - in.bottom - (plan.bottomBar > 0 ? plan.bottomBar + kMargin : 0) * scale_;
    float s = std::min(availW, availH) / kCanvasWidth;
    if (plan.panels.w > 0) s = std::min(s, availW / plan.panels.w);
    if (plan.panels.h > 0) s = std::min(s, std::max(1.0f, freeBottom - freeTop) / plan.panels.h);
    centreScale_ = std::max(s, 0.01f);
    centreX_ = in.left + availW / 2 - kCanvasWidth / 2 * centreScale_;
    float canvasMiddle = (plan.topBar + kCanvasHeight - plan.bottomBar) / 2;
    centreY_ = (freeTop + freeBottom) / 2 - canvasMiddle * centreScale_;
    float boxTop = centreY_ + plan.panels.y * centreScale_;
    float boxBottom = boxTop + plan.panels.h * centreScale_;
    float shift = 0;
    if (boxBottom > freeBottom) shift = freeBottom - boxBottom;
    if (boxTop + shift < freeTop) shift = freeTop - boxTop;
    centreY_ += shift;
}

float ScreenLayout::mapY(Anchor a, float cy) const {
    switch (a) {
        case Anchor::Top:
            return screen_.safe.top + cy * scale_;
        case Anchor::Bottom:
            return screen_.height - screen_.safe.bottom - (kCanvasHeight - cy) * scale_;
        default:
            return columnY_ + cy * scale_;
    }
}

// The root's own rectangle, and the mapping its children use: a canvas offset from the root's
// corner times `scale` plus the origin.
Rect ScreenLayout::rootRect(const Object& root, Anchor a, float& originX, float& originY,
                            float& scale) const {
    scale = scale_;
    auto W = static_cast<float>(screen_.width), H = static_cast<float>(screen_.height);
    if (a == Anchor::World) {
        Rect r = worldScreenRect(*root.follows, camera_, screen_);
        if (root.h > 0) scale = r.h / root.h;
        originX = r.x, originY = r.y;
        return r;
    }
    if (a == Anchor::Center) {
        scale = centreScale_;
        originX = centreX_ + root.x * scale;
        originY = centreY_ + root.y * scale;
        return {originX, originY, root.w * scale, root.h * scale};
    }
    // Fill stretches to the screen; its children stay in the centred column.
    Anchor along = a == Anchor::Fill ? Anchor::Center : a;
    originX = mapX(root.x);
    originY = mapY(along, root.y);
    Rect r{originX, originY, root.w * scale_, root.h * scale_};
    bool spansWidth = root.x <= 0 && root.x + root.w >= kCanvasWidth;
    if (spansWidth && a != Anchor::Center) r.x = 0, r.w = W;
    float top = r.y, bottom = r.y + r.h;
    // A bar at its edge paints behind the safe area too; a filling layer reaches both bars.
    if ((a == Anchor::Top || a == Anchor::Fill) && root.y <= 0) top = 0;
    if ((a == Anchor::Bottom || a == Anchor::Fill) && root.y + root.h >= kCanvasHeight) bottom = H;
    if (a == Anchor::Fill) {
        if (root.y > 0) top = mapY(Anchor::Top, root.y);
        if (root.y + root.h < kCanvasHeight) bottom = mapY(Anchor::Bottom, root.y + root.h);
    }
    r.y = top;
    r.h = bottom - top;
    return r;
}

float ScreenLayout::scaleOf(const Object& o) const {
    if (o.layer == Layer::World) return scale_;
    const Object& root = rootOf(o);
    float ox = 0, oy = 0, s = 1;
    rootRect(root, defaultAnchor(root), ox, oy, s);
    return s;
}

Rect ScreenLayout::rectOf(const Object& o) const {
    if (o.layer == Layer::World) return worldScreenRect(o, camera_, screen_);
    const Object& root = rootOf(o);
    float ox = 0, oy = 0, s = 1;
    Anchor a = defaultAnchor(root);
    Rect r = rootRect(root, a, ox, oy, s);
    if (&root == &o) return r;
    Rect c{ox + (o.absX() - root.x) * s, oy + (o.absY() - root.y) * s, o.w * s, o.h * s};
    // A plain layer of a full-screen cover stretches with it where it meets the canvas's edges
    // (art keeps its shape and stays in the column).
    if (a == Anchor::Fill && o.kind == Kind::Panel && o.art.empty()) {
        float left = o.absX(), top = o.absY();
        if (left <= 0 && left + o.w >= kCanvasWidth) c.x = r.x, c.w = r.w;
        if (top <= 0) c.h += c.y - r.y, c.y = r.y;
        if (top + o.h >= kCanvasHeight) c.h = r.y + r.h - c.y;
    }
    return c;
}

}  // namespace engine
