#pragma once
// The real farm scene on an engine of its own: an in-memory store, a fake device and a virtual
// clock of 61 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/prefs.h"
#include "engine/engine.h"
#include "farm/auto_egg.h"
#include "game/registry.h"
#include "platform/device.h"

namespace farmtest {

namespace k = core::keys;

class FarmFixture {
public:
    platform::MemoryPrefStore store;
    platform::FakeDevice device;
    platform::Settings settings;
    core::Services services{store, device, settings, false, nullptr, nullptr, nullptr, {}};
    core::Prefs prefs{store};
    std::unique_ptr<engine::Engine> eng;

    static constexpr double kFrame = 1.0 / 61;

    // Builds the engine; the farm starts with the first frame after enter().
    FarmFixture() {
        eng = std::make_unique<engine::Engine>(
            app::sceneFiles(EGGFARM_SOURCE_ASSETS),
            game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS)),
            [this](const std::string& l) { device.log(l); });
    }

    // Enters the farm scene and runs its first frame (start-up and the first refresh).
    void start() {
        if (!eng->enterScene(1)) {
            std::string all;
            for (const auto& l : device.allLog()) all += "\n" + l;
            ADD_FAILURE() << "the farm scene does not start:" << all;
            throw std::runtime_error("farm scene");
        }
        frames(1);
    }
    farm::AutoEgg& enter() {
        start();
        return farm();
    }
    farm::AutoEgg& farm() { return *eng->scene()->component<farm::AutoEgg>(); }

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

    void press(const std::string& handler) {
        ASSERT_TRUE(eng->scene()->invoke("AutoEgg." + handler)) << handler;
    }
    engine::Object& obj(const std::string& name) {
        engine::Object* o = eng->scene()->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) { return obj(name).visible(); }
    bool active(const std::string& name) { return obj(name).activeSelf; }
    const std::string& text(const std::string& name) { return obj(name).text; }
    size_t fallingEggs() { return eng->scene()->cloneCount(); }
};

}  // namespace farmtest
