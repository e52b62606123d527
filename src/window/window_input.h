#pragma once
// Turns the window's SDL events into the game's input: taps in output pixels, the back key,
// pause and resume, quit and the fullscreen toggle.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "render/scene_renderer.h"

namespace window {

// The output's letterbox and the ratio of output pixels to window points (HiDPI).
struct PointerSpace {
    render::View view;
    float pointScaleX = 1, pointScaleY = 1;
};

struct InputActions {
    std::vector<engine::Vec2> taps;    // on the game's buttons, output pixels
    std::vector<engine::Vec2> adTaps;  // on the test ad, output pixels
    std::vector<bool> pauses;          // pause (true) and resume (false), in order
    bool back = false;                 // the back key was released
    bool quit = false;
    bool toggleFullscreen = false;
    bool redraw = false;  // the window's contents were lost or resized
};

class InputRouter {
public:
    // The name of the game's pressable button under an output pixel, "" for none.
    using ButtonAt = std::function<std::string(engine::Vec2)>;

    // Whether the test ad covers the screen for the presses that start from now on. A press
    // belongs to what was on screen when it went down: one that started on the game ends
    // there, even if an ad opened in between.
    void setAdCovers(bool on) { adCovers_ = on; }

    void handle(const SDL_Event& e, const PointerSpace& space, const ButtonAt& buttonAt,
                InputActions& out);
    // The button held down with the pointer still on it: drawn pressed.
    std::string pressed() const;
    bool paused() const { return paused_; }
    // Pause or resume from outside the events; adds the change to out, if it is one.
    void setPaused(bool on, InputActions& out);

private:
    struct Hold {
        std::string button;
        bool over = true;
        bool onAd = false;
    };
    void down(std::optional<Hold>& hold, engine::Vec2 at, const ButtonAt& buttonAt);
    void move(std::optional<Hold>& hold, engine::Vec2 at, const ButtonAt& buttonAt);
    void up(std::optional<Hold>& hold, engine::Vec2 at, const ButtonAt& buttonAt,
            InputActions& out);

    std::optional<Hold> mouse_;
    std::map<SDL_FingerID, std::optional<Hold>> fingers_;
    bool paused_ = false;
    bool adCovers_ = false;
};

}  // namespace window
