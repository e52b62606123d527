// The notices: each hides exactly its own list of siblings, shows one or two objects for 2 s each,
// and is never cancelled.
#include <set>

#include "farm_fixture.h"
#include "game/registry.h"

namespace {

using farmtest::FarmFixture;

const std::vector<std::string> kAllNotices = {"notEnough",
                                              "eggsinc",
                                              "cooldownredu",
                                              "tappereggs",
                                              "goldeneggsmenu",
                                              "GoldEggInPanel",
                                              "GoldEggCoolPanel",
                                              "notEShopPanel",
                                              "IncrePanelShop",
                                              "EggsPerTapPanelShop",
                                              "GoldEggInShop",
                                              "YMBB",
                                              "YMBGT",
                                              "notEDonusturucu"};

// A few rows of the published notice table: each hides exactly its own siblings (the lists differ
// on purpose) and shows its object for 2 s.
TEST(Notices, EachHidesItsOwnSiblingsAndShowsItsObject) {
    struct Case {
        const char* name;
        std::set<std::string> hides;
        const char* shows;
    } cases[] = {
        {"notE",
         {"goldeneggsmenu", "tappereggs", "eggsinc", "cooldownredu", "GoldEggInPanel",
          "GoldEggCoolPanel"},
         "notEnough"},
        {"eggspertap",
         {"notEnough", "goldeneggsmenu", "eggsinc", "cooldownredu", "GoldEggInPanel"},
         "tappereggs"},
        {"UMBGT",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBB", "IncrePanelShop", "GoldEggInShop"},
         "YMBGT"},
        {"notEEggShop", {}, "notEDonusturucu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FarmFixture f;
        f.enter();
        for (const auto& n : kAllNotices) f.obj(n).setActive(true);
        f.farm().startNotice(std::string(c.name));
        for (const auto& n : kAllNotices) EXPECT_EQ(f.active(n), !c.hides.count(n)) << n;
        EXPECT_TRUE(f.active(c.shows));
        f.seconds(4.1);
        EXPECT_FALSE(f.active(c.shows));
    }
}

// Every notice a balance row or item may start shows one of the notice objects and takes it
// down again: a notice that names a missing or wrong object would show nothing.
TEST(Notices, EveryNoticeShowsANoticeObjectAndEndsWithin4Seconds) {
    for (const stage::NoticeRow& row : game::shippedBalances(EGGFARM_SOURCE_ASSETS).farm.notices) {
        const std::string& name = row.name;
        SCOPED_TRACE(name);
        FarmFixture f;
        f.enter();
        for (const auto& n : kAllNotices) f.obj(n).setActive(false);
        f.farm().startNotice(name);
        int shown = 0;
        for (const auto& n : kAllNotices) shown += f.active(n);
        EXPECT_EQ(shown, 1);
        f.seconds(4.1);
        for (const auto& n : kAllNotices) EXPECT_FALSE(f.active(n)) << n;
    }
}

TEST(Notices, TwoPhaseNoticesShowTheirObjectsOneAfterTheOther) {
    struct Case {
        const char* notice;
        const char* first;
        const char* second;
    } cases[] = {{"eggcool", "cooldownredu", "eggsinc"},
                 {"GBOTH", "GoldEggInPanel", "GoldEggCoolPanel"},
                 {"eggperandinShop", "IncrePanelShop", "EggsPerTapPanelShop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        FarmFixture f;
        f.enter();
        const double t0 = f.eng->time();
        f.farm().startNotice(std::string(c.notice));
        f.until(t0 + 1.95);
        EXPECT_TRUE(f.active(c.first));
        EXPECT_FALSE(f.active(c.second));
        f.until(t0 + 2.05);
        EXPECT_FALSE(f.active(c.first));
        EXPECT_TRUE(f.active(c.second));
        f.until(t0 + 4.05);
        EXPECT_FALSE(f.active(c.second));
    }
}

TEST(Notices, ARepeatedNoticeIsHiddenWhenTheFirstRoutineEnds) {
    FarmFixture f;
    f.enter();
    const double t0 = f.eng->time();
    f.press("tavukupgrade");  // no eggs: the not-enough notice
    f.until(t0 + 1.0);
    f.press("tavukupgrade");
    f.until(t0 + 1.95);
    EXPECT_TRUE(f.active("notEnough"));
    f.until(t0 + 2.05);
    EXPECT_FALSE(f.active("notEnough"));  // hidden 1 s after the second press showed it
}

}  // namespace
