#pragma once
// One small scene of the real components (the game's factory), written to a temp file and run
// on the engine's virtual clock against an in-memory store.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/engine.h"
#include "game/registry.h"
#include "platform/device.h"
#include "platform/pref_store.h"
#include "platform/settings.h"

namespace scenetest {

struct Harness {
    platform::MemoryPrefStore store;
    platform::FakeDevice device;
    platform::Settings settings;
    core::Services services{
        .store = store, .device = device, .settings = settings, .busyProbes = {}};
    std::filesystem::path dir;
    std::vector<std::string> log;
    std::unique_ptr<engine::Engine> eng;

    // `objects` is the scene's object list; `extra` makes test-only component types and is asked
    // before the game's factory.
    explicit Harness(const nlohmann::json& objects, engine::ComponentFactory extra = {}) {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("eggfarm-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        auto path = dir / "scene.json";
        std::ofstream(path) << nlohmann::json{{"name", "fixture"}, {"objects", objects}}.dump(2);
        auto game =
            game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS));
        engine::ComponentFactory factory = [extra, game](const std::string& type,
                                                         const nlohmann::json& config) {
            if (extra)
                if (auto c = extra(type, config)) return c;
            return game(type, config);
        };
        eng = std::make_unique<engine::Engine>(std::map<int, std::string>{{1, path.string()}},
                                               factory,
                                               [this](const std::string& l) { log.push_back(l); });
    }
    ~Harness() {
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    // Enters the scene (again, for a restart) and runs its first frame, in which it starts.
    bool start(double dt = 0.25) {
        if (!eng->enterScene(1)) return false;
        eng->frame(dt);
        return true;
    }
    void frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }
    engine::Object& at(const std::string& name) {
        engine::Object* o = eng->scene()->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) { return at(name).visible(); }
};

inline nlohmann::json object(const std::string& name, const std::string& kind,
                             nlohmann::json extra = nlohmann::json::object()) {
    extra["name"] = name;
    extra["kind"] = kind;
    return extra;
}

}  // namespace scenetest
