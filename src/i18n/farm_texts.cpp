/*
 * Holds the farm's wording as two compile-time tables, each row tying the name of a scene object
 * to its English text and then its Turkish one. Fixed rows are plain sentences. Frame rows may
 * also carry marks in braces, a second pair of texts with the condition that selects it, and a
 * flag for language switches. The localiser reads both tables through spans, binds a label for
 * each row and later finds the label by the row's index. A new label therefore needs a row here
 * and an object of that name in the scene.
 */
#include "i18n/farm_texts.h"

#include <array>

#include "i18n/texts.h"

namespace i18n {

namespace {

// Texts stand exactly as the labels show them: the spaces (a trailing one, a double one) and
// the dotted and dotless i are part of the text.
constexpr std::array kFixed = {
    FixedText{"chicken", "Better than tap", "Tiklamaktan daha iyi"},
    FixedText{"eggs", "Eggs Cracking!", "Catlayan yumurta!"},
    FixedText{"taptap", "tap tap tap ta..", "Sadece dokun!"},
    FixedText{"goldeneggs", "Golden eggs?", "Altin yumurta?"},
    FixedText{"goldentree", "golden egg tree!", "Altin yumurta agaci!"},
    FixedText{"moon", "reach the moon!", "Ay'a ulas!"},
    FixedText{"okup", "ok", "Tamam"},
    FixedText{"upText", "Upgrade", "Yukseltmeler"},
    FixedText{"hay", "hay made of hay", "Basit bir saman"},
    FixedText{"shovel", "just a shovel", "Bir Kurek"},
    FixedText{"broom", "broom", "supurge"},
    FixedText{"barrel", "water barrel", "su varili"},
    FixedText{"decor", "eggs for decor", "yumurtalar"},
    FixedText{"fert", "fertilizer", "gubre"},
    FixedText{"lantern", "lantern", "Gaz lambasi"},
    FixedText{"okshop", "ok", "tamam"},
    FixedText{"shopText", "Shop", "Market"},
    FixedText{"volume", "volume", "Ses"},
    FixedText{"lang", "languages", "Diller"},
    FixedText{"credits", "credits", "Yapimci"},
    FixedText{"reset", "game reset", "Sifirla"},
    FixedText{"buttonreset", "game reset", "Sifirla"},
    FixedText{"buttonlang", "languages", "Diller"},
    FixedText{"buttoncredits", "credits", "Yapimci"},
    FixedText{"okset", "ok", "tamam"},
    FixedText{"settingstext", "settings", "Ayarlar"},
    FixedText{"upgrade", "upgrade", "yukselt"},
    FixedText{"settings", "settings", "ayarlar"},
    FixedText{"statics", "stats", "istatistik"},
    FixedText{"shop", "shop", "market"},
    FixedText{"areyousuretext", "are you sure?", "emin misin?"},
    FixedText{"areyousureno", "no", "hayir"},
    FixedText{"areyousureyes", "yes", "evet"},
    FixedText{"notE", "you don't have enough eggs", "yeterli yumurtan yok"},
    FixedText{"dilayarları.cooldown", "Cooldown Reduced", "bekleme suresi azaldi"},
    FixedText{"inc", "Incoming eggs increased", "gelen yumurta artti"},
    FixedText{"eggspertap", "Eggs per tap increased", "tiklama basina gelen yumurta artti"},
    FixedText{"golden", "Golden eggs!", "Altin yumurta!"},
    FixedText{"notEshop", "you don't have enough eggs", "yeterli yumurtan yok"},
    FixedText{"incshop", "Incoming eggs increased", "gelen yumurta artti"},
    FixedText{"eggspertapshop", "Eggs per tap increased", "tiklama basina gelen yumurta artti"},
    FixedText{"mustgoldentree", "You must buy a golden tree", "Once altin yumurta agaci almalisin"},
    FixedText{"mustwater", "You must buy a Water Barrel.", "Once su varili almalisin."},
    FixedText{"otoeggcool", "Auto Egg Cooldown", "Oto yumurta suresi"},
    FixedText{"dilayarları.pertap", "Eggs per tap", "Tiklama basina yumurta"},
    FixedText{"goldeggcooldown", "Auto Gold egg cooldown", "Oto Altin yumurta suresi"},
    FixedText{"goldeggin", "incoming Gold eggs", "Gelen altin yumurta"},
    FixedText{"staticsText", "stats", "istatistik"},
    FixedText{"okStat", "ok", "tamam"},
    FixedText{"rebirthStat", "rebirth", "Prestij"},
    FixedText{"add", "Rewarded Ads not available now", "Odullu Reklamlar Su anda kullanilamiyor"},
    FixedText{"thankstext", "Thanks! you earned 30 sec 2x for incoming eggs ",
              "Tesekkurler! gelen yumurtaya 30 saniyelik 2x kazandin"},
    FixedText{"dilok", "ok", "tamam"},
    FixedText{"creditstext", "credits", "Yapimcilar"},
    FixedText{"creditsOk", "ok", "tamam"},
    FixedText{"tutNo", "no", "hayir"},
    FixedText{"tutOk", "ok", "tamam"},
    FixedText{"GeggIn", "Incoming Golden eggs increased", "Gelen altin yumurta artti"},
    FixedText{"GeggCool", "Golden eggs Cooldown Reduced", "Altin yumurta suresi azaldi"},
    FixedText{"ShopGeggIn", "Incoming Golden eggs increased", "Gelen altin yumurta artti"},
    FixedText{"tutup", "You can upgrade your staff here", "Buradan yukseltme yapabilirsin"},
    FixedText{"tutstat", "You can see the statistics here", "Buradan istatistigini gorebilirsin"},
    FixedText{"tutset", "just settings", "sadece ayarlar"},
    FixedText{"tutshop", "you can buy the goods here", "buradan esya satin alabilirsin"},
    FixedText{"tuteggshop", "trade golden eggs for eggs here",
              "altin yumurtalari burada yumurtaya cevir"},
    FixedText{"firstTapHintText", "Tap the field to earn eggs", "Yumurta icin tarlaya dokun"},
    FixedText{"firstUpgradeHintText", "Buy your first chicken here", "Ilk tavugunu buradan al"},
    FixedText{"ikixpaneltext", "2x for incoming eggs", "2x gelen yumurta"},
    FixedText{"BuyAnaEggText", "egg shop", "Yumurta Marketi"},
    // The bottom bar's caption under the egg-shop button: the panel's own title.
    FixedText{"buyEggCaption", "egg shop", "Yumurta Marketi"},
    FixedText{"BuyEggAmount", "egg amount", "yumurta miktari"},
    FixedText{"BuyGEggAmount", "Golden egg amount", "altin yumurta miktari"},
    FixedText{"BuyBuyOne", "Buy", "satin al"},
    FixedText{"BuyBuyTwo", "Buy", "satin al"},
    FixedText{"BuyBuyThree", "Buy", "satin al"},
    FixedText{"BuyGoldEggYetmitor", "you don't have enough golden eggs",
              "yeterli altin yumurtan yok"},
    FixedText{"BuyOk", "ok", "tamam"},
    FixedText{"BuyAciklama", "You can buy normal egg with golden egg",
              "altin yumurta ile Normal yumurta satin alabilirsiniz"},
    FixedText{"SettingsCloudSaveText", "Cloud save", "Bulut Kaydi"},
    FixedText{"SettingsCheckYourConnectionText", "CHECK YOUR INTERNET CONNECTION",
              "baglantinizi kontrol edin"},
    FixedText{"SettingsActiveText", "ACTIVE", "aktif"},
    FixedText{"CloudPanelActiveText", "ACTIVE", "aktif"},
    FixedText{"CloudPanelAutoSaveText", "AUTO SAVE", "oto kayit"},
    FixedText{"CloudPanelDeactiveText", "deactive", "devre disi"},
    FixedText{"CloudPanelLoadButtonText", "Load", "yukle"},
    FixedText{"CloudPanelLoadText", "Load", "kaydi yukle"},
    FixedText{"CloudPanelOkText", "ok", "tamam"},
    FixedText{"CloudPanelText", "Cloud save", "Bulut Kaydi"},
    FixedText{"CloudInfoText", "Cloud Save info", "Bulut kaydi"},
    FixedText{"CloudInfoLongText",
              "we are using Silent Login for Google Play Games Services. Cloud save requires "
              "Google Play Games Services. ",
              "Google Play Oyun Hizmetleri icin Sessiz Giris kullaniyoruz. Buluta kaydetme, Google "
              "Play Oyun Hizmetlerini gerektirir."},
    FixedText{"leaderboardtext", "leaderboard", "Lider Siralamasi"},
    FixedText{"leaderboardbuttontext", "leaderboard", "Lider Siralamasi"},
    FixedText{"langText", "Languages", "Diller"},
    fixedText("noWifiText", texts::noWifi),
    FixedText{"chickenInASuitText", "Chicken in a Suit", "Takım Elbiseli Tavuk"},
    FixedText{"chickenInASuitText2", "there is nothing cooler than that",
              "bundan daha havalı bir şey yok"},
    FixedText{"chickenInASuitOK", "ok", "tamam"},
};

// A mark must be spelt exactly like a name the localiser supplies: one of its next-purchase names,
// multiplier or timeWorld. With an eggMiktar of 5 and a multiplier of 2, the acikegg row reads
// "(Incoming eggs increases +5 x2)". Long templates are split into adjacent literals that the
// language joins with nothing between them, so the space at the end of a piece must stay. The
// gelenegg row takes its second pair while the reward flag is 1, and LastSaveText takes its own
// when the save time is "0", which keeps a bare 0 off the label.
constexpr std::array kFrame = {
    FrameText{"gelenegg", "incoming Eggs", "Gelen yumurta", Variant::DoubleReward,
              "incoming Eggs /2x", "Gelen yumurta /2x", true},
    FrameText{"acikchick",
              "(Incoming eggs increases +{chickMiktar} x{multiplier}) (Cooldown Reduces "
              "{chickBekleme} S)",
              "(gelen yumurta artar +{chickMiktar} x{multiplier}) (bekleme suresi azalir "
              "{chickBekleme} S)"},
    FrameText{"acikegg", "(Incoming eggs increases +{eggMiktar} x{multiplier})",
              "(gelen yumurta artar +{eggMiktar} x{multiplier})"},
    FrameText{"aciktap", "(Eggs per tap increases +{tapMiktar} x{multiplier})",
              "(Tiklama basina gelen yumurta artar +{tapMiktar} x{multiplier})"},
    FrameText{"acikgold",
              "(Incoming Golden eggs increases +{goldMiktar} x{multiplier}) (Golden eggs Cooldown "
              "Reduces {goldBekleme} S)",
              "(Gelen altin yumurta artar +{goldMiktar} x{multiplier}) (Altin yumurta suresi "
              "azalir {goldBekleme} S)"},
    FrameText{"aciktree", "(Incoming Golden eggs increases +{treeMiktar} x{multiplier})",
              "(Gelen altin yumurta artar +{treeMiktar} x{multiplier})"},
    FrameText{"acikmoon", "I guess this is your destination", "Sanirim bu senin hedefin"},
    FrameText{"jacikhay", "(Incoming eggs increases +{hayMiktar} x{multiplier})",
              "(gelen yumurta artar +{hayMiktar} x{multiplier})"},
    FrameText{"jacikshovel", "(Eggs per tap increases +{shovelMiktar} x{multiplier})",
              "(Tiklama basina gelen yumurta artar +{shovelMiktar} x{multiplier})"},
    FrameText{"jacikbroom", "(Eggs per tap increases +{broomMiktar} x{multiplier})",
              "(Tiklama basina gelen yumurta artar +{broomMiktar} x{multiplier})"},
    FrameText{"jacikbarrel",
              "(Incoming eggs increases +{barrelMiktar} x{multiplier}) (and allows lantern)",
              "(Gelen yumurta artar +{barrelMiktar} x{multiplier}) (ve gaz lambasina izin verir)"},
    FrameText{"jacikdecor",
              "(Incoming eggs increases +{eggdecMiktar} x{multiplier}) (Eggs per tap increases "
              "+{eggdecMiktartap} x{multiplier})",
              "(Gelen yumurta artar +{eggdecMiktar} x{multiplier}) (Tiklama basina gelen yumurta "
              "artar {eggdecMiktartap} x{multiplier})"},
    FrameText{"jacikferti", "(Incoming Golden eggs increases +{fertMiktar} x{multiplier})",
              "(Gelen altin yumurta artar +{fertMiktar} x{multiplier})"},
    FrameText{"jaciklantern", "(Incoming eggs increases +{lanternMiktar} x{multiplier})",
              "(Gelen yumurta artar +{lanternMiktar} x{multiplier})"},
    FrameText{"Internet", "Error. Check internet connection!", "Hata. Baglantinizi kontrol edin!"},
    FrameText{"LastSaveText", "Last Save : {timeWorld}", "Son Kayit : {timeWorld}",
              Variant::NeverSaved, "Last Save : Empty", "Son Kayit : Kayit Yapılmadi"},
};

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run and
// callers need not copy the rows. These texts are written at start and at a language switch, not
// each frame, so text that other code puts on such a label stays until the next switch. Wording
// shared by several labels is repeated per object: the egg shop's title stands in both
// BuyAnaEggText and buyEggCaption, and a change to one has to be made in the other. Rows that look
// alike can still differ, as "Tamam" for okup and "tamam" for okshop do.
std::span<const FixedText> farmFixedTexts() {
    return kFixed;
}
// Callers fetch this span once to bind labels and again on each frame pass, and pair the two by
// index, so both calls must give the same rows in the same order. Rows without marks, such as
// acikmoon and Internet, are rewritten on each update too, which overwrites text that other code
// puts on those labels. Only gelenegg passes true as its last value, so it changes at once on a
// language switch. It can do so before the first update because it has no marks and depends only
// on the language and the reward flag, both read just before.
std::span<const FrameText> farmFrameTexts() {
    return kFrame;
}

}  // namespace i18n
