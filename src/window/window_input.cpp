/*
 * Each SDL event is sorted into an InputActions that the caller owns and this code only adds to. A
 * press becomes a Hold in down, move keeps its over flag current, and up turns it into a tap, an
 * ad tap or nothing. The mouse has one hold and fingers have one per id, so several touches run
 * side by side. The ad cover must be set before the press event is handled, because down reads it
 * and later steps go by the hold.
 */
#include "window/window_input.h"

namespace window {

namespace {

// SDL gives mouse positions in window points: with a scale of 2, point (100, 50) is output pixel
// (200, 100).
engine::Vec2 mouseOutput(int x, int y, const PointerSpace& s) {
    return {x * s.pointScaleX, y * s.pointScaleY};
}

// Finger positions are fractions of the window.
engine::Vec2 fingerOutput(float x, float y, const PointerSpace& s) {
    return {x * s.view.width, y * s.view.height};
}

bool isBackKey(const SDL_Keysym& k) {
    return k.sym == SDLK_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK;
}

}  // namespace

void InputRouter::down(std::optional<Hold>& hold, engine::Vec2 at, const ButtonAt& buttonAt) {
    // A press on the ad keeps an empty button name, so move, pressed and the game's tap test all
    // pass it by.
    hold = adCovers_ ? Hold{{}, true, true} : Hold{buttonAt(at), true, false};
}

void InputRouter::move(std::optional<Hold>& hold, engine::Vec2 at, const ButtonAt& buttonAt) {
    // A press that began beside the buttons has no name and cannot pick one up by sliding onto it.
    if (hold && !hold->button.empty()) hold->over = buttonAt(at) == hold->button;
}

// A press counts where it is released on the button it started on, as on a phone.
void InputRouter::up(std::optional<Hold>& hold, engine::Vec2 at, const ButtonAt& buttonAt,
                     InputActions& out) {
    if (hold && hold->onAd) out.adTaps.push_back(at);
    // The button is looked up again here instead of trusting over, since the release may be at a
    // point no motion event reported.
    if (hold && !hold->button.empty() && buttonAt(at) == hold->button) out.taps.push_back(at);
    hold.reset();
}

void InputRouter::setPaused(bool on, InputActions& out) {
    // SDL sends both a WILLENTER and a DIDENTER event; the second finds the state already set, so
    // one switch adds one entry.
    if (paused_ == on) return;
    paused_ = on;
    out.pauses.push_back(on);
}

void InputRouter::handle(const SDL_Event& e, const PointerSpace& space, const ButtonAt& buttonAt,
                         InputActions& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            setPaused(true, out);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false, out);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true, out);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false, out);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                out.redraw = true;
            break;
        case SDL_KEYUP:
            // Taken on release, because a held key repeats its key-down events but comes up once.
            if (isBackKey(e.key.keysym)) out.back = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) out.toggleFullscreen = true;
            break;
        // Touches come as finger events; SDL's mouse copies of them are skipped.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                down(mouse_, mouseOutput(e.button.x, e.button.y, space), buttonAt);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                move(mouse_, mouseOutput(e.motion.x, e.motion.y, space), buttonAt);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                up(mouse_, mouseOutput(e.button.x, e.button.y, space), buttonAt, out);
            break;
        case SDL_FINGERDOWN:
            down(fingers_[e.tfinger.fingerId], fingerOutput(e.tfinger.x, e.tfinger.y, space),
                 buttonAt);
            break;
        case SDL_FINGERMOTION:
            move(fingers_[e.tfinger.fingerId], fingerOutput(e.tfinger.x, e.tfinger.y, space),
                 buttonAt);
            break;
        case SDL_FINGERUP:
            up(fingers_[e.tfinger.fingerId], fingerOutput(e.tfinger.x, e.tfinger.y, space),
               buttonAt, out);
            // up only empties the hold; erasing drops the map entry too, so finished finger ids do
            // not pile up.
            fingers_.erase(e.tfinger.fingerId);
            break;
        default:
            break;
    }
}

std::string InputRouter::pressed() const {
    // The mouse goes first, then the lowest finger id, so one button at most is drawn pressed.
    if (mouse_ && mouse_->over && !mouse_->button.empty()) return mouse_->button;
    for (const auto& [id, hold] : fingers_)
        if (hold && hold->over && !hold->button.empty()) return hold->button;
    return {};
}

}  // namespace window
