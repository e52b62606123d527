/*
 * Registers two named handlers that make one bound object active or inactive; each sets a fixed
 * state and does not toggle.
 */
#pragma once
// A panel opened and closed by two buttons.
#include "engine/component.h"

namespace presentation {

class IAPSpecial : public engine::Component {
public:
    void bind(engine::Binder& b) override { IAPPanel = b.object("IAPPanel"); }
    void registerHandlers(engine::HandlerTable& t) override {
        // The lambda holds this, so it must not run after the component is destroyed.
        t.add(type, "IAPPanelOn", [this] { IAPPanelOn(); });
        t.add(type, "IAPPanelOff", [this] { IAPPanelOff(); });
    }
    void IAPPanelOn() { IAPPanel->setActive(true); }
    void IAPPanelOff() { IAPPanel->setActive(false); }

    engine::Object* IAPPanel = nullptr;
};

}  // namespace presentation
