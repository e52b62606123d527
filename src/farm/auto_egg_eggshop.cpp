// AutoEgg's moon launch button and the scene-change cover.
#include "engine/engine.h"
#include "farm/auto_egg.h"

namespace farm {

namespace k = core::keys;

// The launch lands with the moon stage; until then the moon row's button does nothing.
void AutoEgg::reachthemoon() {}

void AutoEgg::startLoadScene() {
    startRoutine(loadscene(), "loadscene");
}

engine::Routine AutoEgg::loadscene() {
    black->setActive(true);
    co_await engine::wait(3.0);
    engine().loadScene(core::scenes::kLoading);
}

}  // namespace farm
