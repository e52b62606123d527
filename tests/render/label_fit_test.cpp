// Every label of every scene, in both languages, on every screen shape from the smallest to the
// largest, with each panel open in turn: no pixel of its glyphs is cut (by its box, or by the
// image its lines are drawn into), it reads at a size close to the one it asks for, and no text
// overlaps another text or a picture beside it.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "../farm/farm_fixture.h"
#include "render/scene_renderer.h"
#include "render/sdl_libs.h"

namespace {

using farmtest::FarmFixture;
namespace k = core::keys;

// A label may shrink to fit, but not below this share of the size it asks for.
constexpr float kLeastShare = 0.75f;

struct Screen {
    int w, h;
};
// The four shapes the game is laid out for, the smallest window, a desktop and a large phone.
constexpr Screen kScreens[] = {{540, 960}, {444, 960},   {405, 960},  {960, 540},
                               {360, 640}, {1920, 1080}, {1440, 3120}};

// What is on screen in turn: the stage alone, then each panel opened by its handler.
const std::map<int, std::vector<std::string>> kStates = {
    {1,
     {"", "AutoEgg.upgradeAc", "AutoEgg.shopac", "AutoEgg.staticsPanelAc", "AutoEgg.BuyEggPanelAc",
      "AutoEgg.settingsPanelAc", "AutoEgg.dilpanelac", "AutoEgg.creditsPanelAc", "AutoEgg.sifirla",
      "AutoEgg.GameServicesAc", "AutoEgg.CloudMenuAc", "AutoEgg.suitchickenPanelAcKapat"}},
    {2,
     {"", "MoonAutoEgg.upanelAc", "MoonAutoEgg.shopPanelAc", "MoonAutoEgg.staticPanelac",
      "MoonAutoEgg.BuyEggPanelAc", "MoonAutoEgg.settingsPanelAc", "MoonAutoEgg.dilpanelac",
      "MoonAutoEgg.creditsPanelAc", "MoonAutoEgg.resetall", "MoonAutoEgg.GameServicesAc",
      "MoonAutoEgg.CloudMenuAc", "MoonAutoEgg.RebirthPanelAc"}},
};

// Values at their widest, so that counters and prices are measured at their longest.
void fillWidest(FarmFixture& f) {
    for (auto key : {k::egg, k::goldegg, k::pegg, k::pureegg})
        f.store.setFloat(key.str(), 999.99e15f);
    f.store.setInt(k::reb.str(), 99);
}

struct Ink {
    float x0, y0, x1, y1;
    bool overlaps(const Ink& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// One label as the renderer draws it: where its glyphs land on the screen, and what is wrong.
struct Drawn {
    const engine::Object* o;
    std::optional<Ink> ink;
    std::string fault;
};

class Looker {
public:
    explicit Looker(render::Fonts& fonts) : fonts_(fonts) {}

    Drawn look(const engine::Object& o, const engine::ScreenLayout& layout) {
        float s = layout.scaleOf(o);
        engine::Rect r = layout.rectOf(o);
        engine::Rect box = o.kind == engine::Kind::Button ? render::captionTextBox(o, r, s)
                                                          : render::labelTextBox(o, r, s);
        render::TextRequest req = render::textRequestOf(o, box, s);
        const render::TextFit& fit = measured(req);
        Drawn d{&o, std::nullopt, {}};
        if (!fit.inked) return d;
        // The block is drawn cut to its box, centred or aligned as the renderer does.
        int w = std::min(fit.w, req.boxW), h = std::min(fit.h, req.boxH);
        int spare = req.boxW - w;
        float x = box.x + (req.align == render::Align::Center  ? spare / 2.0f
                           : req.align == render::Align::Right ? static_cast<float>(spare)
                                                               : 0.0f);
        float y = box.y + (req.boxH - h) / 2.0f;
        int srcX = req.align == render::Align::Right    ? fit.w - w
                   : req.align == render::Align::Center ? (fit.w - w) / 2
                                                        : 0;
        int srcY = (fit.h - h) / 2;
        d.ink = Ink{x + static_cast<float>(fit.inkLeft - srcX),
                    y + static_cast<float>(fit.inkTop - srcY),
                    x + static_cast<float>(fit.inkRight - srcX),
                    y + static_cast<float>(fit.inkBottom - srcY)};
        std::string size = std::to_string(fit.pixels) + " px in " + std::to_string(req.boxW) + "x" +
                           std::to_string(req.boxH);
        if (fit.inkLeft < srcX || fit.inkTop < srcY || fit.inkRight > srcX + w ||
            fit.inkBottom > srcY + h)
            d.fault = "glyphs cut at " + size;
        else if (fit.pixels < req.pixels * kLeastShare)
            d.fault = "shrinks from " + std::to_string(req.pixels) + " to " + size;
        return d;
    }

private:
    const render::TextFit& measured(const render::TextRequest& r) {
        std::string key = std::to_string(r.pixels) + " " + std::to_string(r.boxW) + " " +
                          std::to_string(r.boxH) + " " + std::to_string(static_cast<int>(r.align)) +
                          (r.bold ? "b" : "") + "|" + r.text;
        auto it = memo_.find(key);
        if (it == memo_.end()) it = memo_.emplace(key, render::measureText(fonts_, r)).first;
        return it->second;
    }

    render::Fonts& fonts_;
    std::map<std::string, render::TextFit> memo_;
};

const engine::Object& rootOf(const engine::Object& o) {
    const engine::Object* r = &o;
    while (r->parent) r = r->parent;
    return *r;
}

// What the player sees: with a panel over the game, that panel, the bars beside it and what is
// drawn over it; else everything shown.
bool seen(const engine::Object& o, const engine::Scene& scene) {
    if (!o.visible() || o.layer != engine::Layer::UI || o.isClone) return false;
    const engine::Object* top = scene.topPanel();
    if (!top) return true;
    const engine::Object& root = rootOf(o);
    engine::Anchor a = engine::defaultAnchor(root);
    return &root == top || root.order > top->order || a == engine::Anchor::Top ||
           a == engine::Anchor::Bottom;
}

bool inside(const engine::Object& o, const engine::Object& ancestor) {
    for (const engine::Object* p = &o; p; p = p->parent)
        if (p == &ancestor) return true;
    return false;
}

std::string nameOf(const engine::Object& o) {
    return "'" + o.name + "' (\"" + o.text + "\")";
}

// Every label's own faults, and every pair of seen texts (or a text and a picture) that overlap.
void expectClean(const engine::Scene& scene, Looker& looker, const std::string& where) {
    engine::ScreenLayout layout = scene.layout();
    std::vector<Drawn> texts;
    std::vector<const engine::Object*> pictures;
    for (const auto& o : scene.objects()) {
        if (o->layer != engine::Layer::UI || o->isClone) continue;
        if (o->kind == engine::Kind::Sprite && seen(*o, scene) && o->w > 0)
            pictures.push_back(o.get());
        if (!o->hasText() || o->text.empty() || o->w <= 0 || o->h <= 0) continue;
        Drawn d = looker.look(*o, layout);
        if (!d.fault.empty()) ADD_FAILURE() << where << ": " << nameOf(*o) << " " << d.fault;
        if (d.ink && seen(*o, scene)) texts.push_back(d);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].ink->overlaps(*texts[j].ink))
                ADD_FAILURE() << where << ": " << nameOf(*texts[i].o) << " overlaps "
                              << nameOf(*texts[j].o);
        for (const engine::Object* p : pictures) {
            if (inside(*texts[i].o, *p)) continue;
            engine::Rect r = layout.rectOf(*p);
            if (texts[i].ink->overlaps({r.x, r.y, r.x + r.w, r.y + r.h}))
                ADD_FAILURE() << where << ": " << nameOf(*texts[i].o) << " overlaps the picture '"
                              << p->name << "'";
        }
    }
}

// Closes every panel over the game, as the back key would.
void closeAll(engine::Scene& scene) {
    for (int i = 0; i < 8; ++i)
        if (!scene.closeTopPanel()) return;
}

TEST(LabelPixels, NoGlyphIsCutAndNoTextOverlapsInBothLanguagesOnEveryShape) {
    render::SdlLibs libs;
    ASSERT_TRUE(libs.ok()) << libs.error();
    render::Fonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    Looker looker(fonts);
    for (const Screen& screen : kScreens) {
        for (int dil : {0, 1}) {
            for (const auto& [index, file] : app::sceneFiles(EGGFARM_SOURCE_ASSETS)) {
                FarmFixture f;
                f.eng->setScreenSize(screen.w, screen.h);
                f.store.setInt(k::dil.str(), dil);
                if (index == 2) f.store.setInt(k::moon.str(), 1);
                fillWidest(f);
                ASSERT_TRUE(f.eng->enterScene(index)) << file;
                f.frames(2);
                if (f.eng->sceneIndex() != index) continue;  // moved on: looked at on its own
                engine::Scene& scene = *f.eng->scene();
                std::string where = file + " " + (dil ? "tr" : "en") + " " +
                                    std::to_string(screen.w) + "x" + std::to_string(screen.h);
                auto states = kStates.find(index);
                for (const std::string& opener :
                     states == kStates.end() ? std::vector<std::string>{""} : states->second) {
                    closeAll(scene);
                    if (!opener.empty()) {
                        ASSERT_TRUE(scene.invoke(opener)) << opener;
                    }
                    f.frames(1);
                    expectClean(scene, looker, where + (opener.empty() ? "" : " " + opener));
                }
                // The tutorial's lines are written one after the other into one label.
                closeAll(scene);
                for (const char* tut : {"AutoEgg.tut", "MoonAutoEgg.tut"}) {
                    if (!scene.handlers().find(tut)) continue;
                    for (int step = 0; step < 8; ++step) {
                        scene.invoke(tut);
                        f.frames(1);
                        expectClean(scene, looker,
                                    where + " tutorial step " + std::to_string(step));
                    }
                }
            }
        }
    }
}

}  // namespace
