#pragma once
// The motion of each named animation state, drawn as a transform of the object's art.
#include <string>

namespace render {

// Offsets are fractions of the object's drawn height (screen y down); the angle is in degrees,
// clockwise on screen; a negative scaleX mirrors the art. The pivot is the bottom centre for
// the characters that stand on the ground, the centre otherwise.
struct Pose {
    float dx = 0, dy = 0;
    float angle = 0;
    float scaleX = 1, scaleY = 1;
    bool pivotBottom = false;
    float flame = 0;  // 0..1: the ship's engine flare
    float fade = 1;   // 0..1: how much of the object shows
};

// The pose of a state `elapsed` seconds of game time after it was played. An unknown or empty
// state is the rest pose.
Pose poseFor(const std::string& state, double elapsed);

// The slight spin of a falling egg: it turns as it falls, each egg at its own phase.
float fallingSpin(float worldX, float worldY);

}  // namespace render
