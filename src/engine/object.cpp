/*
 * Maps object kinds to names and back through one table, and works out visibility and canvas
 * position by walking up the parents on every call, with nothing cached.
 */
#include "engine/object.h"

namespace engine {

namespace {
struct KindEntry {
    Kind kind;
    const char* name;
};
constexpr KindEntry kKinds[] = {
    {Kind::Panel, "panel"},       {Kind::Label, "label"},   {Kind::Button, "button"},
    {Kind::Slider, "slider"},     {Kind::Sprite, "sprite"}, {Kind::SpawnPoint, "spawn_point"},
    {Kind::Template, "template"},
};
}  // namespace

const char* kindName(Kind k) {
    for (const auto& e : kKinds)
        if (e.kind == k) return e.name;
    return "?";
}

std::optional<Kind> kindFromName(const std::string& s) {
    for (const auto& e : kKinds)
        if (s == e.name) return e.kind;
    return std::nullopt;
}

bool Object::visible() const {
    for (const Object* o = this; o; o = o->parent)
        if (!o->activeSelf || o->destroyed) return false;
    return true;
}

// A world object ignores its parent; a UI child at x 20 in a root at x 100 gives 120.
float Object::absX() const {
    return parent && layer == Layer::UI ? parent->absX() + x : x;
}
float Object::absY() const {
    return parent && layer == Layer::UI ? parent->absY() + y : y;
}

void Object::play(const std::string& state, double gameTime) {
    animState = state;
    animStartedAt = gameTime;
    // Goes up on a jump to the same state too.
    ++animPlays;
}

}  // namespace engine
