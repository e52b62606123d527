#include <gtest/gtest.h>

#include "../presentation/scene_harness.h"

namespace {

using scenetest::Harness;
using scenetest::object;

// The loading label and the two prepared versions of a piece of content, by the saved language;
// a language the game does not know leaves both as the scene has them.
TEST(SmallLocalisers, FollowTheSavedLanguage) {
    struct Case {
        int dil;
        const char* loadText;
        bool english, turkish;
    };
    const Case cases[] = {
        {0, "Loading...", true, false},
        {1, "Yukleniyor...", false, true},
        {2, "as in the scene", false, false},
    };
    for (const auto& c : cases) {
        Harness h(nlohmann::json::array({
            object("host", "panel",
                   {{"components", {{{"type", "LoadDil"}}, {{"type", "Leveldil"}}}}}),
            object("loadText", "label", {{"text", "as in the scene"}}),
            object("textbir", "panel", {{"active", false}}),
            object("tr", "panel", {{"active", false}}),
        }));
        h.store.setInt("dil", c.dil);
        ASSERT_TRUE(h.start()) << ::testing::PrintToString(h.log);
        h.frames(2);
        EXPECT_EQ(h.at("loadText").text, c.loadText) << "dil " << c.dil;
        EXPECT_EQ(h.shown("textbir"), c.english) << "dil " << c.dil;
        EXPECT_EQ(h.shown("tr"), c.turkish) << "dil " << c.dil;
    }
}

// Two pieces of prepared content in one scene, each naming its own pair.
TEST(SmallLocalisers, LeveldilCanNameItsObjects) {
    Harness h(nlohmann::json::array({
        object("host", "panel",
               {{"components",
                 {{{"type", "Leveldil"}, {"textbir", "introEn"}, {"tr", "introTr"}},
                  {{"type", "Leveldil"}, {"textbir", "outroEn"}, {"tr", "outroTr"}}}}}),
        object("introEn", "panel", {{"active", false}}),
        object("introTr", "panel", {{"active", false}}),
        object("outroEn", "panel", {{"active", false}}),
        object("outroTr", "panel", {{"active", false}}),
    }));
    h.store.setInt("dil", 1);
    ASSERT_TRUE(h.start()) << ::testing::PrintToString(h.log);
    EXPECT_TRUE(h.shown("introTr"));
    EXPECT_TRUE(h.shown("outroTr"));
    EXPECT_FALSE(h.shown("introEn"));
    EXPECT_FALSE(h.shown("outroEn"));
}

}  // namespace
