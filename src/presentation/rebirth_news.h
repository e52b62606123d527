#pragma once
// The fresh farm after a rebirth says what the rebirth gave ("income x2") as a notice.
#include "core/services.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace presentation {

class RebirthNews : public engine::Component {
public:
    explicit RebirthNews(core::Services& services) : services_(services) {}
    void bind(engine::Binder& b) override;
    void start() override;

    engine::Object* rebirthNotice = nullptr;
    engine::Object* rebirthNoticeText = nullptr;

    static constexpr double kSeconds = 4;

private:
    engine::Routine show();

    core::Services& services_;
};

}  // namespace presentation
