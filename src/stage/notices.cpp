/*
 * Resolves the table's object names to pointers once, then plays a row as a routine on the owner
 * component. bind() has to run before start(), which does nothing without an owner.
 */
#include "stage/notices.h"

#include "engine/scene.h"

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
    // kNone is the largest size_t, so the bounds check turns it away too.
    if (index < rows_.size() && owner_) owner_->startRoutine(run(index), rows_[index].name);
}

engine::Routine Notices::run(size_t index) {
    const NoticeRow& row = rows_[index];
    // The hiding is done before the first wait; with two objects to show, the second appears after
    // the first has had its 2 seconds.
    for (const std::string& name : row.hides)
        if (engine::Object* o = object(name)) o->setActive(false);
    for (const std::string& name : row.shows) {
        engine::Object* shown = object(name);
        if (!shown) continue;
        shown->setActive(true);
        co_await engine::wait(2.0);
        shown->setActive(false);
    }
}

engine::Object* Notices::object(const std::string& name) const {
    for (const auto& [n, o] : objects_)
        if (n == name) return o;
    return nullptr;
}

}  // namespace stage
