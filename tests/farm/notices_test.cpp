// The notices: each hides exactly its own list of siblings, shows one or two objects for 2 s each,
// and is never cancelled.
#include <set>

#include "farm_fixture.h"

namespace {

using farm::Notice;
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

TEST(Notices, EachHidesItsOwnSiblingsAndShowsItsObject) {
    struct Case {
        Notice notice;
        const char* name;
        std::set<std::string> hides;
        const char* shows;
    } cases[] = {
        {Notice::notE,
         "notE",
         {"goldeneggsmenu", "tappereggs", "eggsinc", "cooldownredu", "GoldEggInPanel",
          "GoldEggCoolPanel"},
         "notEnough"},
        {Notice::eggin,
         "eggin",
         {"notEnough", "goldeneggsmenu", "tappereggs", "cooldownredu", "GoldEggInPanel",
          "GoldEggCoolPanel"},
         "eggsinc"},
        {Notice::eggspertap,
         "eggspertap",
         {"notEnough", "goldeneggsmenu", "eggsinc", "cooldownredu", "GoldEggInPanel"},
         "tappereggs"},
        {Notice::goldeneggincre,
         "goldeneggincre",
         {"notEnough", "tappereggs", "eggsinc", "cooldownredu", "GoldEggInPanel"},
         "goldeneggsmenu"},
        {Notice::Geggin,
         "Geggin",
         {"notEnough", "goldeneggsmenu", "tappereggs", "cooldownredu", "eggsinc",
          "GoldEggCoolPanel"},
         "GoldEggInPanel"},
        {Notice::eggcool,
         "eggcool",
         {"notEnough", "goldeneggsmenu", "tappereggs", "GoldEggInPanel"},
         "cooldownredu"},
        {Notice::GBOTH,
         "GBOTH",
         {"notEnough", "goldeneggsmenu", "tappereggs", "cooldownredu", "eggsinc"},
         "GoldEggInPanel"},
        {Notice::notEShop,
         "notEShop",
         {"EggsPerTapPanelShop", "YMBGT", "YMBB", "IncrePanelShop", "GoldEggInShop"},
         "notEShopPanel"},
        {Notice::egginShop,
         "egginShop",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBGT", "YMBB", "GoldEggInShop"},
         "IncrePanelShop"},
        {Notice::eggspertapShop,
         "eggspertapShop",
         {"notEShopPanel", "YMBGT", "YMBB", "IncrePanelShop", "GoldEggInShop"},
         "EggsPerTapPanelShop"},
        {Notice::eggperandinShop,
         "eggperandinShop",
         {"notEShopPanel", "YMBGT", "YMBB", "GoldEggInShop"},
         "IncrePanelShop"},
        {Notice::GegginShop,
         "GegginShop",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBGT", "YMBB", "IncrePanelShop"},
         "GoldEggInShop"},
        {Notice::UMBGT,
         "UMBGT",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBB", "IncrePanelShop", "GoldEggInShop"},
         "YMBGT"},
        {Notice::YMBBB,
         "YMBBB",
         {"notEShopPanel", "EggsPerTapPanelShop", "YMBGT", "IncrePanelShop", "GoldEggInShop"},
         "YMBB"},
        {Notice::notEEggShop, "notEEggShop", {}, "notEDonusturucu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FarmFixture f;
        f.enter();
        for (const auto& n : kAllNotices) f.obj(n).setActive(true);
        f.farm().startNotice(c.notice);
        for (const auto& n : kAllNotices) EXPECT_EQ(f.active(n), !c.hides.count(n)) << n;
        EXPECT_TRUE(f.active(c.shows));
        f.seconds(4.1);
        EXPECT_FALSE(f.active(c.shows));
    }
}

TEST(Notices, TwoPhaseNoticesShowTheirObjectsOneAfterTheOther) {
    struct Case {
        Notice notice;
        const char* first;
        const char* second;
    } cases[] = {{Notice::eggcool, "cooldownredu", "eggsinc"},
                 {Notice::GBOTH, "GoldEggInPanel", "GoldEggCoolPanel"},
                 {Notice::eggperandinShop, "IncrePanelShop", "EggsPerTapPanelShop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        FarmFixture f;
        f.enter();
        const double t0 = f.eng->time();
        f.farm().startNotice(c.notice);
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
