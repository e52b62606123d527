/*
 * Exercises the link filter and the bounded log, both through FakeDevice. Links refused by
 * isOpenableLink must also be refused by openUrl and leave no trace in openedLinks, while the log
 * has to hold its limits when nobody drains it.
 */
#include "platform/device.h"

#include <gtest/gtest.h>

#include "platform/links.h"

namespace {

TEST(Links, OnlyAPlainHttpsLinkWithAHostOpens) {
    const std::pair<const char*, bool> cases[] = {
        {"https://chat.example.com/invite/eggfarm", true},
        {"https://members.example.com:8443/a?b=c#d", true},
        {"https://example.com", true},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"http://example.com/", false},
        {"HTTPS://example.com/", false},
        {"javascript:alert(1)", false},
        {"https://user@example.com/", false},
        {"https://exa mple.com/", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {"https://example..com/", false},
        {"https://example.com:0/", false},
        {"https://example.com:99999/", false},
        {"https://example.com:/", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(platform::isOpenableLink(url), ok) << url;

    platform::FakeDevice device;
    EXPECT_FALSE(device.openUrl("https://"));
    EXPECT_TRUE(device.openUrl("https://example.com/"));
    // Only the accepted link is recorded; the refused one before it must not appear.
    EXPECT_EQ(device.openedLinks(), std::vector<std::string>{"https://example.com/"});
}

TEST(DeviceLog, StaysBoundedWhenNothingReadsIt) {
    platform::FakeDevice device;
    const std::string big(100'000, 'x');
    // Thirty of the 30,000 lines (0, 1000, up to 29000) are 100,000 bytes long, so both the line
    // count and the line length limits are tested. The last, 29999, is a short one.
    for (int i = 0; i < 30'000; ++i) device.log(i % 1000 == 0 ? big : "line " + std::to_string(i));
    EXPECT_LE(device.allLog().size(), platform::BasicDevice::kMaxLogLines);
    auto fresh = device.takeLog();
    EXPECT_LE(fresh.size(), platform::BasicDevice::kMaxLogLines);
    EXPECT_EQ(fresh.back(), "line 29999");  // the newest lines are the ones kept
    for (const auto& l : fresh) EXPECT_LE(l.size(), platform::BasicDevice::kMaxLogLineBytes + 3);
}

}  // namespace
