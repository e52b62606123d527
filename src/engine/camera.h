#pragma once
#include "engine/object.h"

namespace engine {

// Orthographic camera: orthoSize is half the visible height in world units.
struct Camera {
    float orthoSize = 5.0f;
    Vec2 position;
    float z = -10.0f;

    // Screen pixels (origin bottom-left, y up) to world units, for a screen of the given size.
    Vec2 screenToWorld(float sx, float sy, float screenW, float screenH) const {
        float aspect = screenW / screenH;
        return {position.x + (sx / screenW - 0.5f) * 2.0f * orthoSize * aspect,
                position.y + (sy / screenH - 0.5f) * 2.0f * orthoSize};
    }
    // World units to screen pixels (origin top-left, y down), for drawing.
    Vec2 worldToScreen(float wx, float wy, float screenW, float screenH) const {
        float aspect = screenW / screenH;
        return {((wx - position.x) / (2.0f * orthoSize * aspect) + 0.5f) * screenW,
                (0.5f - (wy - position.y) / (2.0f * orthoSize)) * screenH};
    }
};

}  // namespace engine
