/*
 * Runs a scene with one component on an engine that knows only scene 0, and checks the log just
 * before and just after the jump comes due.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../engine/engine_fixture.h"
#include "game/registry.h"
#include "platform/device.h"

namespace {

// The delayed jump to a scene index the game does not have ends in a logged error, not a crash.
TEST(LoadingScreen, DelayedJumpToAMissingSceneIsALoggedError) {
    // Declared before the fixture, so they are destroyed after the engine it owns.
    platform::MemoryPrefStore store;
    platform::FakeDevice device;
    platform::Settings settings;
    core::Services services{store, device, settings, false, nullptr, nullptr, nullptr, {}};
    enginetest::Fixture f({{0, nlohmann::json::parse(R"({"objects": [
        {"name": "jumper", "kind": "panel", "components": [{"type": "sonrakisahnekodu"}]}]})")}});
    f.eng = std::make_unique<engine::Engine>(
        std::map<int, std::string>{{0, (f.dir / "scene0.json").string()}},
        game::makeComponentFactory(services, game::shippedBalances(EGGFARM_SOURCE_ASSETS)),
        [&f](const std::string& l) { f.log.push_back(l); });
    ASSERT_TRUE(f.eng->enterScene(0));
    // 669 frames pass in silence and the next four must bring the line, so the jump falls in
    // frames 670 to 673.
    f.frames(61 * 11 - 2);
    EXPECT_TRUE(f.log.empty());
    f.frames(4);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_NE(f.log[0].find("54"), std::string::npos);
    EXPECT_EQ(f.eng->sceneIndex(), 0);
}

}  // namespace
