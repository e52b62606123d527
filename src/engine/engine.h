#pragma once
// The frame loop: scenes by build index, game time with a time scale, main-thread event queue.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/screen_layout.h"

namespace engine {

// Progress of an asynchronous scene load: 0 to 0.9 while loading, 1 once switched.
struct AsyncLoad {
    int index = -1;
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
};

class Engine {
public:
    using Logger = std::function<void(const std::string&)>;

    Engine(std::map<int, std::string> sceneFiles, ComponentFactory factory, Logger log);
    ~Engine();

    // Switches to a scene after the current frame; an index without a scene is a logged error.
    // `betweenScenes` runs once the old scene is gone, before the new one starts.
    bool loadScene(int index, std::function<void()> betweenScenes = {});
    std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
    // Builds and enters a scene right now (start-up, tests); false with the errors logged.
    bool enterScene(int index);

    Scene* scene() { return scene_.get(); }
    int sceneIndex() const { return scene_ ? scene_->index() : -1; }

    // One frame: events, input, start hooks, per-frame hooks, routines, render, commit, switch.
    void frame(double realDelta);

    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void post(std::function<void()> fn);
    // Queues a tap at a screen point (pixels) for the next frame.
    void queueTap(float screenX, float screenY);

    // Runs the posted main-thread events now, outside a frame (the headless driver's settle).
    void flushEvents() { deliverEvents(); }

    void notifyPause(bool paused);
    void notifyQuit();

    double time() const { return gameTime_; }
    double realtime() const { return realTime_; }
    float deltaTime() const { return delta_; }
    uint64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int n) { vSyncCount_ = n; }

    int screenWidth() const { return screen_.width; }
    int screenHeight() const { return screen_.height; }
    // A new size reaches the scene's components at once, not through a frame hook of theirs.
    void setScreenSize(int w, int h);
    const Screen& screen() const { return screen_; }
    void setSafeArea(const Insets& in) { screen_.safe = in; }

    void log(const std::string& line) const {
        if (log_) log_(line);
    }
    const ComponentFactory& factory() const { return factory_; }
    const std::map<int, std::string>& sceneFiles() const { return sceneFiles_; }

    // Hooks for the front end: drawing and the end-of-frame commit.
    std::function<void()> onRender;
    std::function<void()> onEndOfFrame;
    std::function<void(Scene&)> onSceneEntered;

private:
    void deliverEvents();
    void advanceAsyncLoad();
    void applySwitch();

    std::map<int, std::string> sceneFiles_;
    ComponentFactory factory_;
    Logger log_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pending_;  // built and ready, entered after the frame
    std::shared_ptr<AsyncLoad> async_;
    int asyncStage_ = 0;
    int pendingIndex_ = -1;
    std::function<void()> betweenScenes_;

    std::mutex queueMutex_;
    std::deque<std::function<void()>> queue_;
    std::atomic<bool> posted_{false};  // queue_ may hold events: most frames take no lock
    std::deque<std::pair<float, float>> taps_;

    double gameTime_ = 0, realTime_ = 0;
    float delta_ = 0;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    Screen screen_;
};

}  // namespace engine
