#pragma once
// The game in a web page: the app and its window, run one frame per call from the browser's main
// loop, and what the page's script asks of it (the test hook, the tab hidden or shown, the
// network, the clipboard). The page's side is page.js.
#include <memory>
#include <string>

#include "app/app.h"
#include "web/save_image.h"
#include "window/window.h"

namespace web {

class Page {
public:
    explicit Page(app::Options options);
    // Boots the game and opens its window; false with the reason on stderr.
    bool start();
    // One turn of the browser's main loop: a frame when one is due, then the save to the page's
    // storage when it changed.
    void turn();
    // One headless script command; JSON {"output": ..., "error": ...}.
    std::string run(const std::string& line);
    // The tab hidden (the app's pause: commit, music off, the save kept at once) or shown again.
    void setHidden(bool hidden);
    void setOnline(bool online);

private:
    void keep(bool now);
    void showCloudAccountNeeded();

    app::App app_;
    std::unique_ptr<window::SteppedWindow> window_;
    SaveImage image_;
    double nextFrame_ = 0, lastKept_ = -1;
    bool hidden_ = false;
};

}  // namespace web
