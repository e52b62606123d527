// The farm's start-up on saved stores, and the per-frame refresh.
#include <functional>

#include "farm_fixture.h"

namespace {

using farmtest::FarmFixture;
namespace k = core::keys;

// Nothing is stored before enter(), so the values checked here come from the start-up alone.
// Prices and yields are compared as the display texts they are stored as, so "1500" in place of
// "1.5K" would fail although the amount is the same.
TEST(FarmStart, AnEmptyStoreStartsANewGame) {
    FarmFixture f;
    auto& farm = f.enter();
    const std::pair<core::Key, const char*> strings[] = {
        {k::price, "50"},           {k::priceegg, "3K"},        {k::tap, "800"},
        {k::pricefor, "1B"},        {k::pricehay, "800"},       {k::priceshovel, "1K"},
        {k::pricebroom, "1.5K"},    {k::pricebarrel, "800"},    {k::priceeggdec, "2K"},
        {k::pricetree, "2K"},       {k::pricefertilizer, "2K"}, {k::pricelantern, "1K"},
        {k::chickmiktar, "5"},      {k::chickbekleme, "10"},    {k::eggMiktar, "50"},
        {k::tapMiktar, "20"},       {k::goldMiktar, "1"},       {k::goldBekleme, "30"},
        {k::treeMiktar, "25"},      {k::hayMiktar, "20"},       {k::shovelMiktar, "15"},
        {k::broomMiktar, "20"},     {k::barrelMiktar, "30"},    {k::eggdecMiktar, "25"},
        {k::eggdecMiktartap, "15"}, {k::fertMiktar, "10"},      {k::lanternMiktar, "10M"},
    };
    for (const auto& [key, value] : strings) EXPECT_EQ(f.prefs.getString(key), value) << key.name;
    EXPECT_EQ(f.prefs.getFloat(k::taptoplam), 1.0f);
    // The multiplier starts at 1 and not at 0 because the rates are multiplied by it: in the
    // refresh test below, 1500 a tap at 2 shows as 3.00K, and at 0 every rate would be nothing.
    EXPECT_EQ(f.prefs.getInt(k::reb), 1);
    EXPECT_EQ(f.prefs.getInt(k::odul), 0);
    EXPECT_EQ(f.eng->targetFrameRate(), 61);
    EXPECT_EQ(f.eng->vSyncCount(), 0);
    // The labels show the defaults after the first frame.
    EXPECT_EQ(f.text("price"), "50");
    EXPECT_EQ(f.text("priceeggs"), "3K");
    EXPECT_EQ(f.text("tappricetext"), "800");
    EXPECT_EQ(f.text("priceforagetext"), "1B");
    EXPECT_EQ(f.text("haypricetext"), "800");
    EXPECT_EQ(f.text("eggText"), "0");
    EXPECT_EQ(f.text("pertap"), "1");
    EXPECT_EQ(f.text("rebirthTextStat"), "1x");
    // The cooldown label follows the int key bekleme, which this store does not hold, and not the
    // text chickbekleme, which starts at "10". That is why it reads 0 here.
    EXPECT_EQ(f.text("cooldown"), "0 Seconds");
    // Bob greets a first run in English; no production runs.
    EXPECT_TRUE(f.shown("tutmenu"));
    EXPECT_FALSE(f.active("tutUp"));
    EXPECT_EQ(f.text("tuttext"), "hi ! I'm bob. you just... never mind me.");
    EXPECT_FALSE(farm.OtoEgg);
    EXPECT_FALSE(farm.GoldOtoEgg);
    EXPECT_FALSE(f.active("moneyplusButton"));
    // Forty seconds outlast both waiting times stored above, 10 and 30, so a production that had
    // started by mistake would have paid out by now.
    f.seconds(40);
    EXPECT_EQ(farm.egg, 0.0f);
    EXPECT_EQ(f.fallingEggs(), 0u);
}

// Each case seeds one kind of save and starts the game on it. A repair must hit its target and
// leave the neighbours alone: with only egglvl at 3, tap drops from 25K to 800 and taptoplam from
// 500 to 1, yet the egg price of 250K stays.
TEST(FarmStart, SavedStoresAreRepairedOnlyWhereTheRulesSay) {
    // Only the keys in expect and expectFloats are compared; a case says nothing about the others.
    // Seeds such as "x" and "kept" are no prices at all, so the result shows whether the start-up
    // wrote the key or left it.
    struct Case {
        const char* what;
        std::vector<std::pair<core::Key, int>> ints;
        std::vector<std::pair<core::Key, std::string>> strings;
        std::vector<std::pair<core::Key, float>> floats;
        std::vector<std::pair<core::Key, std::string>> expect;
        std::vector<std::pair<core::Key, float>> expectFloats;
    } cases[] = {
        {"only the egg ladder bought: the tap yield is reset",
         {{k::egglvl, 3}},
         {{k::tap, "25K"}, {k::priceegg, "250K"}},
         {{k::taptoplam, 500}},
         {{k::tap, "800"}, {k::priceegg, "250K"}},
         {{k::taptoplam, 1}}},
        {"a shovel keeps the tap yield",
         {{k::shovellvl, 1}},
         {{k::tap, "800"}},
         {{k::taptoplam, 16}},
         {{k::tap, "800"}},
         {{k::taptoplam, 16}}},
        {"the golden tree price follows its level",
         {{k::treelvl, 2}},
         {{k::pricetree, "2K"}},
         {},
         {{k::pricetree, "15K"}},
         {}},
        {"forage level 3 rewrites its price",
         {{k::forlvl, 3}},
         {{k::pricefor, "x"}},
         {},
         {{k::pricefor, "15B"}},
         {}},
        {"a forage level above the top keeps its price",
         {{k::forlvl, 11}},
         {{k::pricefor, "kept"}},
         {},
         {{k::pricefor, "kept"}},
         {}},
        {"a bought chicken keeps its texts",
         {{k::lvl, 3}},
         {{k::price, "2K"}, {k::chickmiktar, "120"}},
         {},
         {{k::price, "2K"}, {k::chickmiktar, "120"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FarmFixture f;
        // The store is filled before enter() because the repairs belong to the start-up. Keys
        // written later would meet only the per-frame refresh.
        for (const auto& [key, v] : c.ints) f.prefs.setInt(key, v);
        for (const auto& [key, v] : c.strings) f.prefs.setString(key, v);
        for (const auto& [key, v] : c.floats) f.prefs.setFloat(key, v);
        f.enter();
        for (const auto& [key, v] : c.expect) EXPECT_EQ(f.prefs.getString(key), v) << key.name;
        for (const auto& [key, v] : c.expectFloats) EXPECT_EQ(f.prefs.getFloat(key), v) << key.name;
    }
}

// The ladders differ in how props add up. Hay, eggdec and fertilizer keep the lower steps visible,
// so eggdeclvl 3 shows three props, while the tree shows just the prop of its own level: at 3,
// treeuc is active and treebir and treeiki are not.
TEST(FarmStart, PropsOfTheReachedLevelsAreShownAgain) {
    // An empty list makes no claim. Props that are neither in shown nor in hidden may be in either
    // state without failing the case.
    struct Case {
        core::Key key;
        int level;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {k::haylvl, 2, {"haybir", "hayiki"}, {}},
        {k::haylvl, 3, {}, {"haybir", "hayiki"}},  // past the top: nothing
        {k::eggdeclvl, 3, {"eggdecbir", "eggdeciki", "eggdecuc"}, {}},
        {k::treelvl, 1, {"treebir", "doorsopend"}, {"doorsclosed", "treeiki"}},
        {k::treelvl, 3, {"treeuc", "doorsopend"}, {"treebir", "treeiki", "treedort"}},
        {k::fertilizerlvl, 2, {"fertilizerbir", "fertilizeriki"}, {"fertilizeruc"}},
        {k::lanternlvl, 1, {"lanternbir"}, {}},
        {k::forlvl, 1, {"yemprop", "altinpanel"}, {}},
    };
    for (const auto& c : cases) {
        // The same key comes up with several levels, so the trace needs the level as well to tell
        // the cases apart.
        SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.level));
        FarmFixture f;
        f.prefs.setInt(c.key, c.level);
        f.enter();
        for (const char* p : c.shown) EXPECT_TRUE(f.active(p)) << p;
        for (const char* p : c.hidden) EXPECT_FALSE(f.active(p)) << p;
    }
}

// Each silent case has a single reason for its silence: the second has tutstart still at 0 but reb
// at 2, the third has reb at 1 but tutstart set. Dropping either condition from the start-up
// therefore breaks one of them.
TEST(FarmStart, TheTutorialGreetsOnlyAFirstRunInItsLanguage) {
    struct Case {
        int tutstart, reb, dil;
        bool shown;
        const char* greeting;
    } cases[] = {
        {0, 0, 1, true, "merhaba ! ben bob. sen sadece... beni bosver."},
        {0, 2, 0, false, ""},  // after a rebirth
        {1, 1, 0, false, ""},  // finished before
    };
    for (const auto& c : cases) {
        FarmFixture f;
        f.prefs.setInt(k::tutstart, c.tutstart);
        f.prefs.setInt(k::reb, c.reb);
        f.prefs.setInt(k::dil, c.dil);
        f.enter();
        EXPECT_EQ(f.active("tutmenu"), c.shown);
        // Where the menu stays closed the text must be empty too, so the greeting is not written
        // behind a hidden menu.
        EXPECT_EQ(f.text("tuttext"), c.greeting);
    }
}

// The moon key is read by the loading scene as well: with 1 in it, that scene forwards to scene 2
// and not to the farm. Being back at scene 0 is thus enough to send the player on.
TEST(FarmStart, AGameOnTheMoonGoesOnThroughTheLoadingScene) {
    FarmFixture f;
    f.prefs.setInt(k::moon, 1);
    f.start();
    EXPECT_EQ(f.eng->sceneIndex(), 0);
    EXPECT_EQ(f.prefs.getString(k::price), "50");  // the rest of the start-up still ran
}

TEST(FarmStart, TheDeveloperGrantIsVisibleOnlyInDevRuns) {
    FarmFixture f;
    // The flag is set ahead of enter() so that the start-up sees it. Without it the same button is
    // inactive, as the new-game test checks.
    f.services.dev = true;
    auto& farm = f.enter();
    EXPECT_TRUE(f.active("moneyplusButton"));
    f.press("moneyplus");
    // Eggs are checked in the live field and in the store, so a grant that would be lost at the
    // next start fails here.
    EXPECT_EQ(farm.egg, 1e10f);
    EXPECT_EQ(f.prefs.getFloat(k::egg), 1e10f);
    EXPECT_EQ(f.prefs.getFloat(k::goldegg), 50000.0f);
}

// One farm goes through a chain of store changes, and each step builds on the one before. The
// order matters: the label that an unknown state must leave alone is the "10" drawn by the doubled
// state just before.
TEST(FarmRefresh, RatesFollowTheStoreTheMultiplierAndTheTwoXStateOfThePreviousFrame) {
    FarmFixture f;
    f.prefs.setInt(k::lvl, 1);
    f.prefs.setFloat(k::miktar, 5);
    f.prefs.setFloat(k::taptoplam, 1500);
    // A bought tap level keeps the start-up from resetting taptoplam, so the 1500 is still there
    // for the per-tap check further down.
    f.prefs.setInt(k::taplvl, 1);
    f.prefs.setInt(k::bekleme, 10);
    f.prefs.setInt(k::goldbekleme, 25);
    f.enter();
    EXPECT_EQ(f.text("persec"), "5");
    f.prefs.setInt(k::odul, 1);
    f.frames(1);
    EXPECT_EQ(f.text("persec"), "5");  // the 2x state is picked up after the label is drawn
    f.frames(1);
    EXPECT_EQ(f.text("persec"), "10");
    f.prefs.setInt(k::odul, 2);
    f.frames(2);
    EXPECT_EQ(f.text("persec"), "10");  // an unknown state leaves the label alone
    f.prefs.setInt(k::reb, 2);
    f.prefs.setInt(k::odul, 1);
    // Two frames again, since the doubling reaches the label one frame late. The rate is then 5 a
    // second, times 2 for reb, times 2 for odul: 20.
    f.frames(2);
    EXPECT_EQ(f.text("pertap"), "3.00K");  // taps are never doubled
    EXPECT_EQ(f.text("persec"), "20");
    EXPECT_EQ(f.text("rebirthTextStat"), "2x");

    EXPECT_EQ(f.text("cooldown"), "10 Seconds");
    EXPECT_EQ(f.text("altinistcooldown"), "25 Seconds");
    f.prefs.setInt(k::dil, 1);
    f.frames(1);
    EXPECT_EQ(f.text("cooldown"), "10 Saniye");
    // No label text belongs to language 2, so the cooldown is not redrawn at all: it keeps the
    // Turkish word and also the old 10, although bekleme is now 7.
    f.prefs.setInt(k::dil, 2);
    f.prefs.setInt(k::bekleme, 7);
    f.frames(1);
    EXPECT_EQ(f.text("cooldown"), "10 Saniye");

    // A multiplier of 0 would wipe out every rate, so the refresh lifts it to 1 and writes that
    // back to the store.
    f.prefs.setInt(k::reb, 0);
    f.frames(1);
    EXPECT_EQ(f.prefs.getInt(k::reb), 1);
}

// The keys are written straight to the store, with no purchase and no call into the farm. One
// frame has to carry them to the labels, the sliders and the farm's own flags; GoldOtoEgg is false
// on an empty store and must turn true here.
TEST(FarmRefresh, LabelsAndSlidersFollowWhateverWroteTheStore) {
    FarmFixture f;
    f.enter();
    f.prefs.setInt(k::haylvl, 2);
    f.prefs.setString(k::pricehay, "MAX");
    f.prefs.setInt(k::forlvl, 4);
    f.prefs.setString(k::pricefor, "25B");
    f.prefs.setInt(k::moon, 1);
    f.frames(1);
    EXPECT_EQ(f.text("haylvltext"), "2");
    EXPECT_EQ(f.text("haypricetext"), "MAX");
    EXPECT_EQ(f.text("foragelvltext"), "4");
    EXPECT_EQ(f.text("priceforagetext"), "25B");
    EXPECT_EQ(f.obj("SliderHay").value, 2.0f);
    EXPECT_EQ(f.obj("SliderGold").value, 4.0f);
    EXPECT_EQ(f.obj("SliderMoon").value, 1.0f);
    EXPECT_TRUE(f.farm().GoldOtoEgg);
}

// The refresh reads the store again only after it changed, and a button is marked again only
// when its verdict changes: every way eggs, a level or the store change still shows in the next
// frame. One chicken laying 10 eggs a second and 95 eggs to start with: the second chicken costs
// 100, the first hay 800 (its top is 2).
TEST(FarmRefresh, MarksAndLabelsFollowEveryKindOfChangeInTheNextFrame) {
    // The change runs between two frames and exactly one frame follows it. Marks are "ok" when the
    // eggs suffice, "short" when they don't and "max" at the top level. The fields are not alike:
    // haylvl is overwritten from the store, while tavuklvl set to 0 stands, and its price then
    // lies within the 95 eggs.
    struct Case {
        const char* what;
        std::function<void(FarmFixture&)> change;
        const char *chicken, *hay, *hayLevel;  // the two buttons' marks, the hay's level label
    } cases[] = {
        {"a tap", [](FarmFixture& f) { f.press("moneyUp"); }, "ok", "short", "0"},
        {"a payout",
         [](FarmFixture& f) {
             const float before = f.farm().egg;
             // The loop stops at the first payout. The cap of 200 frames keeps a missing payout
             // from hanging the test: the chicken would then stay "short" and the case would fail.
             for (int i = 0; i < 200 && f.farm().egg == before; ++i) f.frames(1);
         },
         "ok", "short", "0"},
        {"a purchase",
         [](FarmFixture& f) {
             f.farm().egg = 150;
             // This frame lets the mark turn to "ok" at 150 eggs, so the "short" expected after
             // the purchase is a real change and not a mark left from the start.
             f.frames(1);
             f.press("tavukupgrade");  // 50 left; the next level costs 500
         },
         "short", "short", "0"},
        {"eggs written into the field alone, as a cloud merge does",
         [](FarmFixture& f) { f.farm().egg = 1000; }, "ok", "ok", "0"},
        {"a level written into the store", [](FarmFixture& f) { f.prefs.setInt(k::haylvl, 2); },
         "short", "max", "2"},
        {"a level written into the field alone is read back from the store",
         [](FarmFixture& f) { f.farm().haylvl = 2; }, "short", "short", "0"},
        {"a level lowered in its field, the level's master copy: the same eggs meet a lower price",
         [](FarmFixture& f) { f.farm().tavuklvl = 0; }, "ok", "short", "0"},
        {"a price written into the field alone is read back from the store",
         [](FarmFixture& f) { f.farm().haypricestring = "5"; }, "short", "short", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmFixture f;
        f.prefs.setInt(k::tutstart, 1);
        // The 95 eggs are 5 below the price of the second chicken, so a single tap or payout of 10
        // gives 105 and flips its mark, while the hay at 800 stays out of reach.
        f.prefs.setFloat(k::egg, 95);
        f.prefs.setInt(k::taplvl, 1);  // bought: the start keeps the tap's 10 eggs
        f.prefs.setFloat(k::taptoplam, 10);
        f.prefs.setInt(k::lvl, 1);
        f.prefs.setFloat(k::miktar, 10);
        f.prefs.setInt(k::bekleme, 1);
        f.enter();
        f.frames(2);
        // Several cases expect "short" after the change too. They prove something only if the
        // marks were right beforehand, so a wrong starting point ends the test.
        ASSERT_EQ(f.obj("chickenBuyButton").style.at("price"), "short");
        ASSERT_EQ(f.obj("hayBuyButton").style.at("price"), "short");
        c.change(f);
        f.frames(1);
        EXPECT_EQ(f.obj("chickenBuyButton").style.at("price"), c.chicken);
        EXPECT_EQ(f.obj("hayBuyButton").style.at("price"), c.hay);
        EXPECT_EQ(f.text("haylvltext"), c.hayLevel);
        EXPECT_EQ(f.farm().haylvl, std::stoi(c.hayLevel));
        // The price text holds in every case, even with the hay at its top level: "max" comes from
        // the level, and only a write to pricehay would change the label.
        EXPECT_EQ(f.farm().haypricestring, "800");
        EXPECT_EQ(f.text("haypricetext"), "800");
    }
}

// One frame repairs one currency. With both below zero the eggs are lifted first and the golden
// eggs have to wait for the next frame, so two frames are needed in all.
TEST(FarmRefresh, NegativeEggsAreRaisedBeforeNegativeGoldenEggs) {
    FarmFixture f;
    auto& farm = f.enter();
    farm.egg = -5;
    farm.goldegg = -3;
    f.frames(1);
    EXPECT_EQ(farm.egg, 0.0f);
    EXPECT_EQ(farm.goldegg, -3.0f);
    EXPECT_EQ(f.text("eggText"), "-5");  // drawn before the repair in the same frame
    f.frames(1);
    EXPECT_EQ(farm.goldegg, 0.0f);
}

TEST(FarmRefresh, TheBackKeyQuitsOnAndroidOnly) {
    for (auto platform :
         {platform::RuntimePlatform::Android, platform::RuntimePlatform::LinuxPlayer}) {
        FarmFixture f;
        f.enter();
        // The platform is set after enter(), so the refresh has to ask for it in the frame itself;
        // a value remembered from the start-up would not follow.
        f.device.setPlatform(platform);
        f.device.setBackKeyReleased(true);
        f.frames(1);
        EXPECT_EQ(f.device.quitRequested(), platform == platform::RuntimePlatform::Android);
    }
}

}  // namespace
