#pragma once
// Fits the scene camera to the backdrop sprite `rink` at scene start and again whenever the screen
// changes size (a resized window, fullscreen): the whole sprite in view, touching the screen
// edges on one axis.
#include "engine/component.h"

namespace presentation {

// The orthographic size (half the visible height) that shows the whole sprite on the screen;
// 0 when a size is not positive, which leaves nothing to fit.
float fitOrthoSize(float screenW, float screenH, float spriteW, float spriteH);

class CameraSize : public engine::Component {
public:
    void bind(engine::Binder& b) override { rink = b.sprite("rink"); }
    void start() override;
    void onScreenResized() override { start(); }

    engine::Object* rink = nullptr;
};

}  // namespace presentation
