#include "i18n/localiser.h"

#include <gtest/gtest.h>

#include <map>

#include "../presentation/scene_harness.h"
#include "core/keys.h"
#include "game/registry.h"

namespace {

namespace keys = core::keys;
using scenetest::Harness;
using scenetest::object;

constexpr const char* kStale = "stale";

const i18n::StageTexts& farmTexts() {
    return game::shippedBalances(EGGFARM_SOURCE_ASSETS).farmTexts;
}

// Every object the localiser writes, each showing a stale text and an odd font size, hosted by
// the localiser; `withTutorial` adds a stand-in for the farm controller's tutorial handler.
nlohmann::json farmTextScene() {
    auto objects = nlohmann::json::array();
    objects.push_back(object("localiser", "panel", {{"components", {{{"type", "dilayarları"}}}}}));
    for (const auto& name : i18n::Localiser::objectNames(farmTexts()))
        objects.push_back(object(name, "label", {{"text", kStale}, {"font_size", 17}}));
    return objects;
}

// Records the language the farm controller's tutorial sees when it is opened.
class TutorialStandIn : public engine::Component {
public:
    TutorialStandIn(core::Services& s, std::vector<int>& seen) : services_(s), seen_(seen) {}
    void registerHandlers(engine::HandlerTable& t) override {
        t.add(type, "tutac", [this] { seen_.push_back(services_.prefs().getInt(keys::dil)); });
    }

private:
    core::Services& services_;
    std::vector<int>& seen_;
};

std::map<std::string, std::string> texts(Harness& h) {
    std::map<std::string, std::string> out;
    for (const auto& name : i18n::Localiser::objectNames(farmTexts())) out[name] = h.at(name).text;
    return out;
}

// A switch rewrites every label; no label keeps the other language's text or stays empty.
TEST(FarmTexts, LanguageSwitchRewritesEveryLabel) {
    Harness h(farmTextScene());
    ASSERT_TRUE(h.start()) << ::testing::PrintToString(h.log);
    auto english = texts(h);  // a fresh install has no "dil": English
    for (const auto& [name, text] : english) {
        EXPECT_NE(text, kStale) << name;
        EXPECT_FALSE(text.empty()) << name;
    }

    ASSERT_TRUE(h.eng->scene()->invoke("dilayarları.TR"));
    EXPECT_EQ(h.store.getInt("dil"), 1);
    EXPECT_NE(h.at("chicken").text, english["chicken"]) << "fixed texts switch at once";
    h.frames(1);
    auto turkish = texts(h);
    for (const auto& [name, text] : turkish) {
        EXPECT_NE(text, english[name]) << name << " still shows English";
        EXPECT_FALSE(text.empty()) << name;
    }

    ASSERT_TRUE(h.eng->scene()->invoke("dilayarları.US"));
    h.frames(1);
    EXPECT_EQ(texts(h), english);
    EXPECT_EQ(h.store.getInt("dil"), 0);
}

// Trailing and double spaces, dotless and dotted i, font sizes, and the renamed captions.
TEST(FarmTexts, TextsThatAreEasyToGetWrongComeOutExactly) {
    struct Case {
        int dil;
        std::string object, text;
        int fontSize;  // 0: not set by the localiser, the scene's 17 stays
    };
    const Case cases[] = {
        {0, "thankstext", "Thanks! you earned 30 sec 2x for incoming eggs ", 17},
        {0, "noWifiText",
         "no internet connection means you cannot use offline earnings,  cloud save, rewarded ads "
         "and such.",
         25},
        {1, "noWifiText",
         "internet baglantisinin olmamasi, cevrimdisi kazanclari, bulut kaydini, odullu reklamlari "
         "ve benzerlerini kullanamayacaginiz anlamina gelir.",
         20},
        {0, "CloudInfoLongText",
         "we are using Silent Login for Google Play Games Services. Cloud save requires Google "
         "Play Games Services. ",
         17},
        {1, "chickenInASuitText", "Takım Elbiseli Tavuk", 17},
        {1, "chickenInASuitText2", "bundan daha havalı bir şey yok", 17},
        {1, "statics", "istatistik", 17},
        {1, "moon", "Ay'a ulas!", 17},
        {0, "LastSaveText", "Last Save : Empty", 17},
        {1, "LastSaveText", "Son Kayit : Kayit Yapılmadi", 17},
        {0, "dilayarları.cooldown", "Cooldown Reduced", 17},
        {1, "dilayarları.pertap", "Tiklama basina yumurta", 17},
        {0, "acikmoon", "I guess this is your destination", 17},
    };
    for (const auto& c : cases) {
        Harness h(farmTextScene());
        h.store.setInt("dil", c.dil);
        ASSERT_TRUE(h.start());
        EXPECT_EQ(h.at(c.object).text, c.text) << c.object << " dil " << c.dil;
        EXPECT_EQ(h.at(c.object).fontSize, c.fontSize) << c.object << " dil " << c.dil;
    }
}

// The font size follows the language both ways.
TEST(FarmTexts, NoConnectionTextResizesWithTheLanguage) {
    Harness h(farmTextScene());
    ASSERT_TRUE(h.start());
    h.eng->scene()->invoke("dilayarları.TR");
    EXPECT_EQ(h.at("noWifiText").fontSize, 20);
    h.eng->scene()->invoke("dilayarları.US");
    EXPECT_EQ(h.at("noWifiText").fontSize, 25);
}

TEST(FarmTexts, DescriptionsFollowTheNextPurchaseTextsAndTheMultiplierEveryFrame) {
    Harness h(farmTextScene());
    h.store.setInt("reb", 3);
    h.store.setString("hayMiktar", "20");
    h.store.setString("chickmiktar", "5");
    h.store.setString("chickbekleme", "9");
    h.store.setString("eggdecMiktar", "25");
    h.store.setString("eggdecMiktartap", "15");
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.at("jacikhay").text, "(Incoming eggs increases +20 x3)");
    EXPECT_EQ(h.at("acikchick").text, "(Incoming eggs increases +5 x3) (Cooldown Reduces 9 S)");
    EXPECT_EQ(h.at("jacikdecor").text,
              "(Incoming eggs increases +25 x3) (Eggs per tap increases +15 x3)");

    // A purchase elsewhere rewrites a key; the next frame shows it. At the top the description
    // says so rather than "+MAX x4".
    h.store.setString("hayMiktar", "MAX");
    h.store.setInt("reb", 4);
    h.frames(1);
    EXPECT_EQ(h.at("jacikhay").text, "At its top: fully upgraded");

    h.eng->scene()->invoke("dilayarları.TR");
    h.frames(1);
    EXPECT_EQ(h.at("jacikhay").text, "En ust seviyede: tamamen gelisti");
    EXPECT_EQ(h.at("acikchick").text, "(gelen yumurta artar +5 x4) (bekleme suresi azalir 9 S)");
    EXPECT_EQ(h.at("jacikdecor").text,
              "(Gelen yumurta artar +25 x4) (Tiklama basina gelen yumurta artar 15 x4)");
}

TEST(FarmTexts, MissingMultiplierReadsAsOneAndIsWrittenBack) {
    Harness h(farmTextScene());
    h.store.setString("tapMiktar", "20");
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.at("aciktap").text, "(Eggs per tap increases +20 x1)");
    EXPECT_EQ(h.store.getInt("reb"), 1);
}

// The 2x mark shows while the reward runs and goes on the first frame after it ends; a language
// switch during the reward keeps it.
TEST(FarmTexts, IncomingEggsCarriesTheDoubleRewardMark) {
    Harness h(farmTextScene());
    h.store.setInt("odul", 1);
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.at("gelenegg").text, "incoming Eggs /2x");
    h.eng->scene()->invoke("dilayarları.TR");
    EXPECT_EQ(h.at("gelenegg").text, "Gelen yumurta /2x") << "written by the switch itself";
    h.store.setInt("odul", 0);
    h.frames(1);
    EXPECT_EQ(h.at("gelenegg").text, "Gelen yumurta");
    h.eng->scene()->invoke("dilayarları.US");
    EXPECT_EQ(h.at("gelenegg").text, "incoming Eggs");
}

TEST(FarmTexts, LastSaveLineShowsTheCloudSaveTime) {
    std::string timeWorld = "0";
    Harness h(
        farmTextScene(),
        [&](const std::string& type, const nlohmann::json&) -> std::unique_ptr<engine::Component> {
            if (type != "dilayarları") return nullptr;
            return std::make_unique<i18n::Localiser>(h.services, farmTexts(),
                                                     [&] { return timeWorld; });
        });
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.at("LastSaveText").text, "Last Save : Empty");
    timeWorld = "23.12.2026 10:00:00";
    h.frames(1);
    EXPECT_EQ(h.at("LastSaveText").text, "Last Save : 23.12.2026 10:00:00");
    h.eng->scene()->invoke("dilayarları.TR");
    h.frames(1);
    EXPECT_EQ(h.at("LastSaveText").text, "Son Kayit : 23.12.2026 10:00:00");
}

// A language the game does not know writes nothing: labels and font sizes stay as they were.
TEST(FarmTexts, UnknownLanguageWritesNothing) {
    Harness h(farmTextScene());
    h.store.setInt("dil", 2);
    h.store.setInt("odul", 1);
    ASSERT_TRUE(h.start());
    h.frames(3);
    for (const auto& [name, text] : texts(h)) EXPECT_EQ(text, kStale) << name;
    EXPECT_EQ(h.at("noWifiText").fontSize, 17);
    h.eng->scene()->invoke("dilayarları.dilKontrol");
    EXPECT_EQ(h.at("chicken").text, kStale);
}

// The tutorial buttons choose the language first, so the tutorial opens in it.
TEST(FarmTexts, TutorialButtonsOpenTheTutorialInTheChosenLanguage) {
    std::vector<int> seen;
    auto scene = farmTextScene();
    scene.push_back(object("farm", "panel", {{"components", {{{"type", "AutoEgg"}}}}}));
    Harness h(
        scene,
        [&](const std::string& type, const nlohmann::json&) -> std::unique_ptr<engine::Component> {
            if (type != "AutoEgg") return nullptr;
            return std::make_unique<TutorialStandIn>(h.services, seen);
        });
    ASSERT_TRUE(h.start());
    h.eng->scene()->invoke("dilayarları.TRTUT");
    EXPECT_EQ(h.at("okup").text, "Tamam");
    h.eng->scene()->invoke("dilayarları.USTUT");
    EXPECT_EQ(h.at("okup").text, "ok");
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST(FarmTexts, TutorialButtonWithoutTheFarmControllerStillSwitchesAndSaysSo) {
    Harness h(farmTextScene());
    ASSERT_TRUE(h.start());
    h.eng->scene()->invoke("dilayarları.TRTUT");
    EXPECT_EQ(h.at("okup").text, "Tamam");
    ASSERT_EQ(h.log.size(), 1u);
    EXPECT_NE(h.log[0].find("AutoEgg.tutac"), std::string::npos);
}

// A scene that lacks a label does not start, and the report names the label.
TEST(FarmTexts, SceneWithoutALabelIsReportedByName) {
    auto scene = farmTextScene();
    scene.erase(std::remove_if(scene.begin(), scene.end(),
                               [](const auto& o) { return o["name"] == "thankstext"; }),
                scene.end());
    Harness h(scene);
    EXPECT_FALSE(h.start());
    bool named = false;
    for (const auto& l : h.log) named = named || l.find("'thankstext'") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(h.log);
}

}  // namespace
