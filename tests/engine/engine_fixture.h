/*
 * Gives engine tests a real engine fed from JSON documents and a component that reports what the
 * engine does to it. Fixture writes the documents to files, and its factory builds a Probe for
 * each component of that type, pointing it at the fixture's event list. Tests then step frames and
 * read the events and the log.
 */
#pragma once
// A small engine with scene files written to a temp folder and test components.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace enginetest {

// Records its hooks and offers a couple of handlers and routines.
class Probe : public engine::Component {
public:
    // Borrowed from the Fixture and set by its factory; the hooks use it without a check.
    std::vector<std::string>* events = nullptr;
    engine::Object* label = nullptr;
    // Name of a label to ask for while binding; empty asks for none. A name the scene lacks is how
    // tests provoke a binding problem.
    std::string needs;
    void bind(engine::Binder& b) override {
        if (!needs.empty()) label = b.label(needs);
    }
    void registerHandlers(engine::HandlerTable& t) override {
        t.add(type, "press", [this] { events->push_back("press"); });
        // Always asks for scene 2, so a test that invokes it must supply that index.
        t.add(type, "go", [this] { engine().loadScene(2); });
    }
    void start() override {
        events->push_back("start:" + scene->name());
        startRoutine(loop(), "loop");
    }
    void update() override {
        ++updates;
        if (logUpdates) events->push_back("update:" + object->name);
    }
    bool logUpdates = false;
    int updates = 0;

private:
    // Loops without an end of its own, so ticks stop only when the engine drops the routine.
    engine::Routine loop() {
        for (;;) {
            co_await engine::wait(1);
            events->push_back("tick:" + scene->name());
        }
    }
};

struct Fixture {
    std::filesystem::path dir;
    std::vector<std::string> events, log;
    std::unique_ptr<engine::Engine> eng;

    explicit Fixture(const std::map<int, nlohmann::json>& scenes) {
        // Process id and counter together keep folders apart, between test processes and between
        // fixtures in one process.
        dir = std::filesystem::temp_directory_path() /
              ("eggfarm-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir);
        std::map<int, std::string> files;
        for (auto& [i, doc] : scenes) {
            auto path = dir / ("scene" + std::to_string(i) + ".json");
            std::ofstream(path) << doc.dump(2);
            files[i] = path.string();
        }
        eng = std::make_unique<engine::Engine>(
            files,
            [this](const std::string& type,
                   const nlohmann::json& cfg) -> std::unique_ptr<engine::Component> {
                // A null result tells the engine that the type is unknown.
                if (type != "Probe") return nullptr;
                auto p = std::make_unique<Probe>();
                p->events = &events;
                p->needs = cfg.value("needs", "");
                p->logUpdates = cfg.value("logUpdates", false);
                return p;
            },
            [this](const std::string& l) { log.push_back(l); });
    }
    ~Fixture() {
        // The engine goes first, while the event list and log its components and callbacks refer
        // to still exist.
        eng.reset();
        std::filesystem::remove_all(dir);
    }
    // At the default step 61 frames make one second, up to rounding.
    void frames(int n, double dt = 1.0 / 61) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }
    static int& counter() {
        static int c = 0;
        return c;
    }
};

inline nlohmann::json sceneWithProbe(const std::string& name) {
    auto doc = nlohmann::json::parse(R"({
      "objects": [
        {"name": "root", "kind": "panel", "components": [{"type": "Probe"}]},
        {"name": "btn", "kind": "button", "parent": "root", "handler": "Probe.press",
         "x": 10, "y": 10, "w": 100, "h": 50}
      ]})");
    doc["name"] = name;
    return doc;
}

}  // namespace enginetest
