#include "presentation/sound_manager.h"

#include "core/keys.h"

namespace presentation {

void SoundManager::bind(engine::Binder& b) {
    down = b.object("down");
    up = b.object("up");
    music = b.object("music");
}

void SoundManager::registerHandlers(engine::HandlerTable& t) {
    t.add(type, "downbutton", [this] { downbutton(); });
    t.add(type, "upbutton", [this] { upbutton(); });
}

// The saved setting is applied, and written back, at every scene start.
void SoundManager::start() {
    if (services_.prefs().getInt(core::keys::ses) == 1)
        downbutton();
    else
        upbutton();
}

void SoundManager::downbutton() {
    up->setActive(true);
    down->setActive(false);
    music->setActive(false);
    services_.prefs().setInt(core::keys::ses, 1);
}

void SoundManager::upbutton() {
    up->setActive(false);
    down->setActive(true);
    music->setActive(true);
    services_.prefs().setInt(core::keys::ses, 0);
}

void seskontrol::start() {
    startRoutine(spikesure(), "spikesure");
}

// A wait this short ends on the next frame, so `ses` is drawn in exactly one frame.
engine::Routine seskontrol::spikesure() {
    ses->setActive(true);
    co_await engine::wait(1e-7);
    ses->setActive(false);
    co_await engine::wait(1e-7);
}

}  // namespace presentation
