#pragma once
#include <string>

#include "engine/engine.h"

namespace platform {
class AdSdk;
}

namespace render {

// Draws the current frame of the engine's scene offscreen and writes it as a PNG.
// A test ad on screen (ads given and showing one) is drawn over the game, as in the window, in
// the game's language.
bool renderToPng(engine::Engine& engine, const std::string& assetsDir, const std::string& path,
                 std::string& error, const platform::AdSdk* ads = nullptr, int language = 0);

}  // namespace render
