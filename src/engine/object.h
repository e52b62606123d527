#pragma once
// Scene objects: one plain struct for every kind, so the loader, the dump and the renderer
// read the same fields. Fields a kind does not use stay at their defaults.
#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Kind { Panel, Label, Button, Slider, Sprite, SpawnPoint, Template };
const char* kindName(Kind k);
std::optional<Kind> kindFromName(const std::string& s);

// UI objects live in the 540x960 portrait canvas (pixels, y down, x/y the top-left corner);
// world objects live in world units around the camera (y up, x/y the centre).
enum class Layer { UI, World };

// How a root UI object stands on a screen that is not the canvas's shape (see screen_layout.h).
enum class Anchor { Auto, Top, Bottom, Center, Fill, World };

constexpr float kCanvasWidth = 540.0f;
constexpr float kCanvasHeight = 960.0f;

struct Vec2 {
    float x = 0, y = 0;
};

class Object {
public:
    std::string name;
    Kind kind = Kind::Panel;
    Layer layer = Layer::UI;
    Object* parent = nullptr;
    std::vector<Object*> children;

    bool activeSelf = true;
    float x = 0, y = 0, w = 0,
          h = 0;         // UI: canvas rect relative to the parent; world: centre and size
    float rotation = 0;  // degrees
    Vec2 velocity;       // world units per second of game time (spawned copies only)
    // Spawned copies only: removed in the frame they are found below this y as they move.
    float removedBelow = -std::numeric_limits<float>::infinity();
    int order = 0;  // draw order among siblings (file order by default)
    Anchor anchor = Anchor::Auto;
    const Object* follows = nullptr;  // a World-anchored button's world object

    // Labels (and button captions)
    std::string text;
    int fontSize = 0;

    // Buttons
    bool interactable = true;
    std::string handler;  // "Component.handler"
    int handlerArg = 0;
    // A panel that covers the game: the handler that closes it (its "ok"), called by the back key.
    std::string closeHandler;
    // Covers the game (dims what lies beneath) without a close handler: a panel that goes by
    // itself.
    bool covers = false;
    bool coversGame() const { return covers || !closeHandler.empty(); }
    // A short notice: one shows at a time, placed clear of what was pressed (Scene).
    bool notice = false;
    // Its animation starts over each time it comes into view (a cover's moving parts).
    bool replay = false;

    // Sliders
    float value = 0, minValue = 0, maxValue = 1;

    // Look: colours and art are opaque to the engine; the front end reads them.
    std::string art;  // file in assets/art
    std::map<std::string, std::string> style;
    // The front end's reading of `style`, made on first draw: the style is set once, at load.
    mutable std::shared_ptr<const void> parsedStyle;

    // Animation player: the state it was last jumped to and the game time of the jump.
    std::string animState;
    double animStartedAt = 0.0;
    int animPlays = 0;

    bool isClone = false;
    bool destroyed = false;
    bool hostsComponents = false;  // a component was added to it: its removal looks for them

    // Shown on screen: active itself and every parent active.
    bool visible() const;
    void setActive(bool on) {
        if (activeSelf == on) return;
        activeSelf = on;
        activeChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    // Moves with every change setActive makes, in any scene: what follows the objects' active
    // states (the notices, the replays) looks at them again only after it moved.
    static uint64_t activeChanges() { return activeChanges_.load(std::memory_order_relaxed); }
    bool hasText() const { return kind == Kind::Label || kind == Kind::Button; }
    // Absolute canvas rect of a UI object (parents' offsets added).
    float absX() const;
    float absY() const;
    // Jump the animation player to a state and start it from its beginning.
    void play(const std::string& state, double gameTime);

private:
    inline static std::atomic<uint64_t> activeChanges_{0};
};

}  // namespace engine
