#pragma once
// The real scenes of the game on an engine of its own: a store of the given kind, a fake device
// and a virtual clock of 61 frames per second. The stage fixtures build on it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app.h"
#include "core/prefs.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "game/registry.h"
#include "platform/device.h"

namespace gametest {

template <class Store>
class GameFixture {
public:
    Store store;
    platform::FakeDevice device;
    platform::Settings settings;
    core::Services services{store, device, settings, false, nullptr, nullptr, nullptr, {}};
    core::Prefs prefs{store};
    std::unique_ptr<engine::Engine> eng;

    static constexpr double kFrame = 1.0 / 61;

    GameFixture() {
        eng = std::make_unique<engine::Engine>(
            app::sceneFiles(EGGFARM_SOURCE_ASSETS),
            game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS)),
            [this](const std::string& l) { device.log(l); });
    }

    // Enters the scene and runs its first frame (its start-up and first refresh); a scene that
    // does not start fails the test with the log and throws.
    void enterScene(int index) {
        if (!eng->enterScene(index)) {
            std::string all;
            for (const auto& l : device.allLog()) all += "\n" + l;
            ADD_FAILURE() << "scene " << index << " does not start:" << all;
            throw std::runtime_error("scene " + std::to_string(index));
        }
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            device.clock += kFrame;
            eng->frame(kFrame);
        }
    }
    // Runs the frames that cover this much game time.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / kFrame - 1e-6))); }
    // Runs frames until the game time has reached t.
    void until(double t) {
        while (eng->time() < t) frames(1);
    }

    engine::Object& obj(const std::string& name) {
        engine::Object* o = eng->scene()->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) { return obj(name).visible(); }
    bool active(const std::string& name) { return obj(name).activeSelf; }
    const std::string& text(const std::string& name) { return obj(name).text; }
};

}  // namespace gametest
