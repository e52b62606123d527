#include "presentation/loading_screen.h"

#include "core/stage_id.h"

#include <algorithm>

#include "core/keys.h"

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
    co_await engine::wait(0.5);
    operation_ = engine().loadSceneAsync(sceneIndex);
    while (!operation_->isDone && !operation_->failed) {
        slider->value = std::clamp(operation_->progress / 0.9f, 0.0f, 1.0f);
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
