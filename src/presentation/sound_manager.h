#pragma once
// The music switch with its saved setting, and the one-frame pulse of an object at scene start.
#include "core/services.h"
#include "engine/component.h"

namespace presentation {

// "ses" 1 is music off, 0 (or missing) music on. The object `music` shown means playing; the
// front end plays the tune while it is shown.
class SoundManager : public engine::Component {
public:
    explicit SoundManager(core::Services& s) : services_(s) {}
    void bind(engine::Binder& b) override;
    void registerHandlers(engine::HandlerTable& t) override;
    void start() override;

    void downbutton();  // music off
    void upbutton();    // music on

    engine::Object* down = nullptr;  // the off button, shown while music is on
    engine::Object* up = nullptr;    // the on button, shown while music is off
    engine::Object* music = nullptr;

private:
    core::Services& services_;
};

// Shows `ses` for one frame when the scene starts.
class seskontrol : public engine::Component {
public:
    void bind(engine::Binder& b) override { ses = b.object("ses"); }
    void start() override;

    engine::Object* ses = nullptr;

private:
    engine::Routine spikesure();
};

}  // namespace presentation
