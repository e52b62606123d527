#pragma once
// The eggs that fall when a stage pays out: a copy of a template at one of its spawn points.
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "platform/device.h"

namespace stage {

// A copy of the first template at a random one of the points; nothing if the scene has none.
void spawnAtRandomPoint(engine::Scene& scene, platform::Device& device,
                        const std::vector<engine::Object*>& points,
                        const std::vector<engine::Object*>& templates, float rotation);

}  // namespace stage
