/*
 * Advances the clocks, delivers posted events and taps, runs the current scene's hooks and
 * routines, and changes scene as the last step of a frame. loadScene() and loadSceneAsync() only
 * leave a request; applySwitch() carries it out after drawing and commit, so a component that asks
 * for a switch is not destroyed inside its own hook. enterScene() replaces the scene at once. The
 * mutex covers just the event queue, so the other state belongs to the thread that calls frame().
 */
#include "engine/engine.h"

#include <algorithm>

namespace engine {

Engine::Engine(std::map<int, std::string> sceneFiles, ComponentFactory factory, Logger log)
    : sceneFiles_(std::move(sceneFiles)), factory_(std::move(factory)), log_(std::move(log)) {}

Engine::~Engine() {
    // Scenes refer back to the engine, so they go while its other members still exist.
    pending_.reset();
    scene_.reset();
}

bool Engine::loadScene(int index, std::function<void()> betweenScenes) {
    if (!sceneFiles_.count(index)) {
        log("Scene with build index " + std::to_string(index) +
            " couldn't be loaded: the game has no scene with that index");
        return false;
    }
    // A second request in the same frame replaces the first, callback included.
    pendingIndex_ = index;
    betweenScenes_ = std::move(betweenScenes);
    return true;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    op->index = index;
    if (!sceneFiles_.count(index)) {
        log("Scene with build index " + std::to_string(index) +
            " couldn't be loaded: the game has no scene with that index");
        op->failed = true;
        return op;
    }
    async_ = op;
    asyncStage_ = 0;
    return op;
}

bool Engine::enterScene(int index) {
    auto it = sceneFiles_.find(index);
    if (it == sceneFiles_.end()) {
        log("Scene with build index " + std::to_string(index) +
            " couldn't be loaded: the game has no scene with that index");
        return false;
    }
    // Built before the old scene is dropped, so a failed build leaves the current scene running.
    auto build = loadSceneFile(*this, index, it->second, factory_);
    if (!build.scene) {
        log("scene " + std::to_string(index) + " (" + it->second + ") does not start:");
        for (const auto& e : build.errors) log("  " + e);
        return false;
    }
    // The old scene's routines and components go before the new scene's start.
    scene_.reset();
    scene_ = std::move(build.scene);
    // Game time and frame count run on across scenes, so the new scheduler is given their present
    // values.
    scene_->scheduler().setClock(gameTime_, frameCount_);
    if (onSceneEntered) onSceneEntered(*scene_);
    return true;
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
    posted_.store(true, std::memory_order_release);
}

void Engine::queueTap(float cx, float cy) {
    taps_.emplace_back(cx, cy);
}

void Engine::setScreenSize(int w, int h) {
    if (w == screen_.width && h == screen_.height) return;
    screen_.width = w, screen_.height = h;
    if (scene_) scene_->notifyScreenResized();
}

void Engine::notifyPause(bool paused) {
    if (scene_) scene_->notifyPause(paused);
}

void Engine::notifyQuit() {
    if (scene_) scene_->notifyQuit();
}

void Engine::deliverEvents() {
    // An event posted after this look waits for the next frame, as one posted during it would.
    if (!posted_.load(std::memory_order_acquire)) return;
    std::deque<std::function<void()>> events;
    {
        std::lock_guard lock(queueMutex_);
        // Taken out under the lock but run outside it, so an event may itself call post() without
        // a deadlock.
        events.swap(queue_);
        // Cleared under the same lock that post() sets it under; otherwise a new event's flag
        // could be wiped and the event left waiting.
        posted_.store(false, std::memory_order_relaxed);
    }
    for (auto& fn : events) {
        try {
            // An exception is caught for each event, so the ones behind it still run.
            fn();
        } catch (const std::exception& e) {
            log(std::string("event failed: ") + e.what());
        }
    }
}

void Engine::advanceAsyncLoad() {
    if (!async_ || async_->isDone || async_->failed) return;
    // Build in a later frame than the request so that the caller sees progress move.
    if (asyncStage_++ == 0) {
        async_->progress = 0.45f;
        return;
    }
    if (pending_) return;
    // The index was checked by loadSceneAsync(), so at() finds it.
    auto build = loadSceneFile(*this, async_->index, sceneFiles_.at(async_->index), factory_);
    if (!build.scene) {
        log("scene " + std::to_string(async_->index) + " does not start:");
        for (const auto& e : build.errors) log("  " + e);
        async_->failed = true;
        return;
    }
    pending_ = std::move(build.scene);
    // Asked for in an update hook of frame 10, a load shows 0.45 at the end of frame 10, then 0.9
    // while frame 11 is drawn and 1 after its switch.
    async_->progress = 0.9f;
}

void Engine::applySwitch() {
    // If a direct request is waiting too, it stays in pendingIndex_ until the end of the next
    // frame.
    if (pending_ && async_) {
        auto op = async_;
        // Cleared before onSceneEntered, so a load requested from that hook is kept.
        async_.reset();
        scene_.reset();
        scene_ = std::move(pending_);
        scene_->scheduler().setClock(gameTime_, frameCount_);
        op->progress = 1.0f;
        op->isDone = true;
        if (onSceneEntered) onSceneEntered(*scene_);
        return;
    }
    if (pendingIndex_ >= 0) {
        int index = pendingIndex_;
        // Reset before entering, so a loadScene() call made meanwhile counts as a new request.
        pendingIndex_ = -1;
        // A direct switch abandons an unfinished asynchronous load, whose isDone then stays false.
        async_.reset();
        pending_.reset();
        auto between = std::move(betweenScenes_);
        betweenScenes_ = nullptr;
        // The new scene is already in place when the callback runs, but frame() runs its start
        // hooks only next time. A failed switch drops the callback.
        if (enterScene(index) && between) between();
    }
}

void Engine::frame(double realDelta) {
    ++frameCount_;
    realTime_ += realDelta;
    // At a scale of 0.5, a real 0.02 s adds 0.01 s of game time; at 0 game time stands still while
    // realTime_ goes on.
    double scaled = realDelta * timeScale_;
    delta_ = static_cast<float>(scaled);
    gameTime_ += scaled;
    // Set ahead of events and taps, so that routines they start see this frame's time.
    if (scene_) scene_->scheduler().setClock(gameTime_, frameCount_);

    deliverEvents();
    while (!taps_.empty()) {
        auto [x, y] = taps_.front();
        taps_.pop_front();
        if (scene_) scene_->tap(x, y);
    }
    if (scene_) {
        scene_->runStartHooks();
        scene_->runUpdateHooks();
        scene_->scheduler().tick(gameTime_, frameCount_);
        scene_->moveBodies(delta_);
        scene_->removeDestroyed();
        scene_->settleShown();
    }
    advanceAsyncLoad();
    if (onRender) onRender();
    if (onEndOfFrame) onEndOfFrame();
    applySwitch();
}

}  // namespace engine
