// The farm scene's layout: every button sits inside its parent and, with its panel open, is the
// button a tap on its centre reaches.
#include "farm_fixture.h"

namespace {

using farmtest::FarmFixture;

bool isControl(const engine::Object& o) {
    return o.kind == engine::Kind::Button && o.layer == engine::Layer::UI &&
           (!o.handler.empty() || o.style.count("todo_handler"));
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

TEST(FarmLayout, EveryButtonIsReachableWhenItsPanelIsOpen) {
    FarmFixture f;
    f.enter();
    f.press("tutkapat");
    auto& scene = *f.eng->scene();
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

}  // namespace
