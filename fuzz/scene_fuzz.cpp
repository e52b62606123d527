// A scene file built with the game's own components: every problem reported, never a crash.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app.h"
#include "core/services.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "game/registry.h"
#include "platform/device.h"

// Builds a scene from each input that parses as a JSON object, and traps when neither a scene nor
// an error comes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // These statics outlive each input, so state one build leaves in them reaches the next.
    static platform::MemoryPrefStore store;
    static platform::FakeDevice device;
    static platform::Settings settings;
    static core::Services services{store, device, settings, false, nullptr, nullptr, nullptr, {}};
    static engine::Engine eng(
        app::sceneFiles(EGGFARM_SOURCE_ASSETS_DIR),
        game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS)),
        [](const std::string&) {});
    // The last argument turns exceptions off: malformed text yields a discarded value, not a
    // throw.
    auto doc = nlohmann::json::parse(reinterpret_cast<const char*>(data),
                                     reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    auto built = engine::buildScene(
        eng, 1, "fuzz", doc,
        game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS)));
    // A scene with errors beside it passes; only a silent failure traps.
    if (!built.scene && built.errors.empty()) __builtin_trap();
    return 0;
}
