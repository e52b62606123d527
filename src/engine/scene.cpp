#include "engine/scene.h"

#include <algorithm>
#include <atomic>

#include "engine/engine.h"

namespace engine {

namespace {

uint64_t nextTreeVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

Scene::Scene(Engine& engine, int index, std::string name)
    : engine_(engine),
      index_(index),
      name_(std::move(name)),
      scheduler_([&engine](const std::string& l) { engine.log(l); }) {}

Scene::~Scene() {
    // Routines first: they may refer to their components and objects.
    scheduler_.stopAll();
    components_.clear();
}

Object* Scene::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Object* Scene::addObject(std::unique_ptr<Object> obj) {
    Object* raw = obj.get();
    if (!raw->isClone) {
        byName_.emplace(raw->name, raw);
        planned_ = false;
    } else {
        clones_.push_back(raw);
    }
    objects_.push_back(std::move(obj));
    treeVersion_ = nextTreeVersion();
    return raw;
}

void Scene::addComponent(std::unique_ptr<Component> c, Object* host) {
    c->object = host;
    c->scene = this;
    if (host) host->hostsComponents = true;
    components_.push_back(std::move(c));
    allStarted_ = false;
    updatingListed_ = false;
}

void Scene::setTemplateComponents(const Object* templ, nlohmann::json components) {
    templateComponents_[templ] = std::move(components);
}

Object* Scene::spawn(const Object& templ, Vec2 position, float rotation) {
    auto copy = std::make_unique<Object>(templ);
    copy->isClone = true;
    copy->kind = Kind::Sprite;
    copy->layer = Layer::World;
    copy->parent = nullptr;
    copy->children.clear();
    copy->hostsComponents = false;
    copy->activeSelf = true;
    copy->x = position.x;
    copy->y = position.y;
    copy->rotation = rotation;
    copy->name = templ.name + " (Clone)";
    Object* raw = addObject(std::move(copy));
    auto it = templateComponents_.find(&templ);
    if (it != templateComponents_.end() && factory_) {
        for (const auto& entry : it->second) {
            std::string type = entry.value("type", "");
            auto c = factory_(type, entry);
            if (!c) {
                engine_.log("template " + templ.name + ": unknown component " + type);
                continue;
            }
            c->type = type;
            addComponent(std::move(c), raw);
            Binder binder(*this, type);
            components_.back()->bind(binder);
            for (const auto& e : binder.errors()) engine_.log(e);
        }
    }
    return raw;
}

void Scene::destroy(Object* obj) {
    if (!obj || obj->destroyed) return;
    obj->destroyed = true;
    destroyed_.push_back(obj);
    for (Object* c : obj->children) destroy(c);
}

size_t Scene::cloneCount() const {
    return std::count_if(clones_.begin(), clones_.end(),
                         [](const Object* o) { return !o->destroyed; });
}

bool Scene::invoke(const std::string& key, int arg) {
    const auto* h = handlers_.find(key);
    if (!h) return false;
    try {
        (*h)(arg);
    } catch (const std::exception& e) {
        engine_.log("handler " + key + " failed: " + e.what());
    }
    return true;
}

bool Scene::click(const std::string& name) {
    Object* o = find(name);
    if (!o || o->kind != Kind::Button || !o->visible() || !o->interactable) return false;
    if (!pressPoint_) {
        Rect r = layout().rectOf(*o);
        pressPoint_ = Vec2{r.x + r.w / 2, r.y + r.h / 2};
    }
    if (!o->handler.empty()) lastPressed_ = o;
    bool handled = o->handler.empty() || invoke(o->handler, o->handlerArg);
    pressPoint_.reset();
    return handled;
}

void Scene::settleShown() {
    if (!noticesListed_) {
        noticesListed_ = true;
        for (const auto& o : objects_) {
            if (o->isClone) continue;
            if (o->notice) notices_.push_back(o.get());
            if (o->replay) replays_.push_back(o.get());
        }
        noticeShown_.assign(notices_.size(), false);
        for (size_t i = 0; i < notices_.size(); ++i) noticeShown_[i] = notices_[i]->activeSelf;
        replayShown_.assign(replays_.size(), false);
    } else if (settledActive_ == Object::activeChanges() && settledTree_ == treeVersion_) {
        return;  // no active state changed and nothing was destroyed: nothing came into view
    }
    settledActive_ = Object::activeChanges();
    settledTree_ = treeVersion_;
    settleNotices();
    for (size_t i = 0; i < replays_.size(); ++i) {
        bool shown = replays_[i]->visible();
        if (shown && !replayShown_[i]) replays_[i]->play(replays_[i]->animState, engine_.time());
        replayShown_[i] = shown;
    }
}

void Scene::settleNotices() {
    Object* newest = nullptr;
    for (size_t i = 0; i < notices_.size(); ++i)
        if (notices_[i]->activeSelf && !noticeShown_[i]) newest = notices_[i];
    if (newest) {
        for (Object* n : notices_)
            if (n != newest) n->setActive(false);
        placeNotice(*newest);
    }
    for (size_t i = 0; i < notices_.size(); ++i) noticeShown_[i] = notices_[i]->activeSelf;
}

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A panel's title and close button: the band from its top to the bottom of its close button.
Rect headerOf(const Object& panel, const ScreenLayout& l) {
    Rect r = l.rectOf(panel);
    float bottom = r.y + 56 * l.scaleOf(panel);
    std::vector<const Object*> open{&panel};
    while (!open.empty()) {
        const Object* o = open.back();
        open.pop_back();
        if (o->kind == Kind::Button && o->handler == panel.closeHandler && o != &panel) {
            Rect c = l.rectOf(*o);
            bottom = c.y + c.h;
        }
        open.insert(open.end(), o->children.begin(), o->children.end());
    }
    return {r.x, r.y, r.w, bottom - r.y};
}

}  // namespace

void Scene::placeNotice(Object& n) {
    float& home = noticeHome_.try_emplace(&n, n.y).first->second;
    n.y = home;
    ScreenLayout l = layout();
    Rect at = l.rectOf(n);
    const Object* top = topPanel();
    const Screen& screen = engine_.screen();
    // Where it may stand: inside its own panel, else inside the panel on top, else on screen.
    Rect room =
        n.parent ? l.rectOf(*n.parent)
        : top    ? l.rectOf(*top)
                 : Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    std::vector<Rect> keepClear;
    std::optional<Rect> pressed;
    if (lastPressed_ && lastPressed_->visible()) {
        // A field pressed anywhere leaves nothing in particular to keep clear.
        Rect p = l.rectOf(*lastPressed_);
        if (p.w * p.h < screen.width * screen.height / 4.0f) pressed = p, keepClear.push_back(p);
    }
    std::optional<Rect> header;
    if (top && !top->closeHandler.empty()) header = headerOf(*top, l), keepClear.push_back(*header);
    // Beside what was pressed (a notice in a row's text column tells about the button it stands
    // by), else where the scene puts it, else below or above what was pressed, else under the
    // title.
    float gap = 4 * l.scaleOf(n);
    std::vector<float> tops;
    if (pressed) tops.push_back(pressed->y + (pressed->h - at.h) / 2);
    tops.push_back(at.y);
    if (pressed) {
        tops.push_back(pressed->y + pressed->h + gap);
        tops.push_back(pressed->y - gap - at.h);
    }
    if (header) tops.push_back(header->y + header->h + gap);
    for (float y : tops) {
        Rect c{at.x, y, at.w, at.h};
        if (c.y < room.y || c.y + c.h > room.y + room.h) continue;
        if (std::any_of(keepClear.begin(), keepClear.end(),
                        [&](const Rect& k) { return overlaps(c, k); }))
            continue;
        n.y = home + (y - at.y) / l.scaleOf(n);
        return;
    }
}

// Asked every frame: the panels (roots that cover the game) are listed again only when the
// tree changes, not found among all the scene's objects each time.
const Object* Scene::topPanel() const {
    if (panelsVersion_ != treeVersion_) {
        panelsVersion_ = treeVersion_;
        panels_.clear();
        for (const auto& o : objects_)
            if (!o->parent && o->coversGame()) panels_.push_back(o.get());
    }
    const Object* top = nullptr;
    for (const Object* o : panels_)
        if (o->visible() && (!top || o->order >= top->order)) top = o;
    return top;
}

bool Scene::closeTopPanel() {
    const Object* top = topPanel();
    return top && !top->closeHandler.empty() && invoke(top->closeHandler);
}

// The bars are the roots that span the canvas at its top and bottom edge; the panels' box holds
// every root that covers the game. Only clones (world objects) come after the load, so the plan
// is made once.
const CanvasPlan& Scene::plan() const {
    if (planned_) return plan_;
    planned_ = true;
    plan_ = {};
    bool anyPanel = false;
    float left = kCanvasWidth, top = kCanvasHeight, right = 0, bottom = 0;
    for (const auto& o : objects_) {
        if (o->parent || o->layer != Layer::UI || o->isClone) continue;
        Anchor a = defaultAnchor(*o);
        bool spans = o->x <= 0 && o->x + o->w >= kCanvasWidth;
        if (a == Anchor::Top && spans && o->y <= 0) plan_.topBar = std::max(plan_.topBar, o->h);
        if (a == Anchor::Bottom && spans && o->y + o->h >= kCanvasHeight)
            plan_.bottomBar = std::max(plan_.bottomBar, kCanvasHeight - o->y);
        if (a != Anchor::Center || !o->coversGame()) continue;
        anyPanel = true;
        left = std::min(left, o->x), top = std::min(top, o->y);
        right = std::max(right, o->x + o->w), bottom = std::max(bottom, o->y + o->h);
    }
    if (anyPanel) plan_.panels = {left, top, right - left, bottom - top};
    return plan_;
}

ScreenLayout Scene::layout() const {
    return ScreenLayout(engine_.screen(), camera_, plan());
}

Object* Scene::buttonAt(float sx, float sy) const {
    ScreenLayout l = layout();
    // Later objects draw on top, so search from the back.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        const Object& o = **it;
        if (o.kind != Kind::Button || o.layer != Layer::UI || !o.visible()) continue;
        if (l.rectOf(o).contains(sx, sy)) return it->get();
    }
    return nullptr;
}

bool Scene::tap(float sx, float sy) {
    Object* o = buttonAt(sx, sy);
    if (!o || !o->interactable) return false;
    pressPoint_ = Vec2{sx, sy};
    bool handled = click(o->name);
    pressPoint_.reset();
    return handled;
}

void Scene::runStartHooks() {
    // Most frames add no component: nothing to look through.
    if (allStarted_) return;
    allStarted_ = true;  // a component added from here on clears it again
    // A start hook may spawn objects with components of their own; index, not iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->started || (c->object && c->object->destroyed)) continue;
        c->started = true;
        try {
            c->start();
        } catch (const std::exception& e) {
            engine_.log(c->type + ".start failed: " + e.what());
        }
    }
}

// Only the components with a frame hook of their own are visited; the list is made again after
// a component came or went, or one turned out to have none.
void Scene::runUpdateHooks() {
    if (!updatingListed_) {
        updatingListed_ = true;
        updating_.clear();
        for (const auto& c : components_)
            if (c->updates) updating_.push_back(c.get());
    }
    // Components added by a hook wait for their start, as before: the list stays as it is. A
    // component's object is looked at only once something was destroyed in this frame.
    for (Component* c : updating_) {
        if (!c->started) continue;
        if (!destroyed_.empty() && c->object && c->object->destroyed) continue;
        try {
            c->update();
        } catch (const std::exception& e) {
            engine_.log(c->type + ".update failed: " + e.what());
        }
        if (!c->updates) updatingListed_ = false;
    }
}

// Only spawned copies move: a scene's own objects are its thousands of panels and labels, not
// worth visiting every frame. A copy is looked at where it was before this frame's move, as a
// frame hook of its own would have.
void Scene::moveBodies(float dt) {
    for (Object* o : clones_) {
        if (o->y < o->removedBelow) destroy(o);
        if (o->velocity.x == 0 && o->velocity.y == 0) continue;
        o->x += o->velocity.x * dt;
        o->y += o->velocity.y * dt;
    }
}

void Scene::popup(std::string text, Vec2 at) {
    double now = engine_.time();
    std::erase_if(popups_, [now](const Popup& p) { return now - p.startedAt > Popup::kSeconds; });
    popups_.push_back({std::move(text), at, now});
}

// Only the destroyed objects are looked at, not the thousands of the scene: an egg goes every
// second or so. Spawned copies are the last objects, so each is looked for from the end.
void Scene::removeDestroyed() {
    if (destroyed_.empty()) return;
    auto gone = std::move(destroyed_);
    destroyed_.clear();
    if (std::any_of(gone.begin(), gone.end(), [](const Object* o) { return o->hostsComponents; })) {
        std::erase_if(components_, [](const auto& c) { return c->object && c->object->destroyed; });
        updatingListed_ = false;
    }
    for (Object* o : gone) {
        if (o->parent) std::erase(o->parent->children, o);
        if (o->isClone)
            std::erase(clones_, o);
        else
            byName_.erase(o->name);
    }
    for (Object* o : gone) {
        auto it = std::find_if(objects_.rbegin(), objects_.rend(),
                               [o](const auto& owned) { return owned.get() == o; });
        if (it != objects_.rend()) objects_.erase(std::next(it).base());
    }
    treeVersion_ = nextTreeVersion();
}

void Scene::notifyScreenResized() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->started) components_[i]->onScreenResized();
}

void Scene::notifyPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->onApplicationPause(paused);
}

void Scene::notifyQuit() {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->onApplicationQuit();
}

}  // namespace engine
