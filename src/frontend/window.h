#pragma once
#include "app/app.h"

namespace frontend {

// True when a display is there to open a window on.
bool displayAvailable();
// Runs the game in an SDL window until it is closed; returns the exit code.
int runWindow(app::App& app);

}  // namespace frontend
