// The moon scene as shipped: its layout holds together, every button can be tapped when its
// panel is open, and every label stays readable in both languages with the base fully built.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "game_fixture.h"
#include "render/scene_renderer.h"
#include "render/sdl_libs.h"
#include "render/text_cache.h"

namespace {

namespace k = core::keys;

struct MoonScene : gametest::GameFixture<platform::MemoryPrefStore> {
    // A moon game with every ladder, item and the ship bought, in the given language.
    explicit MoonScene(int dil) {
        prefs.setInt(k::moon, 1);
        prefs.setInt(k::reb, 3);
        prefs.setInt(k::dil, dil);
        for (auto key : {k::reactor, k::ship, k::light, k::adlight, k::antenna, k::fuel, k::anten})
            prefs.setInt(key, 1);
        prefs.setInt(k::server, 2);
        prefs.setInt(k::chick, 25);
        prefs.setInt(k::pureegglvl, 10);
        prefs.setFloat(k::pegg, 123456789012.0f);
        prefs.setFloat(k::pureegg, 1234567.0f);
        enterScene(core::scenes::kMoon);
        frames(2);
    }
    engine::Scene& scene() { return *eng->scene(); }
    engine::Object& object(const std::string& name) {
        engine::Object* o = scene().find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
};

bool isControl(const engine::Object& o) {
    return o.kind == engine::Kind::Button && o.layer == engine::Layer::UI && !o.handler.empty();
}

TEST(MoonScene, EveryObjectFitsInsideItsParentAndTheCanvas) {
    MoonScene m(0);
    for (const auto& o : m.scene().objects()) {
        if (o->layer != engine::Layer::UI || o->isClone) continue;
        float pw = o->parent ? o->parent->w : engine::kCanvasWidth;
        float ph = o->parent ? o->parent->h : engine::kCanvasHeight;
        if (o->parent && (pw == 0 || ph == 0)) continue;  // a holder of components, not a box
        EXPECT_TRUE(o->x >= 0 && o->y >= 0 && o->x + o->w <= pw && o->y + o->h <= ph) << o->name;
    }
}

// The base's props stand where they were drawn to stand: on the canvas, above the bottom bar.
TEST(MoonScene, TheBuiltBaseIsShownAndStaysInView) {
    MoonScene m(0);
    for (const char* name :
         {"pureeggpanel", "uranium", "reactorProp", "shipProp", "lightbir", "adlightbir",
          "antennabir", "serverbir", "serveriki", "fuelbir", "antenbir", "rebirthButton"}) {
        engine::Object& o = m.object(name);
        EXPECT_TRUE(o.visible()) << name;
        if (o.layer != engine::Layer::World) continue;
        // World units: the canvas is 5.625 wide and 10 high, the bottom bar its lowest 1.
        EXPECT_TRUE(o.x - o.w / 2 >= -2.8125f && o.x + o.w / 2 <= 2.8125f) << name;
        EXPECT_TRUE(o.y - o.h / 2 >= -4.0f && o.y + o.h / 2 <= 3.85f) << name;
    }
}

TEST(MoonScene, EveryButtonIsReachableWhenItsPanelIsOpen) {
    MoonScene m(0);
    ASSERT_TRUE(m.scene().invoke("MoonAutoEgg.tutkapat"));
    auto& scene = m.scene();
    std::vector<std::pair<engine::Object*, bool>> saved;
    for (const auto& o : scene.objects()) saved.emplace_back(o.get(), o->activeSelf);
    for (const auto& o : scene.objects()) {
        if (!isControl(*o)) continue;
        for (engine::Object* p = o.get(); p; p = p->parent) p->setActive(true);
        // Switches drawn in one place (music on/off, auto-save on/off) show one at a time.
        for (engine::Object* s : o->parent ? o->parent->children : std::vector<engine::Object*>{})
            if (s != o.get() && s->x == o->x && s->y == o->y && s->w == o->w && s->h == o->h)
                s->setActive(false);
        float cx = o->absX() + o->w / 2, cy = o->absY() + o->h / 2;
        const engine::Object* hit = scene.buttonAt(cx, cy);
        EXPECT_EQ(hit, o.get()) << o->name << " is covered by " << (hit ? hit->name : "nothing");
        for (auto& [obj, on] : saved) obj->setActive(on);
    }
}

// A label whose text only fits by shrinking far below its size is unreadable on a phone: every
// label of every panel keeps at least 70% of its size, in English and in Turkish.
TEST(MoonScene, EveryLabelStaysReadableInBothLanguages) {
    render::SdlLibs libs;
    render::OffscreenRenderer off(540, 960, EGGFARM_SOURCE_ASSETS, {});
    ASSERT_TRUE(off.ok()) << off.error();
    for (int dil : {0, 1}) {
        MoonScene m(dil);
        int checked = 0;
        for (const auto& o : m.scene().objects()) {
            if (o->kind != engine::Kind::Label || o->text.empty() || o->fontSize <= 0) continue;
            render::TextRequest r;
            r.text = o->text;
            r.pixels = static_cast<int>(std::lround(o->fontSize * render::kFontScale));
            r.boxW = static_cast<int>(o->w);
            r.boxH = static_cast<int>(o->h);
            r.bold = o->style.count("bold") > 0;
            const render::TextImage* img = off.scene().text().get(r);
            ASSERT_TRUE(img) << o->name;
            EXPECT_GE(img->pixels, 0.7 * r.pixels)
                << o->name << " (dil " << dil << "): \"" << o->text << "\" shrinks from "
                << r.pixels << " to " << img->pixels;
            ++checked;
        }
        EXPECT_GT(checked, 100) << "dil " << dil;
    }
}

}  // namespace
