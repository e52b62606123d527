/*
 * Picks a spawn point with the device's random source and has the scene copy the first template
 * there.
 */
#include "stage/falling_eggs.h"

namespace stage {

void spawnAtRandomPoint(engine::Scene& scene, platform::Device& device,
                        const std::vector<engine::Object*>& points,
                        const std::vector<engine::Object*>& templates, float rotation) {
    if (points.empty() || templates.empty()) return;
    int i = device.randomRange(0, static_cast<int>(points.size()));
    // An index outside the list spawns nothing.
    if (i < 0 || i >= static_cast<int>(points.size())) return;
    const engine::Object* p = points[static_cast<size_t>(i)];
    scene.spawn(*templates.front(), {p->x, p->y}, rotation);
}

}  // namespace stage
