#include "stage/notices.h"

#include <optional>

#include "engine/scene.h"
#include "engine/screen_layout.h"

namespace stage {

void Notices::bind(engine::Binder& b, engine::Component& owner) {
    owner_ = &owner;
    objects_.clear();
    for (const NoticeRow& row : rows_)
        for (const auto* list : {&row.hides, &row.shows})
            for (const std::string& name : *list)
                if (!object(name)) objects_.emplace_back(name, b.object(name));
}

size_t Notices::indexOf(std::string_view name) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!name.empty() && rows_[i].name == name) return i;
    return kNone;
}

void Notices::start(size_t index) {
    if (index < rows_.size() && owner_) owner_->startRoutine(run(index), rows_[index].name);
}

engine::Routine Notices::run(size_t index) {
    const NoticeRow& row = rows_[index];
    for (const std::string& name : row.hides)
        if (engine::Object* o = object(name)) o->setActive(false);
    for (const std::string& name : row.shows) {
        engine::Object* shown = object(name);
        if (!shown) continue;
        place(shown);
        shown->setActive(true);
        co_await engine::wait(2.0);
        shown->setActive(false);
    }
}

// A notice stands where its scene puts it, unless the press that caused it is under it: then it
// moves to the bottom of its panel, off the row just tapped.
void Notices::place(engine::Object* notice) {
    float home = homeY_.try_emplace(notice, notice->y).first->second;
    notice->y = home;
    engine::Scene* scene = owner_ ? owner_->scene : nullptr;
    std::optional<engine::Vec2> at = scene ? scene->pressPoint() : std::nullopt;
    if (!at || !notice->parent) return;
    engine::ScreenLayout layout = scene->layout();
    engine::Rect r = layout.rectOf(*notice);
    float reach = 24 * layout.scale();  // a finger's width around the notice
    if (at->y < r.y - reach || at->y > r.y + r.h + reach) return;
    notice->y = notice->parent->h - notice->h - 12;
}

engine::Object* Notices::object(const std::string& name) const {
    for (const auto& [n, o] : objects_)
        if (n == name) return o;
    return nullptr;
}

}  // namespace stage
