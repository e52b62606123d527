#pragma once
// The falling egg of both stages (the farm's YumurtaSpawner, the moon's MoonEggSpawner).
#include <nlohmann/json.hpp>

#include "engine/component.h"

namespace stage {

// On every falling egg: falls straight down and is removed once well below the screen.
class YumurtaSpawner : public engine::Component {
public:
    explicit YumurtaSpawner(const nlohmann::json& config);
    void start() override;
    void update() override;

    float speed = 1.0f;            // world units per second
    engine::Object* rb = nullptr;  // the object's own body
    engine::Vec2 screenBounds;     // world position of the screen's top-right corner
};

}  // namespace stage
