#include "stage/egg_spawner.h"

#include "engine/engine.h"
#include "engine/scene.h"

namespace stage {

YumurtaSpawner::YumurtaSpawner(const nlohmann::json& config) {
    if (config.contains("speed") && config["speed"].is_number())
        speed = config["speed"].get<float>();
}

void YumurtaSpawner::start() {
    rb = object;
    rb->velocity = {0, -speed};
    auto& eng = engine();
    auto w = static_cast<float>(eng.screenWidth());
    auto h = static_cast<float>(eng.screenHeight());
    screenBounds = scene->camera().screenToWorld(w, h, w, h);
    // A spawned egg is removed by the scene as it moves it: no frame hook of its own to call.
    if (rb->isClone) {
        rb->removedBelow = screenBounds.y * -2;
        updates = false;
    }
}

void YumurtaSpawner::update() {
    if (object->y < screenBounds.y * -2) scene->destroy(object);
}

}  // namespace stage
