#pragma once
#include <functional>
#include <memory>

#include "app/app.h"

namespace window {

// True when a display is there to open a window on.
bool displayAvailable();
// Runs the game in an SDL window until it is closed; returns the exit code.
int runWindow(app::App& app);

// The same window for a caller that runs it one frame at a time, such as a browser's main loop,
// which must get control back after every frame. SDL is set up while it lives.
class SteppedWindow {
public:
    explicit SteppedWindow(app::App& app);
    ~SteppedWindow();
    SteppedWindow(const SteppedWindow&) = delete;
    SteppedWindow& operator=(const SteppedWindow&) = delete;
    // False, with the reason on stderr, when the window cannot be opened.
    bool open();
    // One frame: events, the game's frame, drawing and music. False once the game has ended.
    bool step();
    // The app's pause notice from outside the window's events (the page hidden or shown).
    void pause(bool on);
    // The app's clock was moved on outside the window (a script command): go on from there.
    void resync();
    // Replaces the desktop's fullscreen key with the caller's own.
    void setFullscreenToggle(std::function<void()> toggle);
    // Ends the run (skips a showing ad, commits the save); returns the exit code.
    int finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace window
