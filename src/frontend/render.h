#pragma once
#include <string>

#include "engine/engine.h"

namespace frontend {

// Draws the current frame of the engine's scene offscreen and writes it as a PNG.
bool renderToPng(engine::Engine& engine, const std::string& assetsDir, const std::string& path,
                 std::string& error);

}  // namespace frontend
