// Anchoring the canvas layout to real screens: bars at their edges inside the safe area,
// panels centred, full-screen layers stretched, world-tied buttons on their sprite.
#include "engine/screen_layout.h"

#include <gtest/gtest.h>

namespace {

using engine::Anchor;
using engine::Object;
using engine::Rect;

Object box(float x, float y, float w, float h, Anchor a = Anchor::Auto) {
    Object o;
    o.x = x, o.y = y, o.w = w, o.h = h;
    o.anchor = a;
    return o;
}

void expectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01) << what;
    EXPECT_NEAR(r.y, want.y, 0.01) << what;
    EXPECT_NEAR(r.w, want.w, 0.01) << what;
    EXPECT_NEAR(r.h, want.h, 0.01) << what;
}

TEST(ScreenLayout, AnchorsFollowWhereARootStands) {
    EXPECT_EQ(engine::defaultAnchor(box(0, 0, 540, 110)), Anchor::Top);
    EXPECT_EQ(engine::defaultAnchor(box(0, 864, 540, 96)), Anchor::Bottom);
    EXPECT_EQ(engine::defaultAnchor(box(12, 240, 516, 616)), Anchor::Center);
    EXPECT_EQ(engine::defaultAnchor(box(0, 0, 540, 960)), Anchor::Fill);
    EXPECT_EQ(engine::defaultAnchor(box(12, 552, 416, 206, Anchor::Bottom)), Anchor::Bottom);
    // A world anchor without its sprite has nothing to follow.
    EXPECT_EQ(engine::defaultAnchor(box(12, 400, 100, 100, Anchor::World)), Anchor::Center);
}

// A 9:19.5 phone, 444x960, with a 30 px notch and a 20 px gesture bar: its width sets the scale.
TEST(ScreenLayout, BarsHugTheirEdgesPanelsCentreLayersStretch) {
    engine::Screen screen{444, 960, {30, 0, 20, 0}};
    engine::ScreenLayout l(screen, engine::Camera{});
    const float s = 444.0f / 540;
    EXPECT_NEAR(l.scale(), s, 1e-5);

    Object top = box(0, 0, 540, 110);
    Object counter = box(60, 6, 250, 52);
    counter.parent = &top;
    top.children.push_back(&counter);
    Object bottom = box(0, 864, 540, 96);
    Object panel = box(12, 240, 516, 616);
    Object shade = box(0, 0, 540, 960);
    Object field = box(0, 110, 540, 754, Anchor::Fill);

    // The bar's paint reaches behind the notch; what it holds stays below it.
    expectRect(l.rectOf(top), {0, 0, 444, 30 + 110 * s}, "top bar");
    expectRect(l.rectOf(counter), {60 * s, 30 + 6 * s, 250 * s, 52 * s}, "counter in the bar");
    expectRect(l.rectOf(bottom), {0, 940 - 96 * s, 444, 20 + 96 * s}, "bottom bar");
    float columnTop = 30 + (910 - 960 * s) / 2;
    expectRect(l.rectOf(panel), {12 * s, columnTop + 240 * s, 516 * s, 616 * s}, "panel");
    expectRect(l.rectOf(shade), {0, 0, 444, 960}, "full-screen shade");
    expectRect(l.rectOf(field), {0, 30 + 110 * s, 444, 940 - 96 * s - (30 + 110 * s)},
               "field between the bars");
}

TEST(ScreenLayout, LandscapeCentresTheColumnAndStretchesOnlyTheBars) {
    engine::ScreenLayout l({960, 540, {}}, engine::Camera{});
    const float s = 540.0f / 960;
    Object top = box(0, 0, 540, 110);
    Object badge = box(436, 700, 92, 80, Anchor::Bottom);
    expectRect(l.rectOf(top), {0, 0, 960, 110 * s}, "top bar");
    float col = (960 - 540 * s) / 2;
    expectRect(l.rectOf(badge), {col + 436 * s, 540 - 260 * s, 92 * s, 80 * s}, "badge");
}

TEST(ScreenLayout, AWorldAnchoredButtonSitsOnItsSprite) {
    Object sprite;
    sprite.layer = engine::Layer::World;
    sprite.x = 1.6f, sprite.y = -1.6f, sprite.w = 1.1f, sprite.h = 1.3f;
    Object button = box(371, 571, 106, 125, Anchor::World);
    button.follows = &sprite;
    engine::Camera cam;  // ortho 5: 10 world units over the screen's height
    for (auto [w, h] : {std::pair{540, 960}, {444, 960}, {960, 540}}) {
        engine::ScreenLayout l({w, h, {}}, cam);
        float ppu = h / 10.0f;
        engine::Vec2 c = cam.worldToScreen(1.6f, -1.6f, w, h);
        expectRect(l.rectOf(button), {c.x - 0.55f * ppu, c.y - 0.65f * ppu, 1.1f * ppu, 1.3f * ppu},
                   std::to_string(w) + "x" + std::to_string(h));
    }
}

}  // namespace
