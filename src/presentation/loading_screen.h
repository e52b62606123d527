#pragma once
#include <memory>

#include "core/services.h"
#include "engine/component.h"
#include "engine/engine.h"

namespace presentation {

// Forwards from the loading scene to the farm or, while "moon" is 1, to the moon.
class LoadingScreen : public engine::Component {
public:
    explicit LoadingScreen(core::Services& s) : services_(s) {}
    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;
    void LoadLevel(int sceneIndex);

    engine::Object* slider = nullptr;
    int32_t moon = 0;

private:
    engine::Routine LoadAsynchronously(int sceneIndex);
    core::Services& services_;
    std::shared_ptr<engine::AsyncLoad> operation_;
};

// Jumps to scene 54 eleven seconds after its scene starts; no such scene exists in the game.
class sonrakisahnekodu : public engine::Component {
public:
    void start() override;

private:
    engine::Routine sonraki();
};

}  // namespace presentation
