// Every label of every scene, in both languages, on every screen shape from the smallest to the
// largest: its text fits its box, descenders included, at a size that still reads beside
// its neighbours.
#include <gtest/gtest.h>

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
// The four shapes the game is laid out for, the smallest window and a large phone.
constexpr Screen kScreens[] = {{540, 960}, {444, 960}, {405, 960},
                               {960, 540}, {360, 640}, {1440, 3120}};

// Values at their widest, so that counters and prices are measured at their longest.
void fillWidest(FarmFixture& f) {
    f.store.setFloat(k::egg.str(), 999.99e15f);
    f.store.setFloat(k::goldegg.str(), 999.99e15f);
    f.store.setInt(k::reb.str(), 99);
}

struct Misfit {
    std::string name, text;
    render::TextFit fit;
    render::TextRequest request;
};

std::vector<Misfit> misfits(engine::Scene& scene, render::Fonts& fonts) {
    std::vector<Misfit> out;
    engine::ScreenLayout layout = scene.layout();
    float s = layout.scale();
    for (const auto& o : scene.objects()) {
        if (o->isClone || o->layer != engine::Layer::UI || !o->hasText() || o->text.empty())
            continue;
        engine::Rect r = layout.rectOf(*o);
        engine::Rect box = o->kind == engine::Kind::Button ? render::captionTextBox(*o, r, s)
                                                           : render::labelTextBox(*o, r, s);
        if (o->w <= 0 || o->h <= 0) continue;  // unbounded: it stands at its natural size
        render::TextRequest req = render::textRequestOf(*o, box, s);
        render::TextFit fit = render::measureText(fonts, req);
        if (!fit.fits || fit.pixels < req.pixels * kLeastShare)
            out.push_back({o->name, o->text, fit, req});
    }
    return out;
}

void expectAllFit(engine::Scene& scene, render::Fonts& fonts, const std::string& where) {
    for (const Misfit& m : misfits(scene, fonts))
        ADD_FAILURE() << where << ": '" << m.name << "' (\"" << m.text << "\") wants "
                      << m.request.pixels << " px in " << m.request.boxW << "x" << m.request.boxH
                      << ", fits at " << m.fit.pixels << " px as " << m.fit.w << "x" << m.fit.h
                      << (m.fit.fits ? "" : ", and does not fit");
}

TEST(LabelFit, EveryLabelOfEverySceneFitsInBothLanguagesOnEveryShape) {
    render::SdlLibs libs;
    ASSERT_TRUE(libs.ok()) << libs.error();
    render::Fonts fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    for (const Screen& screen : kScreens) {
        for (int dil : {0, 1}) {
            for (const auto& [index, file] : app::sceneFiles(EGGFARM_SOURCE_ASSETS)) {
                FarmFixture f;
                f.eng->setScreenSize(screen.w, screen.h);
                f.store.setInt(k::dil.str(), dil);
                fillWidest(f);
                ASSERT_TRUE(f.eng->enterScene(index)) << file;
                f.frames(2);
                if (f.eng->sceneIndex() != index) continue;  // moved on: measured on its own
                std::string where = file + " " + (dil ? "tr" : "en") + " " +
                                    std::to_string(screen.w) + "x" + std::to_string(screen.h);
                // Texts written when a panel opens.
                for (const char* opener : {"AutoEgg.GameServicesAc"})
                    if (f.eng->scene()->handlers().find(opener)) f.eng->scene()->invoke(opener);
                expectAllFit(*f.eng->scene(), fonts, where);
                // The tutorial's lines are written one after the other into one label.
                if (!f.eng->scene()->handlers().find("AutoEgg.tut")) continue;
                for (int step = 0; step < 8; ++step) {
                    f.eng->scene()->invoke("AutoEgg.tut");
                    f.frames(1);
                    expectAllFit(*f.eng->scene(), fonts,
                                 where + " tutorial step " + std::to_string(step));
                }
            }
        }
    }
}

}  // namespace
