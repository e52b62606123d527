/*
 * Fills a progress bar while another scene loads. At start a saved value picks the scene, and
 * LoadLevel, which a handler can also call with an index, starts the routine that moves the bar
 * and requests the load. The second class waits, then loads a fixed scene without a bar.
 */
#include "presentation/loading_screen.h"

#include <algorithm>

#include "core/keys.h"
#include "core/stage_id.h"

namespace presentation {

void LoadingScreen::bind(engine::Binder& b) {
    slider = b.slider("slider");
}

void LoadingScreen::registerHandlers(engine::HandlerTable& t) {
    t.addWithArg(type, "LoadLevel", [this](int index) { LoadLevel(index); });
}

void LoadingScreen::start() {
    moon = services_.prefs().getInt(core::keys::moon);
    LoadLevel(moon == 1 ? core::scenes::kMoon : core::scenes::kFarm);
}

void LoadingScreen::LoadLevel(int sceneIndex) {
    startRoutine(LoadAsynchronously(sceneIndex), "LoadAsynchronously");
}

engine::Routine LoadingScreen::LoadAsynchronously(int sceneIndex) {
    // The half second before the load fills the bar's first part, so that it visibly moves:
    // the load itself takes only a few frames.
    constexpr double kLead = 0.5;
    constexpr float kLeadShare = 0.6f;
    const double started = engine().time();
    while (engine().time() - started < kLead) {
        slider->value = kLeadShare * static_cast<float>((engine().time() - started) / kLead);
        co_await engine::next_frame();
    }
    operation_ = engine().loadSceneAsync(sceneIndex);
    // A failed load must end the loop too, or the routine would keep waiting for isDone.
    while (!operation_->isDone && !operation_->failed) {
        // Progress of 0.9 already counts as full: 0.45 gives p = 0.5 and a bar at 0.6 + 0.4 * 0.5
        // = 0.8.
        float p = std::clamp(operation_->progress / 0.9f, 0.0f, 1.0f);
        slider->value = kLeadShare + (1 - kLeadShare) * p;
        co_await engine::next_frame();
    }
}

void sonrakisahnekodu::start() {
    startRoutine(sonraki(), "sonraki");
}

engine::Routine sonrakisahnekodu::sonraki() {
    co_await engine::wait(11.0);
    engine().loadScene(54);
}

}  // namespace presentation
