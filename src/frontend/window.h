#pragma once
#include "frontend/app.h"

namespace frontend {

// True when a display is there to open a window on.
bool displayAvailable();
// Runs the game in an SDL window until it is closed; returns the exit code.
int runWindow(App& app);

}  // namespace frontend
