/*
 * Stores button handlers under joined names, resolves the scene objects a component asks for, and
 * passes a component's routine and clock calls on to its scene. A failed lookup returns null or an
 * empty list and leaves an error, so binding can carry on to the next one.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scene.h"

namespace engine {

void HandlerTable::add(const std::string& component, const std::string& name,
                       std::function<void()> fn) {
    // The wrapper drops the argument, so both sorts of handler share one signature. Adding the
    // same key again replaces the earlier handler.
    handlers_[component + "." + name] = [fn = std::move(fn)](int) { fn(); };
}

void HandlerTable::addWithArg(const std::string& component, const std::string& name, Handler fn) {
    handlers_[component + "." + name] = std::move(fn);
}

const HandlerTable::Handler* HandlerTable::find(const std::string& key) const {
    auto it = handlers_.find(key);
    // The pointer survives later additions, since a std::map does not move its entries.
    return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> HandlerTable::names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : handlers_) out.push_back(k);
    return out;
}

Object* Binder::object(const std::string& name) {
    Object* o = scene_.find(name);
    if (!o) errors_.push_back(component_ + " needs object '" + name + "', which the scene lacks");
    return o;
}

Object* Binder::object(const std::string& name, Kind kind) {
    // A missing object is already recorded by this call, so only a wrong kind adds an error below.
    Object* o = object(name);
    if (o && o->kind != kind) {
        errors_.push_back(component_ + " needs '" + name + "' to be a " + kindName(kind) +
                          ", but it is a " + kindName(o->kind));
        return nullptr;
    }
    return o;
}

std::vector<Object*> Binder::childrenOf(const std::string& name) {
    Object* o = object(name);
    return o ? o->children : std::vector<Object*>{};
}

std::vector<Object*> Binder::buttonsCalling(const std::string& handler) const {
    std::vector<Object*> out;
    for (const auto& o : scene_.objects())
        if (o->kind == Kind::Button && o->handler == handler) out.push_back(o.get());
    return out;
}

RoutineId Component::startRoutine(Routine routine, std::string name) {
    if (!scene) return 0;
    return scene->scheduler().start(std::move(routine), type + "." + name);
}

void Component::stopRoutine(RoutineId id) {
    // Needs a bound scene, unlike startRoutine(), which returns 0 without one.
    scene->scheduler().stop(id);
}

Engine& Component::engine() {
    return scene->engine();
}

double Component::time() {
    return scene->engine().time();
}

}  // namespace engine
