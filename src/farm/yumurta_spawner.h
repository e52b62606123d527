#pragma once
// The falling egg and the small tap logger of the farm scene.
#include <nlohmann/json.hpp>

#include "core/services.h"
#include "engine/component.h"

namespace farm {

// On every falling egg: falls straight down and removes itself once well below the screen.
class YumurtaSpawner : public engine::Component {
public:
    explicit YumurtaSpawner(const nlohmann::json& config);
    void start() override;
    void update() override;

    float speed = 1.0f;            // world units per second
    engine::Object* rb = nullptr;  // the object's own body
    engine::Vec2 screenBounds;     // world position of the screen's top-right corner
};

// Logs a line when its object is tapped; it changes nothing else.
class OnClick : public engine::Component {
public:
    explicit OnClick(core::Services& s) : services_(s) {}
    void registerHandlers(engine::HandlerTable& t) override;
    void OnMouseDown();

private:
    core::Services& services_;
};

}  // namespace farm
