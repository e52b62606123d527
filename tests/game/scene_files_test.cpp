// Every scene of the game builds cleanly with the game's real components.
#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/engine.h"
#include "game/registry.h"
#include "platform/device.h"

namespace {

// Reads and builds each scene directly rather than entering it through the engine, so problems
// come back as lists to print with the path.
TEST(SceneFiles, EverySceneLoadsWithoutProblems) {
    platform::MemoryPrefStore store;
    platform::FakeDevice device;
    platform::Settings settings;
    core::Services services{store, device, settings, false, nullptr, nullptr, nullptr, {}};
    auto files = app::sceneFiles(EGGFARM_SOURCE_ASSETS);
    std::vector<std::string> log;
    engine::Engine eng(
        files, game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS)),
        [&log](const std::string& l) { log.push_back(l); });
    for (const auto& [index, path] : files) {
        std::vector<std::string> errors;
        auto doc = engine::readSceneDocument(path, errors);
        // An unreadable document ends the whole test here; errors[0] is evaluated only on failure,
        // when the list has an entry.
        ASSERT_TRUE(errors.empty()) << path << ": " << errors[0];
        auto build = engine::buildScene(
            eng, index, path, doc,
            game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS)));
        std::string all;
        for (const auto& e : build.errors) all += "\n  " + e;
        // Build errors are joined into one message and do not stop the loop, so the remaining
        // scenes are still checked.
        EXPECT_TRUE(build.errors.empty()) << path << all;
    }
}

}  // namespace
