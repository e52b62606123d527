#pragma once
// Where the interface stands on a real screen. Scene files lay the UI out in a 540x960 portrait
// canvas; on the screen every root object is anchored as phones do: bars to their edge (inside the
// safe area), panels centred, full-screen layers stretched, and world-tied buttons following the
// camera. Children keep their place relative to their root.
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/object.h"

namespace engine {

// Screen pixels kept free at each edge (notches, rounded corners, gesture bars).
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

struct Screen {
    int width = 540, height = 960;
    Insets safe;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

// What a scene's canvas holds that the layout fits to the screen, in canvas units: the heights of
// its bars and the box that its covering panels take together.
struct CanvasPlan {
    float topBar = 0, bottomBar = 0;
    Rect panels{0, 0, kCanvasWidth, kCanvasHeight};
};

std::optional<Anchor> anchorFromName(const std::string& s);
const char* anchorName(Anchor a);
// The anchor a root takes when its scene file names none: from where it stands on the canvas.
Anchor defaultAnchor(const Object& root);

class ScreenLayout {
public:
    ScreenLayout(const Screen& screen, const Camera& camera, const CanvasPlan& plan = {});
    // Screen pixels per canvas unit of the bars and full-screen layers: the canvas's width or the
    // safe height, whichever is tighter.
    float scale() const { return scale_; }
    // The same for centred roots (panels, notices): as large as the screen's shorter side allows
    // for the canvas's width, while the panels still fit between the bars. On a portrait screen
    // it is scale(); on a landscape one panels grow past it to a readable size.
    float centreScale() const { return centreScale_; }
    // The scale an object is drawn at: its root's.
    float scaleOf(const Object& o) const;
    // The centred canvas column's top-left corner on the screen.
    float columnX() const { return columnX_; }
    float columnY() const { return columnY_; }
    // The screen rectangle of an object: a UI one as anchored, a world one through the camera.
    Rect rectOf(const Object& o) const;

private:
    float mapX(float cx) const { return columnX_ + cx * scale_; }
    float mapY(Anchor a, float cy) const;
    void fitCentre(const CanvasPlan& plan);
    Rect rootRect(const Object& root, Anchor a, float& originX, float& originY, float& scale) const;

    Screen screen_;
    Camera camera_;
    float scale_ = 1, columnX_ = 0, columnY_ = 0;
    // Centred roots: canvas (cx, cy) stands at (centreX_ + cx * s, centreY_ + cy * s).
    float centreScale_ = 1, centreX_ = 0, centreY_ = 0;
};

}  // namespace engine
