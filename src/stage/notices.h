#pragma once
// The short notices of a stage ("not enough eggs", "eggs per tap increased"): each hides its own
// list of sibling notices, then shows one or two objects for 2 s each (the scene places them,
// engine::Scene::settleNotices). Both stages run theirs through this unit; a stage gives its
// table by object names.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace stage {

struct NoticeRow {
    std::string name;
    std::vector<std::string> hides;
    std::vector<std::string> shows;  // one after the other, 2 s each
};

class Notices {
public:
    explicit Notices(std::vector<NoticeRow> rows) : rows_(std::move(rows)) {}

    // Finds every object the table names; routines run on the owner's scene.
    void bind(engine::Binder& b, engine::Component& owner);
    // Starts the notice of that name (a routine named after it); false for an unknown name.
    bool start(std::string_view name);
    std::set<std::string, std::less<>> names() const;

private:
    engine::Routine run(size_t index);
    engine::Object* object(const std::string& name) const;

    std::vector<NoticeRow> rows_;
    std::vector<std::pair<std::string, engine::Object*>> objects_;
    engine::Component* owner_ = nullptr;
};

}  // namespace stage
