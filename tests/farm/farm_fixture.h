#pragma once
// The real farm scene on an engine of its own: an in-memory store, a fake device and a virtual
// clock of 61 frames per second.
#include "../game/game_fixture.h"
#include "farm/auto_egg.h"

namespace farmtest {

namespace k = core::keys;

class FarmFixture : public gametest::GameFixture<platform::MemoryPrefStore> {
public:
    // The farm starts with the first frame after enter().
    void start() { enterScene(core::scenes::kFarm); }
    farm::AutoEgg& enter() {
        start();
        return farm();
    }
    farm::AutoEgg& farm() { return *eng->scene()->component<farm::AutoEgg>(); }

    void press(const std::string& handler) {
        ASSERT_TRUE(eng->scene()->invoke("AutoEgg." + handler)) << handler;
    }
    size_t fallingEggs() { return eng->scene()->cloneCount(); }
};

}  // namespace farmtest
