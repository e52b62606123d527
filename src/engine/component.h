#pragma once
// Components: the behaviour attached to a scene object, with a scene-start and a per-frame hook.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Scene;
class Engine;

// Button handlers of a scene, keyed "Component.handler". The int is the button's argument.
class HandlerTable {
public:
    using Handler = std::function<void(int)>;
    void add(const std::string& component, const std::string& name, std::function<void()> fn);
    void addWithArg(const std::string& component, const std::string& name, Handler fn);
    const Handler* find(const std::string& key) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Handler> handlers_;
};

// Looks up the objects a component needs; every miss is recorded so the scene can report them all.
class Binder {
public:
    Binder(Scene& scene, std::string component) : scene_(scene), component_(std::move(component)) {}
    Object* object(const std::string& name);
    Object* object(const std::string& name, Kind kind);
    Object* panel(const std::string& name) { return object(name); }
    Object* label(const std::string& name) { return object(name, Kind::Label); }
    Object* button(const std::string& name) { return object(name, Kind::Button); }
    Object* slider(const std::string& name) { return object(name, Kind::Slider); }
    Object* sprite(const std::string& name) { return object(name, Kind::Sprite); }
    // The direct children of a container object, in file order (spawn point lists and the like).
    std::vector<Object*> childrenOf(const std::string& name);
    // Every button that calls this handler ("AutoEgg.tavukupgrade"); none is not a miss.
    std::vector<Object*> buttonsCalling(const std::string& handler) const;
    const std::vector<std::string>& errors() const { return errors_; }

private:
    Scene& scene_;
    std::string component_;
    std::vector<std::string> errors_;
};

class Component {
public:
    virtual ~Component() = default;
    virtual void bind(Binder&) {}
    virtual void registerHandlers(HandlerTable&) {}
    virtual void start() {}
    // A component without a frame hook of its own is not called again (see `updates`).
    virtual void update() { updates = false; }
    // The engine's screen changed size (a started component; one not yet started reads it then).
    virtual void onScreenResized() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // What a frame's walk of the hooks reads, beside the vtable pointer: one cache line.
    bool started = false;
    bool updates = true;  // cleared by the default update(): the scene then leaves it out
    // Set by the scene before bind().
    Object* object = nullptr;
    Scene* scene = nullptr;
    std::string type;

    // Starts a routine on this component's scene, named after it ("AutoEgg.EggBekle"); the parts
    // a component owns start theirs through it too. Does nothing before the scene binds it.
    RoutineId startRoutine(Routine routine, std::string name);
    // The engine of this component's scene; null before the scene binds it.
    Engine* engineOrNull() { return scene ? &engine() : nullptr; }

protected:
    void stopRoutine(RoutineId id);
    Engine& engine();
    double time();  // this frame's game time
};

// Makes a component from its type name and its settings in the scene file; nullptr if unknown.
using ComponentFactory = std::function<std::unique_ptr<Component>(const std::string& type,
                                                                  const nlohmann::json& config)>;

}  // namespace engine
