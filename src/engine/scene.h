#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/screen_layout.h"

namespace engine {

class Engine;

// A short text that rises from a screen point and fades ("+12" where a finger tapped).
struct Popup {
    std::string text;
    Vec2 at;  // screen pixels
    double startedAt = 0;
    static constexpr double kSeconds = 0.9;
};

class Scene {
public:
    Scene(Engine& engine, int index, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int index() const { return index_; }
    const std::string& name() const { return name_; }
    Engine& engine() { return engine_; }
    Scheduler& scheduler() { return scheduler_; }
    Camera& camera() { return camera_; }
    HandlerTable& handlers() { return handlers_; }
    // What the front end paints where the world's art does not reach (opaque to the engine):
    // "sky" above the "horizon" (a world y), "ground" below it.
    std::map<std::string, std::string> backdrop;
    const HandlerTable& handlers() const { return handlers_; }

    Object* find(const std::string& name) const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // Copies a template at a world position; its components start with the next frame.
    Object* spawn(const Object& templ, Vec2 position, float rotation);
    void destroy(Object* obj);
    size_t cloneCount() const;
    // Changes whenever an object is added or removed; unique across scenes.
    uint64_t treeVersion() const { return treeVersion_; }

    // Calls a handler as its button would; false if no component registered it.
    bool invoke(const std::string& key, int arg = 0);
    // Presses a button by name, as a player would: nothing if hidden or not pressable.
    bool click(const std::string& name);
    // A tap at a screen point (pixels): the topmost visible pressable button under it.
    bool tap(float screenX, float screenY);
    Object* buttonAt(float screenX, float screenY) const;
    // The topmost shown panel that covers the game (one with a close handler, or marked as
    // covering), if any; the back key closes it as its "ok" would.
    const Object* topPanel() const;
    bool closeTopPanel();
    // The interface on the engine's current screen, through this scene's camera.
    ScreenLayout layout() const;
    // Its bars and the box its covering panels take, as the layout fits them to the screen.
    const CanvasPlan& plan() const;
    // Where the press being handled landed, in screen pixels: the finger, or the centre of a
    // button pressed by name; none while a handler runs without a button (invoke).
    std::optional<Vec2> pressPoint() const { return pressPoint_; }
    // Floating feedback texts; each is dropped once it has faded.
    void popup(std::string text, Vec2 at);
    const std::vector<Popup>& popups() const { return popups_; }

    // Frame steps, called by the engine.
    void runStartHooks();
    void runUpdateHooks();
    void moveBodies(float dt);
    void removeDestroyed();
    // After the frame's handlers and routines, before it is drawn: notices come one at a time
    // (one just shown hides the others and is placed so that it covers neither the control last
    // pressed nor the title and close button of the panel on top, moved up or down from where
    // the scene puts it), and what replays its animation starts it as it comes into view.
    void settleShown();
    void notifyScreenResized();
    void notifyPause(bool paused);
    void notifyQuit();

    // Building, used by the loader.
    Object* addObject(std::unique_ptr<Object> obj);
    void addComponent(std::unique_ptr<Component> c, Object* host);
    void setTemplateComponents(const Object* templ, nlohmann::json components);
    void setFactory(ComponentFactory f) { factory_ = std::move(f); }

private:
    Engine& engine_;
    int index_;
    std::string name_;
    Scheduler scheduler_;
    Camera camera_;
    HandlerTable handlers_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> clones_;                // the spawned copies among them, in order
    mutable std::vector<const Object*> panels_;  // the roots that cover the game
    mutable uint64_t panelsVersion_ = 0;         // the tree they were listed from
    std::map<std::string, Object*> byName_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> updating_;  // those with a frame hook, in order
    bool updatingListed_ = false;
    std::map<const Object*, nlohmann::json> templateComponents_;
    ComponentFactory factory_;
    std::vector<Object*> destroyed_;  // destroyed since the last removal, in order
    bool allStarted_ = false;         // every component has run its start hook
    uint64_t treeVersion_ = 0;
    std::optional<Vec2> pressPoint_;
    mutable CanvasPlan plan_;
    mutable bool planned_ = false;
    void settleNotices();
    void placeNotice(Object& notice);
    std::vector<Object*> replays_;
    std::vector<bool> replayShown_;
    const Object* lastPressed_ = nullptr;  // the last control pressed, for the notices
    std::vector<Object*> notices_;
    std::vector<bool> noticeShown_;
    std::map<const Object*, float> noticeHome_;
    bool noticesListed_ = false;
    uint64_t settledActive_ = 0;  // Object::activeChanges() and treeVersion_ at the last settle
    uint64_t settledTree_ = 0;
    std::vector<Popup> popups_;
};

struct SceneBuild {
    std::unique_ptr<Scene> scene;
    std::vector<std::string> errors;  // every problem, each naming its object; empty when good
};

// Reads a scene file (and the files it includes) and checks it; the scene starts only if clean.
SceneBuild loadSceneFile(Engine& engine, int index, const std::string& path,
                         const ComponentFactory& factory);
SceneBuild buildScene(Engine& engine, int index, const std::string& name, const nlohmann::json& doc,
                      const ComponentFactory& factory);
// Reads a scene document with its "include" files merged in.
nlohmann::json readSceneDocument(const std::string& path, std::vector<std::string>& errors);

}  // namespace engine
