#pragma once
// Logs a line when its object is tapped (the farm tutorial's Bob); it changes nothing else.
#include "core/services.h"
#include "engine/component.h"

namespace presentation {

class OnClick : public engine::Component {
public:
    explicit OnClick(core::Services& s) : services_(s) {}
    void registerHandlers(engine::HandlerTable& t) override {
        t.add(type, "OnMouseDown", [this] { OnMouseDown(); });
    }
    void OnMouseDown() { services_.device.log("EHEHEHEHEHHEHE"); }

private:
    core::Services& services_;
};

}  // namespace presentation
