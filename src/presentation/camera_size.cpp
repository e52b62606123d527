/*
 * Sizes the scene camera from the screen and the sprite. start() reads both afresh on each call,
 * so it can run again after a resize, and it writes the camera only when the fit gives a positive
 * size.
 */
#include "presentation/camera_size.h"

#include <string>

#include "engine/engine.h"
#include "engine/scene.h"

namespace presentation {

float fitOrthoSize(float screenW, float screenH, float spriteW, float spriteH) {
    // Also keeps zero out of the divisions below.
    if (screenW <= 0 || screenH <= 0 || spriteW <= 0 || spriteH <= 0) return 0;
    float screenAspect = screenW / screenH;
    float spriteAspect = spriteW / spriteH;
    // A screen at least as wide as the sprite shows its whole height; a narrower one its width.
    if (screenAspect >= spriteAspect) return spriteH * 0.5f;
    // A 100x100 sprite on a 50x100 screen gives 1 / 0.5 * 100 * 0.5 = 100: the view is 200 high
    // and 100 wide, just the sprite's width.
    return spriteAspect / screenAspect * spriteH * 0.5f;
}

void CameraSize::start() {
    float sw = static_cast<float>(engine().screenWidth());
    float sh = static_cast<float>(engine().screenHeight());
    float size = fitOrthoSize(sw, sh, rink->w, rink->h);
    if (size <= 0) {
        engine().log(type + ": cannot fit the camera to '" + rink->name + "' (" +
                     std::to_string(rink->w) + "x" + std::to_string(rink->h) + ") on a " +
                     std::to_string(engine().screenWidth()) + "x" +
                     std::to_string(engine().screenHeight()) + " screen; camera left as it is");
        return;
    }
    scene->camera().orthoSize = size;
}

}  // namespace presentation
