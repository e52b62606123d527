#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "../frontend/run_binary.h"
#include "render/anim.h"
#include "render/scene_renderer.h"
#include "window/window_input.h"

namespace {

using nlohmann::json;
using render::Rgba;

// An offscreen target and a scene built from a JSON document, drawn at game time 0.
struct Canvas {
    render::SdlLibs libs;
    std::vector<std::string> log;
    engine::Engine eng{{}, {}, [this](const std::string& l) { log.push_back(l); }};
    std::unique_ptr<engine::Scene> scene;
    render::OffscreenRenderer off;

    explicit Canvas(const char* objects, int w = 540, int h = 960)
        : off(w, h, EGGFARM_SOURCE_ASSETS, [this](const std::string& l) { log.push_back(l); }) {
        auto build = engine::buildScene(eng, 0, "test", json::parse(objects), {});
        for (auto& e : build.errors) ADD_FAILURE() << e;
        scene = std::move(build.scene);
    }
    void draw(const std::string& pressed = {}) { off.scene().draw(*scene, off.view(), 0, pressed); }
    engine::Object& obj(const char* name) { return *scene->find(name); }
    Rgba at(int x, int y) {
        SDL_Surface* s = off.surface();
        Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Rgba c;
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

bool near(Rgba a, Rgba b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
std::string show(Rgba c) {
    return render::hexColour(c);
}

TEST(Render, TheLoadingSceneRendersToAPortraitPngWithItsText) {
    testing_support::TempDir tmp;
    std::string viaScript = tmp.path() + "/script.png", viaFlag = tmp.path() + "/flag.png";
    auto r = testing_support::runGame("--data-dir " + tmp.path() + "/a",
                                      "frames 3\nscreenshot " + viaScript + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string cmd = std::string(EGGFARM_BINARY) + " --data-dir " + tmp.path() +
                      "/b --screenshot " + viaFlag + " --frames 3";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    render::SdlLibs libs;
    for (const auto& path : {viaScript, viaFlag}) {
        std::ifstream in(path, std::ios::binary);
        std::string head(24, '\0');
        in.read(head.data(), 24);
        ASSERT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
        render::SurfacePtr png(IMG_Load(path.c_str()));
        ASSERT_TRUE(png) << IMG_GetError();
        ASSERT_EQ(png->w, 540);
        ASSERT_EQ(png->h, 960);
        render::SurfacePtr s(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        std::set<Uint32> colours;
        int dark = 0;  // the title's text in the band where it stands
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
                colours.insert(p);
                Rgba c;
                SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
                if (y >= 480 && y < 550 && c.r < 90 && c.g < 90 && c.b < 90) ++dark;
            }
        EXPECT_GT(colours.size(), 100u) << path;
        EXPECT_GT(dark, 300) << path;
    }
}

// Without a frame count the picture is the farm's first frame, not the loading screen.
TEST(Render, AScreenshotWithoutAFrameCountShowsTheFarm) {
    testing_support::TempDir tmp;
    std::string path = tmp.path() + "/farm.png";
    std::string cmd = std::string(EGGFARM_BINARY) + " --data-dir " + tmp.path() +
                      "/save --time-server 127.0.0.1:9 --screenshot " + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    render::SdlLibs libs;
    render::SurfacePtr png(IMG_Load(path.c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    render::SurfacePtr s(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    auto at = [&s](int x, int y) {
        Rgba c;
        SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &c.r, &c.g,
                    &c.b, &c.a);
        return c;
    };
    EXPECT_TRUE(near(at(270, 80), {0xf6, 0xe8, 0xc8, 255}, 24))
        << "the top bar " << show(at(270, 80));
    EXPECT_TRUE(near(at(108, 950), {0x72, 0x48, 0x30, 255}, 30))
        << "the bottom bar " << show(at(108, 950));
}

// The world through the camera across the whole output, the UI in the letterboxed canvas on
// top, parents before children, siblings in file order; hidden objects, templates and what
// lies outside the canvas are not drawn.
TEST(Render, DrawsTheShownTreeInOrderWithTheWorldBelowTheCanvas) {
    Canvas c(R"({"objects": [
      {"name": "overlay", "kind": "panel", "x": 250, "y": 440, "w": 40, "h": 40,
       "style": {"fill": "#ffffff", "radius": 0}},
      {"name": "card", "kind": "panel", "x": 20, "y": 600, "w": 200, "h": 200,
       "style": {"fill": "#ff0000", "radius": 0}},
      {"name": "child", "kind": "panel", "parent": "card", "x": 50, "y": 50, "w": 50, "h": 50,
       "style": {"fill": "#0000ff", "radius": 0}},
      {"name": "sibling", "kind": "panel", "parent": "card", "x": 80, "y": 80, "w": 50, "h": 50,
       "style": {"fill": "#00ff00", "radius": 0}},
      {"name": "hidden", "kind": "panel", "x": 0, "y": 600, "w": 540, "h": 60, "active": false,
       "style": {"fill": "#ffff00", "radius": 0}},
      {"name": "shownChildOfHidden", "kind": "panel", "parent": "hidden", "x": 0, "y": 0, "w": 60,
       "h": 60, "style": {"fill": "#ffff00", "radius": 0}},
      {"name": "egg", "kind": "template", "x": 300, "y": 100, "w": 100, "h": 100,
       "style": {"fill": "#ffff00"}},
      {"name": "offCanvas", "kind": "panel", "x": -200, "y": 600, "w": 150, "h": 100,
       "style": {"fill": "#00ffff", "radius": 0}},
      {"name": "ground", "kind": "panel", "layer": "world", "x": 0, "y": 0, "w": 2, "h": 2,
       "style": {"fill": "#ff00ff", "radius": 0}}
    ]})",
             1080, 960);
    c.draw();
    const int cx = 270;  // the canvas starts here in a 1080-wide output
    struct Probe {
        int x, y;
        Rgba want;
        const char* what;
    } probes[] = {
        {cx + 30, 610, {255, 0, 0}, "the card, the hidden panel left out"},
        {cx + 75, 675, {0, 0, 255}, "a child over its parent"},
        {cx + 110, 690, {0, 255, 0}, "a later sibling over an earlier one"},
        {cx + 350, 150, {0, 0, 0}, "a template is not drawn"},
        {150, 650, {0, 255, 255}, "the UI is not cut at the centred column"},
        {540, 430, {255, 0, 255}, "the world square around the output's centre"},
        {540 - 80, 480, {255, 0, 255}, "two world units are 192 pixels"},
        {540 - 100, 480, {0, 0, 0}, "and no more"},
        {540, 460, {255, 255, 255}, "the UI over the world"},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(c.at(p.x, p.y), p.want)) << p.what << ": " << show(c.at(p.x, p.y));

    // World objects follow the camera.
    c.scene->camera().orthoSize = 10;
    c.draw();
    EXPECT_TRUE(near(c.at(540 - 40, 480), {255, 0, 255}));
    EXPECT_TRUE(near(c.at(540 - 60, 480), {0, 0, 0}));
}

// Beyond the world's art the screen shows the scene's sky above its horizon and ground below,
// and the interface is drawn where the layout anchors it, not in a letterboxed column.
TEST(Render, TheBackdropFillsTheScreenAndBarsReachTheEdges) {
    Canvas c(R"({"backdrop": {"sky": "#0000ff", "ground": "#00ff00", "horizon": 0},
      "objects": [{"name": "bar", "kind": "panel", "x": 0, "y": 864, "w": 540, "h": 96,
       "style": {"fill": "#ff0000", "radius": 0}}]})",
             960, 540);
    c.draw();
    EXPECT_TRUE(near(c.at(10, 100), {0, 0, 255})) << show(c.at(10, 100));
    EXPECT_TRUE(near(c.at(10, 400), {0, 255, 0})) << show(c.at(10, 400));
    EXPECT_TRUE(near(c.at(5, 535), {255, 0, 0})) << "the bottom bar spans the landscape screen";
    EXPECT_TRUE(near(c.at(955, 535), {255, 0, 0}));
}

// The side art repeats beside the world's art on a wider screen; on a screen of the canvas's
// shape no side shows, and its art (a screen's height of pixels) is not even made.
TEST(Render, SideArtIsMadeOnlyWhereASideShows) {
    const char* scene = R"({"backdrop": {"sky": "#0000ff", "ground": "#00ff00",
      "top": 5, "bottom": -5, "side": "backdrop_side.svg", "art_width": 5.625,
      "side_width": 5.4167}, "objects": []})";
    for (auto [w, h, shows] : {std::tuple{960, 540, true}, {540, 960, false}}) {
        Canvas c(scene, w, h);
        c.draw();
        const auto& frame = c.off.scene().lastFrame();
        auto copies = std::ranges::count_if(frame, [](const auto& call) { return call.texture; });
        EXPECT_EQ(copies > 0, shows) << w << "x" << h;
        EXPECT_EQ(c.off.scene().art().size() > 0, shows) << w << "x" << h;
    }
}

TEST(Render, PanelsFillWithTheirGradientInsideRoundedCorners) {
    Canvas c(R"({"objects": [
      {"name": "card", "kind": "panel", "x": 0, "y": 0, "w": 200, "h": 200,
       "style": {"fill": "#ff0000", "fill2": "#0000ff", "radius": 30}},
      {"name": "plain", "kind": "panel", "x": 300, "y": 0, "w": 100, "h": 100,
       "style": {"fill": "#00ff00", "border": "#000000", "border_width": 6, "radius": 0}}]})");
    c.draw();
    EXPECT_TRUE(near(c.at(100, 2), {255, 0, 0}, 16)) << show(c.at(100, 2));
    EXPECT_TRUE(near(c.at(100, 197), {0, 0, 255}, 16)) << show(c.at(100, 197));
    EXPECT_TRUE(near(c.at(100, 100), {128, 0, 128}, 16)) << show(c.at(100, 100));
    EXPECT_TRUE(near(c.at(2, 2), {0, 0, 0})) << "rounded corner: " << show(c.at(2, 2));
    EXPECT_TRUE(near(c.at(302, 50), {0, 0, 0})) << "border: " << show(c.at(302, 50));
    EXPECT_TRUE(near(c.at(310, 50), {0, 255, 0})) << show(c.at(310, 50));
}

// A rectangle with square corners is filled directly rather than rasterised from SVG: it must
// look the same as the rasteriser's (a hair of rounding sends a panel there).
TEST(Render, PlainRectanglesLookAsTheRasterisedOnes) {
    struct Case {
        const char* style;
    } cases[] = {
        {R"("fill": "#ff8000")"},
        {R"("fill": "#8fd3ff", "fill2": "#7cc36e")"},
        {R"("fill": "#00ff00", "fill2": "#0000ff80", "border": "#000000", "border_width": 6)"},
        {R"("fill": "#fff6e0", "border": "#8a5a3c")"},
    };
    for (const auto& k : cases) {
        std::string doc = std::string(R"({"objects": [
          {"name": "plain", "kind": "panel", "x": 0, "y": 0, "w": 200, "h": 300,
           "style": {"radius": 0, )") +
                          k.style + R"(}},
          {"name": "svg", "kind": "panel", "x": 300, "y": 0, "w": 200, "h": 300,
           "style": {"radius": 0.06, )" +
                          k.style + "}}]}";
        Canvas c(doc.c_str());
        c.draw();
        int worst = 0;  // the very corner is the rounding's, not the fill's
        for (int y = 1; y < 300; y += 3)
            for (int x = 1; x < 200; x += 3) {
                Rgba a = c.at(x, y), b = c.at(x + 300, y);
                worst = std::max(
                    {worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        EXPECT_LE(worst, 4) << k.style;
    }
}

TEST(Render, ButtonsShowPressedAndNotPressableLooks) {
    Canvas c(R"({"objects": [
      {"name": "buy", "kind": "button", "x": 100, "y": 100, "w": 200, "h": 80,
       "style": {"fill": "#e04040", "border": "#e04040"}}]})");
    c.draw();
    Rgba normal = c.at(200, 110);
    c.draw("buy");
    Rgba pressed = c.at(200, 110);
    Rgba topEdge = c.at(200, 100);
    c.obj("buy").interactable = false;
    c.draw("buy");  // a button that cannot be pressed never looks pressed
    Rgba grey = c.at(200, 110);

    EXPECT_TRUE(near(normal, {0xe0, 0x40, 0x40}, 4)) << show(normal);
    EXPECT_LT(pressed.r, normal.r - 20) << show(pressed);
    EXPECT_TRUE(near(topEdge, {0, 0, 0}, 30)) << "pressed moves down: " << show(topEdge);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_LT(grey.r, 0xa6) << "half opacity over black";
    EXPECT_GT(grey.r, 0x30);
}

TEST(Render, SlidersFillByTheirValueWithinTheirRange) {
    Canvas c(R"({"objects": [
      {"name": "s", "kind": "slider", "x": 0, "y": 0, "w": 400, "h": 40, "min": 10, "max": 20,
       "style": {"fill": "#ffffff", "bar": "#00aa00", "radius": 0}}]})");
    struct Case {
        float value;
        bool quarterFilled, threeQuartersFilled;
    } cases[] = {{10, false, false},
                 {15, true, false},
                 {19, true, true},
                 {40, true, true},
                 {-5, false, false}};
    for (const auto& k : cases) {
        c.obj("s").value = k.value;
        c.draw();
        EXPECT_EQ(near(c.at(100, 20), {0, 0xaa, 0}), k.quarterFilled) << k.value;
        EXPECT_EQ(near(c.at(300, 20), {0, 0xaa, 0}), k.threeQuartersFilled) << k.value;
    }
}

TEST(Render, MissingArtDrawsAPlaceholderAndIsLoggedOnce) {
    Canvas c(R"({"objects": [
      {"name": "a", "kind": "sprite", "x": 0, "y": 0, "w": 100, "h": 100, "art": "nope.svg"},
      {"name": "b", "kind": "sprite", "x": 200, "y": 0, "w": 50, "h": 50, "art": "nope.svg"},
      {"name": "real", "kind": "sprite", "x": 300, "y": 0, "w": 100, "h": 100,
       "art": "chicken.svg"}]})");
    for (int i = 0; i < 3; ++i) c.draw();
    EXPECT_EQ(std::count_if(c.log.begin(), c.log.end(),
                            [](const std::string& l) { return l.find("nope.svg") != l.npos; }),
              1)
        << ::testing::PrintToString(c.log);
    EXPECT_EQ(c.log.size(), 1u);
    EXPECT_FALSE(near(c.at(50, 50), {0, 0, 0})) << "placeholder";
}

// The text cache: an unchanged label costs no render, a changed one renders once, and texts no
// longer drawn are dropped so a ticking counter does not pile up textures.
TEST(Render, LabelsRenderOnlyWhenTheirTextChanges) {
    Canvas c(R"({"objects": [
      {"name": "eggText", "kind": "label", "x": 10, "y": 10, "w": 300, "h": 40, "text": "1.50K",
       "font_size": 20},
      {"name": "hiddenText", "kind": "label", "x": 10, "y": 60, "w": 300, "h": 40,
       "text": "never drawn", "active": false}]})");
    render::TextCache& cache = c.off.scene().text();
    for (int i = 0; i < 5; ++i) c.draw();
    EXPECT_EQ(cache.renders(), 1u);
    c.obj("eggText").text = "1.51K";
    for (int i = 0; i < 5; ++i) c.draw();
    EXPECT_EQ(cache.renders(), 2u);
    c.obj("eggText").fontSize = 14;
    c.draw();
    EXPECT_EQ(cache.renders(), 3u);

    for (int i = 0; i < 1000; ++i) {
        c.obj("eggText").text = std::to_string(i);
        c.draw();
    }
    EXPECT_EQ(cache.renders(), 1003u);
    EXPECT_LE(cache.size(), render::TextCache::kKeepFrames + 32);
}

// What cannot be seen is not drawn: a see-through object, one wholly under an opaque panel and
// one off the canvas; what shows through or sticks out still is.
TEST(Render, OnlyWhatCanBeSeenIsDrawn) {
    Canvas c(R"({"objects": [
      {"name": "under", "kind": "panel", "x": 100, "y": 100, "w": 50, "h": 50,
       "style": {"fill": "#ff0000", "radius": 0}},
      {"name": "peeks", "kind": "panel", "x": 10, "y": 100, "w": 50, "h": 50,
       "style": {"fill": "#00ff00", "radius": 0}},
      {"name": "clear", "kind": "button", "x": 0, "y": 700, "w": 540, "h": 200,
       "style": {"opacity": 0}},
      {"name": "gone", "kind": "panel", "x": 600, "y": 0, "w": 50, "h": 50,
       "style": {"fill": "#0000ff", "radius": 0}},
      {"name": "peeksRight", "kind": "panel", "x": 320, "y": 100, "w": 50, "h": 50,
       "style": {"fill": "#0000ff", "radius": 0}},
      {"name": "cover", "kind": "panel", "x": 50, "y": 50, "w": 300, "h": 300,
       "style": {"fill": "#ffffff", "radius": 0}},
      {"name": "inTheCorner", "kind": "panel", "x": 380, "y": 380, "w": 15, "h": 15,
       "style": {"fill": "#ff0000", "radius": 0}},
      {"name": "turned", "kind": "panel", "x": 380, "y": 380, "w": 80, "h": 80, "rotation": 30,
       "style": {"fill": "#ffffff", "radius": 0}}]})");
    c.draw();
    const auto& frame = c.off.scene().lastFrame();
    auto copies = std::ranges::count_if(frame, [](const auto& call) { return call.texture; });
    // The green and blue edges, the cover, the corner a turned panel leaves open, and that one,
    // over the backdrop's fills.
    ASSERT_EQ(copies, 5);
    EXPECT_EQ(c.off.scene().art().size(), 6u) << "one texture per shape; none for the clear button";
    EXPECT_TRUE(near(c.at(20, 120), {0, 255, 0}));
    EXPECT_TRUE(near(c.at(360, 120), {0, 0, 255}));
    EXPECT_TRUE(near(c.at(120, 120), {255, 255, 255}));
    EXPECT_TRUE(near(c.at(383, 383), {255, 0, 0}));
}

// A rounded panel is blended for its corners, but its opaque middle hides what lies wholly
// under it; what shows past its corner is still drawn.
TEST(Render, TheOpaqueMiddleOfABlendedPanelHidesWhatIsUnderIt) {
    Canvas c(R"({"objects": [
      {"name": "under", "kind": "panel", "x": 150, "y": 150, "w": 40, "h": 40,
       "style": {"fill": "#ff0000", "radius": 0}},
      {"name": "corner", "kind": "panel", "x": 90, "y": 90, "w": 14, "h": 14,
       "style": {"fill": "#00ff00", "radius": 0}},
      {"name": "card", "kind": "panel", "x": 100, "y": 100, "w": 300, "h": 300,
       "style": {"fill": "#ffffff", "radius": 40}}]})");
    c.draw();
    const auto& frame = c.off.scene().lastFrame();
    auto copies = std::ranges::count_if(frame, [](const auto& call) { return call.texture; });
    ASSERT_EQ(copies, 2) << "the corner's square and the card";
    EXPECT_TRUE(near(c.at(101, 101), {0, 255, 0})) << show(c.at(101, 101));
    EXPECT_TRUE(near(c.at(170, 170), {255, 255, 255}));
}

// A frame that would look like the one on screen is not drawn again; any change on screen is.
TEST(Render, AnUnchangedFrameIsNotDrawnAgain) {
    Canvas c(R"({"objects": [
      {"name": "card", "kind": "panel", "x": 0, "y": 0, "w": 200, "h": 200,
       "style": {"fill": "#ff0000"}},
      {"name": "count", "kind": "label", "x": 10, "y": 10, "w": 100, "h": 40, "text": "1"}]})");
    auto& r = c.off.scene();
    auto draw = [&] { return r.draw(*c.scene, c.off.view(), 0, {}, true); };
    EXPECT_TRUE(draw());
    EXPECT_FALSE(draw());
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"text", [&] { c.obj("count").text = "2"; }},
        {"move", [&] { c.obj("card").x = 5; }},
        {"hide", [&] { c.obj("card").setActive(false); }},
    };
    for (const auto& k : cases) {
        k.change();
        EXPECT_TRUE(draw()) << k.what;
        EXPECT_FALSE(draw()) << k.what;
    }
    EXPECT_TRUE(r.draw(*c.scene, c.off.view(), 0)) << "asked for without the check";
}

// Draws the same changing frames whole on one canvas and only where they change on the other,
// comparing every other pixel after each.
void drawSameFrames(Canvas& whole, Canvas& changes) {
    auto steps = [](Canvas& c, int i) {
        c.obj("hen").x = 100.0f + static_cast<float>(i % 5) * 7;
        c.obj("hen").rotation = static_cast<float>(i % 3) * 10;
        // A peck turns the hen about its feet; a small egg spins through turned copies.
        c.obj("hen").animState = i % 4 == 1 ? "tavukanim" : "";
        c.obj("hen").animStartedAt = i * 0.1 - 0.3;
        c.obj("egg").rotation = static_cast<float>(i * 37 % 360);
        c.obj("egg").y = 200.0f + static_cast<float>(i) * 9;
        c.obj("card").setActive(i % 4 != 3);
        c.obj("count").text = std::to_string(i / 2);
        c.obj("buy").interactable = i % 6 < 3;
    };
    for (int i = 0; i < 24; ++i) {
        steps(whole, i);
        steps(changes, i);
        whole.off.scene().draw(*whole.scene, whole.off.view(), i * 0.1);
        changes.off.scene().draw(*changes.scene, changes.off.view(), i * 0.1, {}, true);
        int differing = 0;
        for (int y = 0; y < 960; y += 2)
            for (int x = 0; x < 540; x += 2) differing += !(whole.at(x, y) == changes.at(x, y));
        ASSERT_EQ(differing, 0) << "frame " << i;
    }
}

// Drawing only where a frame changed, with the last frame kept in a back buffer or on the target
// itself, gives the very pixels of drawing every frame whole, frame after frame of moves, turns,
// hides and new text.
TEST(Render, DrawingOnlyTheChangesGivesTheWholeFrame) {
    const char* objects = R"({"objects": [
      {"name": "sky", "kind": "panel", "x": 0, "y": 0, "w": 540, "h": 960,
       "style": {"fill": "#3080ff"}},
      {"name": "hen", "kind": "sprite", "x": 100, "y": 300, "w": 120, "h": 120,
       "art": "chicken.svg"},
      {"name": "big", "kind": "sprite", "x": 420, "y": 300, "w": 300, "h": 300,
       "art": "chicken.svg"},
      {"name": "egg", "kind": "sprite", "x": 420, "y": 200, "w": 22, "h": 29, "art": "egg.svg"},
      {"name": "card", "kind": "panel", "x": 200, "y": 350, "w": 200, "h": 150,
       "style": {"fill": "#fff6e0", "border": "#8a5a3c", "opacity": 0.8}},
      {"name": "count", "kind": "label", "parent": "card", "x": 10, "y": 10, "w": 180, "h": 40,
       "text": "1"},
      {"name": "buy", "kind": "button", "x": 300, "y": 700, "w": 160, "h": 60, "text": "buy"}]})";
    using Keep = render::SceneRenderer::Keep;
    for (Keep keep : {Keep::BackBuffer, Keep::Target}) {
        SCOPED_TRACE(keep == Keep::Target ? "on the target" : "in a back buffer");
        Canvas whole(objects), changes(objects);
        changes.off.scene().keepFrames(keep);
        drawSameFrames(whole, changes);
    }
}

// A large texture knows where it is opaque tile by tile: its see-through corner is not, the
// middle of the hen's body is, and a part reaching past its edge is not. Drawn over red, the
// corner of its inked box still shows the red and its body hides it.
TEST(Render, ALargeTextureKnowsWhereItIsOpaque) {
    Canvas c(R"({"objects": [
      {"name": "under", "kind": "panel", "x": 0, "y": 0, "w": 540, "h": 960,
       "style": {"fill": "#ff0000"}},
      {"name": "hen", "kind": "sprite", "x": 0, "y": 0, "w": 300, "h": 300,
       "art": "chicken.svg"}]})");
    SDL_Texture* hen = c.off.scene().art().file("chicken.svg", 300, 300);
    ASSERT_NE(hen, nullptr);
    EXPECT_FALSE(render::opaqueWithin(hen, {0, 0, 8, 8}));
    EXPECT_TRUE(render::opaqueWithin(hen, {140, 160, 20, 20}));
    EXPECT_FALSE(render::opaqueWithin(hen, {290, 160, 20, 20}));
    EXPECT_FALSE(render::opaqueWithin(hen, {140, 160, 0, 20}));
    c.draw();
    SDL_Rect ink = render::inkOf(hen);  // its corner is past the hen's round outline
    EXPECT_TRUE(near(c.at(ink.x + 1, ink.y + 1), {255, 0, 0})) << show(c.at(ink.x + 1, ink.y + 1));
    EXPECT_FALSE(near(c.at(150, 170), {255, 0, 0})) << show(c.at(150, 170));
}

// With the art made on worker threads, the screen keeps its last whole frame until the new art
// is there, and then shows it.
TEST(Render, ArtMadeInTheBackgroundShowsOnceReady) {
    Canvas c(R"({"objects": [
      {"name": "card", "kind": "panel", "x": 0, "y": 0, "w": 200, "h": 200,
       "style": {"fill": "#ff0000", "radius": 0}},
      {"name": "hen", "kind": "sprite", "x": 300, "y": 0, "w": 100, "h": 100, "art": "chicken.svg",
       "active": false}]})");
    auto& r = c.off.scene();
    auto draw = [&] { return r.draw(*c.scene, c.off.view(), 0, {}, true); };
    EXPECT_TRUE(draw()) << "the card alone, made right away";
    r.art().rasteriseInBackground();
    c.obj("hen").setActive(true);
    int held = 0;
    while (!draw() && held < 1000) {
        ++held;
        SDL_Delay(1);
    }
    EXPECT_GE(held, 1) << "the last frame stays while the hen is made";
    EXPECT_LT(held, 1000);
    EXPECT_FALSE(r.art().waiting());
    EXPECT_FALSE(near(c.at(350, 50), {0, 0, 0})) << "the hen is drawn";
    EXPECT_TRUE(c.log.empty()) << c.log[0];
}

// A turned copy keeps only the part of its square with ink, and drawn where that part lies it
// gives the pixels of the whole square turned by SDL.
TEST(Render, TurnedArtKeepsOnlyItsInkAndDrawsAsTheWholeTurn) {
    Canvas c(R"({"objects": []})");
    SDL_Renderer* sdl = c.off.renderer();
    render::ArtCache& art = c.off.scene().art();
    const int w = 28, h = 38, side = render::turnedSide(w, h);
    SDL_Texture* base = art.file("egg.svg", w, h);
    ASSERT_TRUE(base);
    auto pixels = [&] {
        SDL_Surface* s = c.off.surface();
        const auto* p = static_cast<const Uint32*>(s->pixels);
        return std::vector<Uint32>(p, p + static_cast<ptrdiff_t>(s->h) * (s->pitch / 4));
    };
    auto clear = [&] {
        SDL_SetRenderDrawColor(sdl, 40, 120, 200, 255);
        SDL_RenderClear(sdl);
    };
    for (int degrees : {0, 33, 90, 171, 300}) {
        SCOPED_TRACE(degrees);
        // The whole square, turned as the cache turns it.
        render::TexturePtr square(
            SDL_CreateTexture(sdl, render::kTextureFormat, SDL_TEXTUREACCESS_TARGET, side, side));
        ASSERT_EQ(SDL_SetRenderTarget(sdl, square.get()), 0);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetTextureScaleMode(base, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
        SDL_Rect at{(side - w) / 2, (side - h) / 2, w, h};
        SDL_RenderCopyEx(sdl, base, nullptr, &at, degrees, nullptr, SDL_FLIP_NONE);
        SDL_SetTextureBlendMode(base, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetTextureBlendMode(square.get(), SDL_BLENDMODE_BLEND);
        clear();
        SDL_Rect whole{101, 203, side, side};
        SDL_RenderCopy(sdl, square.get(), nullptr, &whole);
        std::vector<Uint32> expected = pixels();

        SDL_Point in{-1, -1};
        SDL_Texture* part = art.turned("egg.svg", base, w, h, degrees, in);
        ASSERT_TRUE(part);
        int pw = 0, ph = 0;
        SDL_QueryTexture(part, nullptr, nullptr, &pw, &ph);
        EXPECT_LT(pw * ph, side * side * 3 / 4) << "an egg leaves much of its square empty";
        clear();
        SDL_Rect cut{whole.x + in.x, whole.y + in.y, pw, ph};
        SDL_RenderCopy(sdl, part, nullptr, &cut);
        EXPECT_TRUE(pixels() == expected);
        SDL_Point again{-1, -1};
        EXPECT_EQ(art.turned("egg.svg", base, w, h, degrees, again), part) << "made once";
        EXPECT_TRUE(again.x == in.x && again.y == in.y);
    }
}

// The cache answers a frame that asks in the last frame's order from its notes of that frame:
// asked in another order, in part, or after textures were dropped, it still gives each key its
// own texture (the sanitizer build catches a note left pointing at a dropped one).
TEST(Render, ArtAskedInAnyOrderGetsItsOwnTexture) {
    Canvas c(R"({"objects": []})");
    render::ArtCache& art = c.off.scene().art();
    const std::vector<SDL_Point> sizes{{28, 38}, {30, 40}, {32, 44}};
    auto sizeOf = [](SDL_Texture* t) {
        SDL_Point s{-1, -1};
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &s.x, &s.y);
        return s;
    };
    auto frame = [&](const std::vector<size_t>& order) {
        for (size_t i : order) {
            SCOPED_TRACE(i);
            SDL_Point got = sizeOf(art.file("egg.svg", sizes[i].x, sizes[i].y));
            EXPECT_TRUE(got.x == sizes[i].x && got.y == sizes[i].y) << got.x << "x" << got.y;
        }
        art.endFrame();
    };
    for (const auto& order : std::vector<std::vector<size_t>>{
             {0, 1, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2}, {0, 0, 1, 2, 1}, {1}, {0, 1, 2}})
        frame(order);
    art.file("egg.svg", 28, 38);
    art.dropUnusedThisFrame();  // a scene left: only the first size stays
    art.endFrame();
    EXPECT_EQ(art.size(), 1u);
    frame({0, 1, 2});
    frame({0, 1, 2});
    for (uint64_t i = 0; i <= render::ArtCache::kKeepFrames + 60; ++i) {
        art.file("egg.svg", 28, 38);
        art.endFrame();
    }
    EXPECT_EQ(art.size(), 1u) << "the sizes unused for a while are gone";
    frame({0, 1, 2});
}
// A font size no text has used for a while is closed, and opened again when asked for.
TEST(Render, FontSizesUnusedForAWhileAreClosed) {
    render::SdlLibs libs;
    render::Fonts fonts;
    ASSERT_TRUE(fonts.get(false, 20) && fonts.get(true, 31));
    int w31 = 0, h31 = 0;
    TTF_SizeUTF8(fonts.get(true, 31), "330.63B", &w31, &h31);
    for (uint64_t f = 0; f < 2 * render::Fonts::kKeepFrames; ++f) {
        fonts.get(false, 20);
        fonts.endFrame();
    }
    EXPECT_EQ(fonts.open(), 1u) << "only the size in use stays open";
    EXPECT_TRUE(fonts.holds(false, 20));
    TTF_Font* reopened = fonts.get(true, 31);
    ASSERT_TRUE(reopened);
    int w = 0, h = 0;
    TTF_SizeUTF8(reopened, "330.63B", &w, &h);
    EXPECT_TRUE(w == w31 && h == h31);
    EXPECT_EQ(fonts.open(), 2u);
}

TEST(Render, TextShrinksAndWrapsToStayInsideItsBox) {
    render::SdlLibs libs;
    render::OffscreenRenderer off(540, 960, EGGFARM_SOURCE_ASSETS, {});
    render::TextCache& cache = off.scene().text();
    struct Case {
        const char* text;
        int pixels, boxW, boxH;
        bool shrinks;
        int wraps;  // -1: either
    } cases[] = {
        {"Egg Farm", 60, 460, 72, false, 0},
        {"Tavuk Yükseltmesi: Şimdi Çiftliğini Büyüt", 30, 220, 40, true, -1},
        {"Her tıklama yumurta verir. İlk tavuğunu satın al ve üretime başla!", 20, 260, 160, false,
         1},
        {"Üstünkörüşçülükçülerimizden", 40, 150, 30, true, 0},
        {"MAX", 25, 0, 0, false, 0},
        // A long run of spaces stands for a line break; a double space stays one line.
        {"you can rebirth now!                     rewards after", 20, 0, 0, false, 1},
        {"two  spaces", 20, 0, 0, false, 0},
    };
    for (const auto& k : cases) {
        render::TextRequest r;
        r.text = k.text;
        r.pixels = k.pixels;
        r.boxW = k.boxW;
        r.boxH = k.boxH;
        const render::TextImage* img = cache.get(r);
        ASSERT_TRUE(img) << k.text;
        EXPECT_LE(img->w, k.boxW ? k.boxW : img->w) << k.text;
        EXPECT_LE(img->h, k.boxH ? k.boxH : img->h) << k.text;
        EXPECT_EQ(img->pixels < k.pixels, k.shrinks) << k.text << " at " << img->pixels;
        if (k.wraps >= 0) {
            EXPECT_EQ(img->h > 2 * img->pixels, k.wraps == 1) << k.text << " is " << img->h;
        }
    }
}

TEST(Render, TheFontHasEveryTurkishLetter) {
    render::SdlLibs libs;
    render::Fonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    for (bool bold : {false, true})
        for (Uint32 cp : {0x15Fu, 0x15Eu, 0x11Fu, 0x11Eu, 0x131u, 0x130u, 0xE7u, 0xC7u, 0xF6u,
                          0xD6u, 0xFCu, 0xDCu})
            EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.get(bold, 20), cp)) << std::hex << cp;
}

TEST(Render, EveryNamedStateMovesAndComesToRest) {
    auto moved = [](const render::Pose& p) {
        return std::abs(p.dx) > 0.01f || std::abs(p.dy) > 0.01f || std::abs(p.angle) > 2 ||
               std::abs(p.scaleX - 1) > 0.02f || std::abs(p.scaleY - 1) > 0.02f || p.flame > 0.1f;
    };
    struct Case {
        const char* state;
        double restsAfter;  // 0: keeps moving (idles loop)
    } cases[] = {{"tavukanim", 0.8},
                 {"tavukidle", 0},
                 {"suitChickenEvent", 1.4},
                 {"suitChickenIdle", 0},
                 {"moonChickenIdleiki", 0},
                 {"spiki", 1.75},
                 {"bump", 0.25},
                 {"pulse", 0},
                 {"spin", 0}};
    for (const auto& k : cases) {
        bool any = false;
        for (double t = 0; t < 3; t += 0.05) any = any || moved(render::poseFor(k.state, t));
        EXPECT_TRUE(any) << k.state;
        if (k.restsAfter > 0) {
            for (double t = k.restsAfter + 0.01; t < 3; t += 0.1)
                EXPECT_FALSE(moved(render::poseFor(k.state, t))) << k.state << " at " << t;
            EXPECT_FALSE(moved(render::poseFor(k.state, 0))) << k.state << " starts at rest";
        }
    }
    EXPECT_FALSE(moved(render::poseFor("", 0.4)));
    EXPECT_FALSE(moved(render::poseFor("noSuchState", 0.4)));
    EXPECT_GT(render::poseFor("spiki", 0.35).flame, 0.8f);
}

// Window events become taps in output pixels, the back key, and one pause per change.
TEST(WindowInput, EventsBecomeTapsBackKeyAndPauses) {
    window::PointerSpace wide;  // 1080x960 points
    wide.view = render::View::fit(1080, 960);
    window::PointerSpace hidpi;  // 540x960 points drawn at 1080x1920 pixels
    hidpi.view = render::View::fit(1080, 1920);
    hidpi.pointScaleX = hidpi.pointScaleY = 2;
    // One button at output pixels (280..480, 100..320).
    auto buttonAt = [](engine::Vec2 p) -> std::string {
        return p.x >= 280 && p.x < 480 && p.y >= 100 && p.y < 320 ? "buy" : "";
    };
    auto mouse = [](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
        if (type == SDL_MOUSEMOTION) e.motion.x = x, e.motion.y = y, e.motion.which = which;
        return e;
    };
    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7, e.tfinger.x = x, e.tfinger.y = y;
        return e;
    };
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto key = [](Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    };
    const Uint32 touchMouse = SDL_TOUCH_MOUSEID;
    struct Case {
        const char* what;
        const window::PointerSpace* space;
        std::vector<SDL_Event> events;
        std::vector<engine::Vec2> taps;
        std::vector<bool> pauses;
        bool back;
    } cases[] = {
        {"click on the button",
         &wide,
         {mouse(SDL_MOUSEBUTTONDOWN, 420, 150), mouse(SDL_MOUSEBUTTONUP, 421, 151)},
         {{421, 151}},
         {},
         false},
        {"released off the button",
         &wide,
         {mouse(SDL_MOUSEBUTTONDOWN, 420, 150), mouse(SDL_MOUSEBUTTONUP, 600, 150)},
         {},
         {},
         false},
        {"click on a HiDPI window",
         &hidpi,
         {mouse(SDL_MOUSEBUTTONDOWN, 150, 150), mouse(SDL_MOUSEBUTTONUP, 150, 150)},
         {{300, 300}},
         {},
         false},
        {"a touch on the button, its mouse copy skipped",
         &wide,
         {finger(SDL_FINGERDOWN, 420 / 1080.f, 150 / 960.f),
          mouse(SDL_MOUSEBUTTONDOWN, 420, 150, touchMouse),
          finger(SDL_FINGERUP, 420 / 1080.f, 150 / 960.f),
          mouse(SDL_MOUSEBUTTONUP, 420, 150, touchMouse)},
         {{420, 150}},
         {},
         false},
        {"escape released",
         &wide,
         {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)},
         {},
         {},
         true},
        {"escape only held", &wide, {key(SDL_KEYDOWN, SDLK_ESCAPE)}, {}, {}, false},
        {"minimised, sent to the background, restored",
         &wide,
         {window(SDL_WINDOWEVENT_MINIMIZED), SDL_Event{SDL_APP_WILLENTERBACKGROUND},
          window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_RESTORED)},
         {},
         {true, false},
         false},
    };
    for (const auto& k : cases) {
        window::InputRouter router;
        window::InputActions out;
        for (const auto& e : k.events) router.handle(e, *k.space, buttonAt, out);
        ASSERT_EQ(out.taps.size(), k.taps.size()) << k.what;
        for (size_t i = 0; i < k.taps.size(); ++i) {
            EXPECT_FLOAT_EQ(out.taps[i].x, k.taps[i].x) << k.what;
            EXPECT_FLOAT_EQ(out.taps[i].y, k.taps[i].y) << k.what;
        }
        EXPECT_EQ(out.pauses, k.pauses) << k.what;
        EXPECT_EQ(out.back, k.back) << k.what;
    }
}

TEST(WindowInput, AButtonLooksPressedOnlyWhileHeldOnIt) {
    window::PointerSpace space;
    auto buttonAt = [](engine::Vec2 p) -> std::string { return p.x < 100 ? "buy" : ""; };
    auto event = [](Uint32 type, int x) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        if (type == SDL_MOUSEMOTION) e.motion.x = x;
        return e;
    };
    window::InputRouter router;
    window::InputActions out;
    router.handle(event(SDL_MOUSEBUTTONDOWN, 50), space, buttonAt, out);
    EXPECT_EQ(router.pressed(), "buy");
    router.handle(event(SDL_MOUSEMOTION, 150), space, buttonAt, out);
    EXPECT_EQ(router.pressed(), "");
    router.handle(event(SDL_MOUSEMOTION, 60), space, buttonAt, out);
    EXPECT_EQ(router.pressed(), "buy");
    router.handle(event(SDL_MOUSEBUTTONUP, 60), space, buttonAt, out);
    EXPECT_EQ(router.pressed(), "");
    EXPECT_EQ(out.taps.size(), 1u);
}

}  // namespace

// A press belongs to what was on screen when it went down: one that started on the game's
// button still buys when an ad opens before the release; one that starts on the ad is the ad's.
TEST(WindowInput, APressGoesWhereItWentDownWhenAnAdOpensInBetween) {
    window::PointerSpace space;
    auto buttonAt = [](engine::Vec2 p) -> std::string { return p.x < 100 ? "buy" : ""; };
    auto event = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 50;
        return e;
    };
    struct Case {
        bool adAtDown, adAtUp;
        size_t gameTaps, adTaps;
    } cases[] = {
        {false, false, 1, 0}, {false, true, 1, 0}, {true, true, 0, 1}, {true, false, 0, 1}};
    for (const Case& c : cases) {
        window::InputRouter router;
        window::InputActions out;
        router.setAdCovers(c.adAtDown);
        router.handle(event(SDL_MOUSEBUTTONDOWN), space, buttonAt, out);
        EXPECT_EQ(router.pressed(), c.adAtDown ? "" : "buy");
        router.setAdCovers(c.adAtUp);
        router.handle(event(SDL_MOUSEBUTTONUP), space, buttonAt, out);
        EXPECT_EQ(out.taps.size(), c.gameTaps) << c.adAtDown << c.adAtUp;
        EXPECT_EQ(out.adTaps.size(), c.adTaps) << c.adAtDown << c.adAtUp;
    }
}
