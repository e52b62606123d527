// The farm scene's layout: every button sits inside its parent and, with its panel open, is the
// button a tap on its centre reaches, on every screen shape the game is laid out for.
#include "farm_fixture.h"

namespace {

using farmtest::FarmFixture;

bool isControl(const engine::Object& o) {
    return o.kind == engine::Kind::Button && o.layer == engine::Layer::UI &&
           (!o.handler.empty() || o.style.count("todo_handler"));
}

// 9:16, 9:19.5, 9:21 and landscape, and a phone with a notch and a gesture bar.
struct Shape {
    int w, h;
    engine::Insets safe;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Shape kShapes[] = {
    {540, 960, {}}, {444, 960, {}}, {405, 960, {}}, {960, 540, {}}, {444, 960, {44, 0, 24, 0}},
};

void enterOn(FarmFixture& f, const Shape& shape) {
    f.eng->setScreenSize(shape.w, shape.h);
    f.eng->setSafeArea(shape.safe);
    f.enter();
}

TEST(FarmLayout, EveryObjectFitsInsideItsParentAndTheCanvas) {
    FarmFixture f;
    f.enter();
    for (const auto& o : f.eng->scene()->objects()) {
        if (o->layer != engine::Layer::UI || o->isClone) continue;
        float pw = o->parent ? o->parent->w : engine::kCanvasWidth;
        float ph = o->parent ? o->parent->h : engine::kCanvasHeight;
        if (o->parent && (pw == 0 || ph == 0)) continue;  // a holder of components, not a box
        EXPECT_TRUE(o->x >= 0 && o->y >= 0 && o->x + o->w <= pw && o->y + o->h <= ph) << o->name;
    }
}

TEST(FarmLayout, OnEveryShapeTheBarsHugTheEdgesAndEverythingStaysOnScreen) {
    for (const Shape& shape : kShapes) {
        FarmFixture f;
        enterOn(f, shape);
        engine::ScreenLayout l = f.eng->scene()->layout();
        engine::Rect top = l.rectOf(f.obj("topBar")), bottom = l.rectOf(f.obj("bottomBar"));
        EXPECT_EQ(top.y, 0) << shape.name();
        EXPECT_NEAR(bottom.y + bottom.h, shape.h, 0.01) << shape.name();
        // What the bars hold stays clear of the notch and the gesture bar.
        EXPECT_NEAR(l.rectOf(f.obj("eggText")).y, shape.safe.top + 6 * l.scale(), 0.01);
        engine::Rect upgrade = l.rectOf(f.obj("upgradeButton"));
        EXPECT_LE(upgrade.y + upgrade.h, shape.h - shape.safe.bottom) << shape.name();
        for (const auto& o : f.eng->scene()->objects()) {
            if (o->layer != engine::Layer::UI || o->isClone || o->w <= 0) continue;
            engine::Rect r = l.rectOf(*o);
            EXPECT_TRUE(r.x >= -0.01f && r.y >= -0.01f && r.x + r.w <= shape.w + 0.01f &&
                        r.y + r.h <= shape.h + 0.01f)
                << o->name << " leaves the " << shape.name() << " screen";
        }
    }
}

TEST(FarmLayout, OnEveryShapeEveryButtonIsReachableWhenItsPanelIsOpen) {
    for (const Shape& shape : kShapes) {
        FarmFixture f;
        enterOn(f, shape);
        f.press("tutkapat");
        auto& scene = *f.eng->scene();
        std::vector<std::pair<engine::Object*, bool>> saved;
        for (const auto& o : scene.objects()) saved.emplace_back(o.get(), o->activeSelf);
        for (const auto& o : scene.objects()) {
            if (!isControl(*o)) continue;
            for (engine::Object* p = o.get(); p; p = p->parent) p->setActive(true);
            // Switches drawn in one place (music on/off, auto-save on/off) show one at a time.
            for (engine::Object* s :
                 o->parent ? o->parent->children : std::vector<engine::Object*>{})
                if (s != o.get() && s->x == o->x && s->y == o->y && s->w == o->w && s->h == o->h)
                    s->setActive(false);
            engine::Rect r = scene.layout().rectOf(*o);
            const engine::Object* hit = scene.buttonAt(r.x + r.w / 2, r.y + r.h / 2);
            EXPECT_EQ(hit, o.get()) << o->name << " is covered by " << (hit ? hit->name : "nothing")
                                    << " on " << shape.name();
            for (auto& [obj, on] : saved) obj->setActive(on);
        }
    }
}

}  // namespace
