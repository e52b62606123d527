#pragma once
#include "core/services.h"
#include "engine/component.h"

namespace i18n {

// The loading scene's one label, in the saved language.
class LoadDil : public engine::Component {
public:
    explicit LoadDil(core::Services& s) : services_(s) {}
    void bind(engine::Binder& b) override { loadText = b.label("loadText"); }
    void start() override;
    void update() override;

    int32_t dil = 0;
    engine::Object* loadText = nullptr;

private:
    core::Services& services_;
};

}  // namespace i18n
