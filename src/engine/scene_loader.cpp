/*
 * Turns scene JSON into a Scene of linked objects and bound components, or into messages saying
 * why it could not. loadSceneFile() first has readSceneDocument() merge the file and its includes
 * into one document, then passes that to buildScene(). Errors in the first stage end the load
 * before anything is built. The scene is handed over only when there are no errors, so a caller
 * gets a complete scene or none.
 */
#include <filesystem>
#include <set>

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/bounded_read.h"

namespace engine {

using nlohmann::json;

namespace {

// The largest scene file is some 30 KB.
constexpr size_t kMaxSceneFileBytes = 4 << 20;

// Merges depth first: a file adds its own objects, then follows its includes. If A includes B and
// C, and B includes D, the objects come in the order A, B, D, C. A bad file is reported and left
// out with its includes.
void readInto(const std::filesystem::path& path, json& merged, std::vector<std::string>& errors,
              std::set<std::string>& seen) {
    // The canonical form gives ./hud.json and hud.json one key. The weak variant also accepts a
    // missing file, which the read below then reports.
    std::string key = std::filesystem::weakly_canonical(path).string();
    // Keys stay in the set after a file is done, so files that include each other stop here, and a
    // file reached by two separate routes is an error too.
    if (!seen.insert(key).second) {
        errors.push_back("scene file " + path.string() + " is included twice");
        return;
    }
    platform::FileRead file = platform::readBounded(path.string(), kMaxSceneFileBytes);
    if (!file.ok()) {
        errors.push_back("cannot read scene file: " + file.error);
        return;
    }
    json doc = json::parse(file.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back("scene file " + path.string() + " is not a JSON object");
        return;
    }
    // True for the root file alone, because a root that fails returns before its includes are
    // followed. Its camera, backdrop and name are kept, while included files contribute nothing
    // but objects. The array is emptied since the loop below adds the root's objects again.
    if (merged.is_null()) {
        merged = doc;
        merged["objects"] = json::array();
        merged.erase("include");
    }
    if (doc.contains("objects") && doc["objects"].is_array())
        for (auto& o : doc["objects"]) merged["objects"].push_back(o);
    if (doc.contains("include") && doc["include"].is_array())
        for (auto& inc : doc["include"])
            if (inc.is_string())
                readInto(path.parent_path() / inc.get<std::string>(), merged, errors, seen);
}

// value() fills in the default for a missing key but throws for one of an incompatible type;
// buildScene() turns that into an error.
void readFields(const json& j, Object& o) {
    o.x = j.value("x", 0.0f);
    o.y = j.value("y", 0.0f);
    o.w = j.value("w", 0.0f);
    o.h = j.value("h", 0.0f);
    o.rotation = j.value("rotation", 0.0f);
    o.activeSelf = j.value("active", true);
    o.text = j.value("text", "");
    o.fontSize = j.value("font_size", 0);
    o.interactable = j.value("interactable", true);
    o.handler = j.value("handler", "");
    o.handlerArg = j.value("arg", 0);
    o.closeHandler = j.value("close", "");
    o.covers = j.value("covers", false);
    o.notice = j.value("notice", false);
    o.replay = j.value("replay", false);
    o.value = j.value("value", 0.0f);
    o.minValue = j.value("min", 0.0f);
    o.maxValue = j.value("max", 1.0f);
    o.art = j.value("art", "");
    o.animState = j.value("anim", "");
    o.layer = j.value("layer", "ui") == "world" ? Layer::World : Layer::UI;
    o.anchor = anchorFromName(j.value("anchor", "auto")).value_or(Anchor::Auto);
    if (j.contains("style") && j["style"].is_object())
        for (auto& [k, v] : j["style"].items())
            o.style[k] = v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

namespace {
SceneBuild buildChecked(Engine& engine, int index, const std::string& name, const json& doc,
                        const ComponentFactory& factory);
}  // namespace

json readSceneDocument(const std::string& path, std::vector<std::string>& errors) {
    json merged;
    std::set<std::string> seen;
    readInto(path, merged, errors, seen);
    return merged;
}

SceneBuild buildScene(Engine& engine, int index, const std::string& name, const json& doc,
                      const ComponentFactory& factory) {
    // A value of the wrong type anywhere in the file is one more reported problem, not a throw.
    try {
        return buildChecked(engine, index, name, doc, factory);
    } catch (const json::exception& e) {
        // Unwinding has destroyed the half-built scene and the messages gathered beside it, so the
        // result carries this one message.
        SceneBuild out;
        out.errors.push_back("scene " + name + ": " + e.what());
        return out;
    }
}

namespace {

// Works in passes because an entry may name another further down the file: make the objects, link
// parents, resolve follows, add components, bind them, and last check the handler names.
SceneBuild buildChecked(Engine& engine, int index, const std::string& name, const json& doc,
                        const ComponentFactory& factory) {
    SceneBuild out;
    auto scene = std::make_unique<Scene>(engine, index, name);
    scene->setFactory(factory);
    auto& errors = out.errors;
    if (doc.contains("camera")) scene->camera().orthoSize = doc["camera"].value("ortho_size", 5.0f);
    if (doc.contains("backdrop") && doc["backdrop"].is_object())
        for (auto& [k, v] : doc["backdrop"].items())
            scene->backdrop[k] = v.is_string() ? v.get<std::string>() : v.dump();

    const json empty = json::array();
    const json& objs = doc.contains("objects") ? doc["objects"] : empty;
    // Pairs each accepted object with its JSON, so the later passes skip rejected entries. The
    // pointers reach into doc, which outlives this call.
    std::vector<std::pair<Object*, const json*>> made;
    int order = 0;
    for (const auto& j : objs) {
        std::string oname = j.value("name", "");
        std::string kind = j.value("kind", "");
        auto k = kindFromName(kind);
        if (oname.empty()) {
            errors.push_back("an object of kind '" + kind + "' has no name");
            continue;
        }
        if (!k) {
            errors.push_back("object '" + oname + "' has unknown kind '" + kind + "'");
            continue;
        }
        if (scene->find(oname)) {
            errors.push_back("object name '" + oname + "' is used twice");
            continue;
        }
        // No continue here: the object is still made, with the Auto anchor, so its children do not
        // also fail with an unknown parent.
        if (!anchorFromName(j.value("anchor", "auto")))
            errors.push_back("object '" + oname + "' has unknown anchor '" + j.value("anchor", "") +
                             "'");
        auto o = std::make_unique<Object>();
        o->name = oname;
        o->kind = *k;
        o->order = order++;
        readFields(j, *o);
        made.emplace_back(scene->addObject(std::move(o)), &j);
    }
    for (auto& [o, j] : made) {
        std::string parent = j->value("parent", "");
        if (parent.empty()) continue;
        Object* p = scene->find(parent);
        if (!p) {
            errors.push_back("object '" + o->name + "' has unknown parent '" + parent + "'");
            continue;
        }
        o->parent = p;
        p->children.push_back(o);
        // A world parent overrides the child's own layer. ScreenLayout::rectOf() chooses between
        // camera and canvas by the object's layer, so both must agree.
        if (p->layer == Layer::World) o->layer = Layer::World;
    }
    // Has to follow the parent pass, which may have moved a target into the world layer.
    for (auto& [o, j] : made) {
        std::string follow = j->value("follow", "");
        if (o->anchor == Anchor::World && follow.empty())
            errors.push_back("object '" + o->name +
                             "' is anchored to the world but follows nothing");
        if (follow.empty()) continue;
        const Object* f = scene->find(follow);
        if (!f || f->layer != Layer::World)
            errors.push_back("object '" + o->name + "' follows '" + follow +
                             "', which is not a world object of the scene");
        else
            o->follows = f;
    }
    for (auto& [o, j] : made) {
        if (!j->contains("components")) continue;
        const json& componentList = (*j)["components"];
        // A template's components are built here just to test their types, then dropped; what the
        // scene receives is the JSON list.
        if (o->kind == Kind::Template) {
            for (const auto& s : componentList)
                if (!factory || !factory(s.value("type", ""), s))
                    errors.push_back("template '" + o->name + "' has unknown component '" +
                                     s.value("type", "") + "'");
            scene->setTemplateComponents(o, componentList);
            continue;
        }
        for (const auto& s : componentList) {
            std::string type = s.value("type", "");
            auto c = factory ? factory(type, s) : nullptr;
            if (!c) {
                errors.push_back("object '" + o->name + "' has unknown component '" + type + "'");
                continue;
            }
            c->type = type;
            scene->addComponent(std::move(c), o);
        }
    }
    // A loop of its own, so that the first bind() already runs against a scene holding all its
    // objects and components, whatever their order in the file.
    for (const auto& c : scene->components()) {
        Binder binder(*scene, c->type);
        c->bind(binder);
        errors.insert(errors.end(), binder.errors().begin(), binder.errors().end());
        c->registerHandlers(scene->handlers());
    }
    for (const auto& o : scene->objects()) {
        if (o->kind == Kind::Button && !o->handler.empty() && !scene->handlers().find(o->handler))
            errors.push_back("button '" + o->name + "' calls '" + o->handler +
                             "', which no component of the scene registers");
        if (!o->closeHandler.empty() && !scene->handlers().find(o->closeHandler))
            errors.push_back("panel '" + o->name + "' closes with '" + o->closeHandler +
                             "', which no component of the scene registers");
    }
    // On any error the scene is destroyed with this function's locals and out.scene stays unset.
    if (errors.empty()) out.scene = std::move(scene);
    return out;
}

}  // namespace

SceneBuild loadSceneFile(Engine& engine, int index, const std::string& path,
                         const ComponentFactory& factory) {
    SceneBuild out;
    json doc = readSceneDocument(path, out.errors);
    if (!out.errors.empty()) return out;
    const std::string stem = std::filesystem::path(path).stem().string();
    std::string name =
        doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : stem;
    return buildScene(engine, index, name, doc, factory);
}

}  // namespace engine
