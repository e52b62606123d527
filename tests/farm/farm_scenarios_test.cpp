// The farm through the real game binary, headless, on the scripts in tests/scenarios/farm_*.
#include <gtest/gtest.h>

#include "../frontend/run_binary.h"

namespace {

using nlohmann::json;
using testing_support::amount;
using testing_support::runScenario;

// The dump is const, and nlohmann's const operator[] needs the key to exist, so presence is
// checked first. An absent name adds a non-fatal failure and yields a fallback that reads as
// inactive, invisible and blank, so the test's other checks still run. The fallback is static
// because a reference to it is returned.
const json& object(const json& dump, const char* name) {
    static const json missing = {{"active", false}, {"visible", false}, {"text", ""}};
    if (dump["objects"].contains(name)) return dump["objects"][name];
    ADD_FAILURE() << "no object " << name << " in the dump";
    return missing;
}
// An object dumped without a text field reads as an empty string, so a comparison fails with a
// readable message instead of a throw.
std::string text(const json& dump, const char* name) {
    return object(dump, name).value("text", "");
}

TEST(FarmScenarios, AFreshGameHasEveryDefaultAndBobGreetsInEnglish) {
    auto d = runScenario("farm_fresh_game.txt", 3);
    const std::pair<const char*, const char*> strings[] = {
        {"price", "50"},           {"priceegg", "3K"},        {"tap", "800"},
        {"pricefor", "1B"},        {"pricehay", "800"},       {"priceshovel", "1K"},
        {"pricebroom", "1.5K"},    {"pricebarrel", "800"},    {"priceeggdec", "2K"},
        {"pricetree", "2K"},       {"pricefertilizer", "2K"}, {"pricelantern", "1K"},
        {"chickmiktar", "5"},      {"chickbekleme", "10"},    {"eggMiktar", "50"},
        {"tapMiktar", "20"},       {"goldMiktar", "1"},       {"goldBekleme", "30"},
        {"treeMiktar", "25"},      {"hayMiktar", "20"},       {"shovelMiktar", "15"},
        {"broomMiktar", "20"},     {"barrelMiktar", "30"},    {"eggdecMiktar", "25"},
        {"eggdecMiktartap", "15"}, {"fertMiktar", "10"},      {"lanternMiktar", "10M"},
    };
    // These values are stored as abbreviated text such as 3K or 10M, so they are compared as
    // strings, not as numbers.
    for (const auto& [key, value] : strings) EXPECT_EQ(d[0]["prefs"][key], value) << key;
    // A new farm earns 1 per tap rather than 0; the pertap label below shows the same figure.
    EXPECT_EQ(amount(d[0], "taptoplam"), 1.0f);
    EXPECT_EQ(d[0]["prefs"]["reb"], 1);
    EXPECT_EQ(d[0]["scene"], 1);
    EXPECT_EQ(text(d[0], "price"), "50");
    EXPECT_EQ(text(d[0], "barrelpricetext"), "800");
    EXPECT_EQ(text(d[0], "pertap"), "1");
    EXPECT_EQ(text(d[0], "rebirthTextStat"), "1x");
    EXPECT_TRUE(object(d[0], "tutmenu")["visible"]);
    EXPECT_EQ(text(d[0], "tuttext"), "hi ! I'm bob. you just... never mind me.");
    EXPECT_FALSE(object(d[0], "moneyplusButton")["visible"]);

    EXPECT_EQ(text(d[1], "tuttext"), "Anyway, good luck!");
    EXPECT_EQ(d[1]["prefs"]["tutstart"], 1);
    // The hidden panel's label holds the first greeting again, so the end of the tutorial shows in
    // the panel's visibility, not in its text.
    EXPECT_FALSE(object(d[2], "tutmenu")["visible"]);
    EXPECT_EQ(text(d[2], "tuttext"), "hi ! I'm bob. you just... never mind me.");
}

TEST(FarmScenarios, TheFirstChickenLeavesTenEggsAndPaysFiveTenSecondsLater) {
    auto d = runScenario("farm_first_purchases.txt", 2);
    // 860 - 50 (chicken) - 800 (tap) + one tap of 1 + 20
    EXPECT_EQ(amount(d[0], "egg"), 31.0f);
    // Both purchases moved their price on: the chicken's from 50 to 100, the tap's from 800 to
    // 10K. The tap upgrade added 20 to the starting 1, which gives the 21 in pertap.
    EXPECT_EQ(d[0]["prefs"]["lvl"], 1);
    EXPECT_EQ(d[0]["prefs"]["price"], "100");
    EXPECT_EQ(d[0]["prefs"]["tap"], "10K");
    EXPECT_EQ(text(d[0], "pertap"), "21");
    EXPECT_EQ(text(d[0], "tappricetext"), "10K");
    EXPECT_EQ(text(d[0], "tavuktext"), "1");
    // Exactly one payout lies between the two dumps: 31 + 5 = 36. A second payout or a stray tap
    // would break the match.
    EXPECT_EQ(amount(d[1], "egg"), 36.0f);
    EXPECT_EQ(text(d[1], "eggText"), "36");
}

TEST(FarmScenarios, BobSpeaksTurkishOnATurkishFirstRun) {
    auto d = runScenario("farm_turkish_tutorial.txt", 3);
    // The Turkish lines are written without accented letters, so the expected strings are plain
    // ASCII.
    EXPECT_EQ(text(d[0], "tuttext"), "merhaba ! ben bob. sen sadece... beni bosver.");
    EXPECT_EQ(text(d[1], "tuttext"), "Beni cok dikkatli dinlemelisin.");
    EXPECT_EQ(text(d[2], "tuttext"), "Neyse, iyi sanslar!");
    EXPECT_EQ(d[2]["prefs"]["tutstart"], 1);
}

TEST(FarmScenarios, ShopPrerequisitesFailureNoticesAndEggShopPacks) {
    auto d = runScenario("farm_shop_rules.txt", 6);
    auto on = [](const json& dump, const char* n) { return object(dump, n)["active"].get<bool>(); };
    EXPECT_TRUE(on(d[0], "YMBGT"));  // fertilizer without a golden tree
    EXPECT_TRUE(on(d[1], "YMBB"));   // lantern without the barrel
    // The fertilizer's notice must be down by the time the lantern's is up.
    EXPECT_FALSE(on(d[1], "YMBGT"));
    EXPECT_TRUE(on(d[2], "notEShopPanel"));    // hay without eggs
    EXPECT_TRUE(on(d[2], "notEnough"));        // golden tree without golden eggs
    EXPECT_TRUE(on(d[2], "notEDonusturucu"));  // egg pack without golden eggs
    // The three refusals of the third dump must have cleared by the fourth.
    for (const char* n : {"notEShopPanel", "notEnough", "notEDonusturucu"})
        EXPECT_FALSE(on(d[3], n)) << n;
    // The grant of 1e10 eggs and 50,000 golden eggs buys the barrel and, with it, the lantern.
    EXPECT_EQ(amount(d[4], "goldegg"), 45000.0f);
    // The default amounts add up: 10M from the lantern and 30 from the barrel. The sum is below
    // 2^24, so a float holds it exactly and the 30 is not rounded away.
    EXPECT_EQ(amount(d[4], "miktar"), 10000030.0f);
    // The tree gives 25 and the fertilizer 10. Their prices of 2K each and the lantern's 1K
    // account for the 5,000 golden eggs missing from the 50,000 granted.
    EXPECT_EQ(amount(d[4], "goldmiktar"), 35.0f);
    for (const char* p : {"barrelbir", "lanternbir", "treebir", "fertilizerbir", "doorsopend"})
        EXPECT_TRUE(on(d[4], p)) << p;
    EXPECT_EQ(text(d[4], "treelvltext"), "1");
    // The lantern has a single level, so one purchase already takes its price to MAX.
    EXPECT_EQ(text(d[4], "lanternpricetext"), "MAX");
    // Packs worth 1e10, 5e8 and 1e8 eggs cost 10,600 golden eggs together. Floats around 2e10 are
    // 2,048 apart, so the egg total below cannot show a difference of a few hundred eggs.
    EXPECT_EQ(amount(d[5], "goldegg"), 34400.0f);
    EXPECT_EQ(amount(d[5], "egg"), amount(d[4], "egg") + 1e10f + 5e8f + 1e8f);
}

TEST(FarmScenarios, TheResetLeavesAnEmptyStoreAndANewEnglishGame) {
    auto d = runScenario("farm_reset.txt", 3);
    EXPECT_FALSE(object(d[0], "tutmenu")["visible"]);  // multiplier 3: no tutorial
    // The store has to be seen empty here, before the new game writes its defaults back for the
    // third dump.
    EXPECT_TRUE(d[1]["prefs"].empty()) << d[1]["prefs"].dump();
    EXPECT_EQ(d[2]["scene"], 1);
    EXPECT_EQ(d[2]["prefs"]["reb"], 1);
    // With the language key gone, the new game falls back to English, as the greeting at the end
    // confirms.
    EXPECT_FALSE(d[2]["prefs"].contains("dil"));
    EXPECT_EQ(d[2]["prefs"]["ses"], 0);  // music on again, written back by the music switch
    EXPECT_EQ(amount(d[2], "egg"), 0.0f);
    EXPECT_EQ(d[2]["prefs"]["price"], "50");
    EXPECT_TRUE(object(d[2], "tutmenu")["visible"]);
    EXPECT_EQ(text(d[2], "tuttext"), "hi ! I'm bob. you just... never mind me.");
}

TEST(FarmScenarios, BuyingTheWholeFarmReachesEveryTopInOneRun) {
    auto d = runScenario("farm_whole_farm.txt", 4);
    // The same total is reached in ladders_test.cpp by buying the chicken ladder alone, so a
    // changed amount in the balance touches both tests.
    EXPECT_EQ(amount(d[0], "miktar"), 62802488.0f);  // the chicken alone
    EXPECT_EQ(amount(d[1], "goldmiktar"), 55.0f);    // the forage alone
    const json& top = d[2];
    for (const char* key :
         {"price",           "priceegg",     "tap",          "pricefor",     "pricehay",
          "priceshovel",     "pricebroom",   "pricebarrel",  "priceeggdec",  "pricetree",
          "pricefertilizer", "pricelantern", "chickmiktar",  "chickbekleme", "eggMiktar",
          "tapMiktar",       "goldMiktar",   "goldBekleme",  "treeMiktar",   "hayMiktar",
          "shovelMiktar",    "broomMiktar",  "barrelMiktar", "eggdecMiktar", "eggdecMiktartap",
          "fertMiktar",      "lanternMiktar"})
        EXPECT_EQ(top["prefs"][key], "MAX") << key;
    // These are the full lengths of the ladders and shop items; the slider values further down
    // repeat them.
    const std::pair<const char*, int> levels[] = {
        {"lvl", 25},      {"egglvl", 25},   {"taplvl", 20},       {"forlvl", 10},
        {"haylvl", 2},    {"shovellvl", 2}, {"broomlvl", 1},      {"barrellvl", 1},
        {"eggdeclvl", 3}, {"treelvl", 4},   {"fertilizerlvl", 4}, {"lanternlvl", 1}};
    for (const auto& [key, level] : levels) EXPECT_EQ(top["prefs"][key], level) << key;
    // Both payout cycles end at their shortest, one second.
    EXPECT_EQ(top["prefs"]["bekleme"], 1);
    EXPECT_EQ(top["prefs"]["goldbekleme"], 1);
    EXPECT_EQ(amount(top, "goldmiktar"), 400.0f);  // forage 55, tree 250, fertilizer 95
    // Hay, shovel, decoration and fertilizer props pile up, so the earlier levels stay visible
    // beside the later ones.
    for (const char* p :
         {"haybir", "hayiki", "shovelbir", "shoveliki", "broombir", "barrelbir", "eggdecbir",
          "eggdeciki", "eggdecuc", "doorsopend", "treedort", "fertilizerbir", "fertilizeriki",
          "fertilizeruc", "fertilizerdort", "lanternbir", "BuyUpgrade", "yemprop", "altinpanel"})
        EXPECT_TRUE(object(top, p)["visible"]) << p;
    // The tree and the doors are replaced instead: only the fourth tree and the open doors may
    // still be seen.
    for (const char* p : {"doorsclosed", "treebir", "treeiki", "treeuc"})
        EXPECT_FALSE(object(top, p)["visible"]) << p;
    const std::pair<const char*, float> sliders[] = {
        {"SliderChick", 25}, {"SliderEgg", 25},  {"SliderTap", 20},   {"SliderGold", 10},
        {"SliderTree", 4},   {"SliderHay", 2},   {"SliderShovel", 2}, {"SliderBroom", 1},
        {"SliderBarrel", 1}, {"SliderDecor", 3}, {"SliderFert", 4},   {"SliderLantern", 1}};
    for (const auto& [s, v] : sliders) EXPECT_EQ(object(top, s)["value"].get<float>(), v) << s;
    // One more press of every button changes nothing (the payouts go on meanwhile).
    json before = top["prefs"], after = d[3]["prefs"];
    // Both balances keep growing from payouts between the two dumps, so they are taken out of both
    // copies before comparing.
    for (const char* paid : {"egg", "goldegg"}) before.erase(paid), after.erase(paid);
    // Whole json objects are compared, so a key that appears or vanishes fails as surely as a
    // changed level, price or amount.
    EXPECT_EQ(after, before);
}

}  // namespace
