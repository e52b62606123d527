/*
 * Pins down how settings are read: defaults when no file is given, overrides from JSON, and errors
 * that name the offending key. loadSettings takes an optional path and parseSettings takes the
 * text itself; both return settings together with a list of errors.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, DefaultsWithoutAFile) {
    auto r = platform::loadSettings(std::nullopt);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.settings.timeServerPort, 13);
    EXPECT_GT(r.settings.insAdsCooldown, 0);
}

TEST(Settings, AGoodFileOverridesTheDefaults) {
    auto r = platform::parseSettings(R"({"time_server_host": "127.0.0.1", "time_server_port": 1313,
        "ad_game_id_android": "1234567", "ins_ads_cooldown": 45, "ad_test_mode": false,
        "chat_invite_url": "https://example.org/x", "safe_area": [44, 0, 24, 0],
        "cloud_url": "https://cloud.example.com/dav/eggfarm", "cloud_user": "me",
        "cloud_password_file": "/home/me/.eggfarm-pw", "cloud_ca_file": "/home/me/ca.pem"})");
    // errors[0] is evaluated only when the assertion fails, and then the list has an entry.
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    EXPECT_EQ(r.settings.timeServerHost, "127.0.0.1");
    EXPECT_EQ(r.settings.timeServerPort, 1313);
    EXPECT_EQ(r.settings.adGameIdAndroid, "1234567");
    EXPECT_EQ(r.settings.insAdsCooldown, 45);
    EXPECT_FALSE(r.settings.adTestMode);
    EXPECT_EQ(r.settings.safeArea, (std::vector<int>{44, 0, 24, 0}));
    EXPECT_EQ(r.settings.cloudUrl, "https://cloud.example.com/dav/eggfarm");
    EXPECT_EQ(r.settings.cloudPasswordFile, "/home/me/.eggfarm-pw");
}

// Each case pairs a JSON text with the key its error must mention. The last two show rules that
// span keys: a cloud_user without a cloud_url is reported under cloud_user, and a URL with a user
// but no password file under cloud_password_file.
TEST(Settings, EachBadValueIsNamed) {
    struct Case {
        const char* json;
        const char* names;
    } cases[] = {
        {R"({"ins_ads_cooldown": 0})", "ins_ads_cooldown"},
        {R"({"ins_ads_cooldown": "60"})", "ins_ads_cooldown"},
        {R"({"time_server_port": 70000})", "time_server_port"},
        {R"({"time_server_host": ""})", "time_server_host"},
        {R"({"ad_game_id_ios": "12345"})", "ad_game_id_ios"},
        {R"({"ad_game_id_android": "12345ab"})", "ad_game_id_android"},
        {R"({"membership_url": "http://plain.example"})", "membership_url"},
        {R"({"achievement_ids": {"nonsense": "x"}})", "achievement_ids.nonsense"},
        {R"({"colour": "blue"})", "colour"},
        {R"({"safe_area": [10, 10, 10]})", "safe_area"},
        {R"({"safe_area": [10, -1, 10, 0]})", "safe_area"},
        {R"({"safe_area": 20})", "safe_area"},
        {R"({"cloud_url": "http://cloud.example.com/dav/"})", "cloud_url"},
        {R"({"cloud_url": "https://me:pw@cloud.example.com/dav/"})", "cloud_url"},
        {R"({"cloud_user": "me"})", "cloud_user"},
        {R"({"cloud_url": "https://cloud.example.com/dav/", "cloud_user": "me"})",
         "cloud_password_file"},
    };
    for (const auto& c : cases) {
        auto r = platform::parseSettings(c.json);
        // Exactly one error, so a bad value must not set off follow-on complaints. Being an
        // assertion, it also protects the errors[0] below.
        ASSERT_EQ(r.errors.size(), 1u) << c.json;
        EXPECT_NE(r.errors[0].find(c.names), std::string::npos) << r.errors[0];
    }
    EXPECT_FALSE(platform::parseSettings("{not json").errors.empty());
    // A path that was given but does not exist is an error, unlike std::nullopt, which means plain
    // defaults.
    EXPECT_FALSE(platform::loadSettings("/nonexistent/settings.json").errors.empty());
}

}  // namespace
