// Temporary until the SDL front end lands.
#include <cstdlib>

#include "frontend/render.h"
#include "frontend/window.h"

namespace frontend {

// A variable set to an empty string counts as no display, so each pointer is tested for null
// before its first character is read.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int runWindow(App&) { return 1; }

bool renderToPng(engine::Engine&, const std::string&, const std::string&, std::string& error) {
    error = "rendering is not built yet";
    return false;
}

}  // namespace frontend
