#pragma once
// The short notices of a stage ("not enough eggs", "eggs per tap increased"): each hides its own
// list of sibling notices, then shows one or two objects for 2 s each (the scene places them,
// engine::Scene::settleNotices). Both stages run theirs through this unit; a stage's balance
// file gives its table by object names.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "stage/balance.h"

namespace stage {

class Notices {
public:
    static constexpr size_t kNone = SIZE_MAX;
    // The rows outlive the notices (they are the balance's).
    explicit Notices(const std::vector<NoticeRow>& rows) : rows_(rows) {}

    // Finds every object the table names; routines run on the owner's scene.
    void bind(engine::Binder& b, engine::Component& owner);
    // The row of that name, looked up once; kNone for "" or an unknown name.
    size_t indexOf(std::string_view name) const;
    // Starts the notice of that row (a routine named after it); nothing for kNone.
    void start(size_t index);

private:
    engine::Routine run(size_t index);
    engine::Object* object(const std::string& name) const;

    const std::vector<NoticeRow>& rows_;
    std::vector<std::pair<std::string, engine::Object*>> objects_;
    engine::Component* owner_ = nullptr;
};

}  // namespace stage
