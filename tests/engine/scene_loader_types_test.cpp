#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene.h"

namespace {

// A value of the wrong type is reported like any other problem of the file; the scene does not
// start and nothing throws.
TEST(SceneLoader, AValueOfTheWrongTypeIsAReportedProblem) {
    engine::Engine eng({}, nullptr, [](const std::string&) {});
    const char* docs[] = {
        R"({"objects":[{"name":"a","kind":"label","x":"1"}]})",
        R"({"objects":[{"name":"a","kind":"label","text":7}]})",
        R"({"objects":[{"name":"a","kind":"panel","parent":3}]})",
        R"({"objects":[5]})",
        R"({"camera":{"ortho_size":"big"},"objects":[]})",
    };
    for (const char* text : docs) {
        auto built = engine::buildScene(eng, 1, "odd", nlohmann::json::parse(text), nullptr);
        EXPECT_FALSE(built.scene) << text;
        ASSERT_FALSE(built.errors.empty()) << text;
        EXPECT_NE(built.errors[0].find("scene odd"), std::string::npos) << built.errors[0];
    }
}

}  // namespace
