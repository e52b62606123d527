#pragma once
// The two stages of the game and the scenes, frame rate and other numbers every layer shares.

namespace core {

enum class Stage { Farm, Moon };

// Scenes by build index.
namespace scenes {
inline constexpr int kLoading = 0;
inline constexpr int kFarm = 1;
inline constexpr int kMoon = 2;
}  // namespace scenes

// Both stages ask for this frame rate, and the headless driver runs at it.
inline constexpr int kTargetFrameRate = 61;

}  // namespace core
