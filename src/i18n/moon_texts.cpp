/*
 * Holds the moon scene's wording in two constant tables: texts that change only with the language,
 * and texts rebuilt every frame. A row ties a scene object's name to its English and Turkish
 * wording; a frame row may also carry placeholders in braces and a second pair of wordings for a
 * special state. Nothing here picks a language or touches a label: moonDil fetches the tables
 * through the two functions at the end, binds the labels and does the writing. Object names must
 * agree with the scene and placeholder names with moonDil, so renaming either means changing both
 * sides.
 */
#include "i18n/moon_texts.h"

#include <array>

#include "i18n/texts.h"

namespace i18n {

namespace {

// Texts stand exactly as the labels show them: the spaces (the run of 21 in the rebirth offer,
// the double one in the no-network text) and the odd letters are part of the text. The labels
// that share a name with an object of the moon controller carry this localiser's prefix.
constexpr std::array kFixed = {
    FixedText{"upgradeButton", "upgrade", "Yukselt"},
    FixedText{"staticsButton", "stats", "istatistik"},
    FixedText{"settingsButton", "settings", "ayarlar"},
    FixedText{"shopButton", "shop", "market"},
    FixedText{"chicken", "Better than tap", "Tiklamaktan daha iyi"},
    FixedText{"eggs", "Eggs Cracking!", "Catlayan yumurta!"},
    FixedText{"taptap", "tap tap tap ta..", "Sadece dokun!"},
    FixedText{"pureeggs", "Pure eggs?", "saf yumurta?"},
    FixedText{"purereactor", "Pure egg reactor!", "Saf yumurta reaktoru!"},
    FixedText{"ship", "space ship!", "Uzay Gemisi!"},
    FixedText{"okup", "ok", "tamam"},
    FixedText{"upText", "upgrades", "Yukseltmeler"},
    FixedText{"simple", "Simple light", "Basit isik"},
    FixedText{"adlight", "advanced light", "gelismis isik"},
    FixedText{"antenna", "antenna", "basit bir anten"},
    FixedText{"server", "Servers", "sunucular"},
    FixedText{"reactorfuel", "Reactor Fuel", "Reaktor yakiti"},
    FixedText{"spacestation", "space station", "uzay istasyonu"},
    FixedText{"okshop", "ok", "tamam"},
    FixedText{"shoptext", "shop", "market"},
    FixedText{"autoeggcooldown", "Auto Egg Cooldown", "Oto yumurta suresi"},
    FixedText{"eggspertap", "Eggs per tap", "Tiklama basina yumurta"},
    FixedText{"moonDil.pureeggcooldown", "Auto Pure egg cooldown", "Oto Saf yumurta suresi"},
    FixedText{"pureeggin", "incoming pure eggs", "gelen saf yumurta"},
    FixedText{"staticstext", "STATS", "istatistik"},
    FixedText{"okstat", "ok", "tamam"},
    FixedText{"rebirthStat", "rebirth", "Prestij"},
    FixedText{"volume", "volume", "ses"},
    FixedText{"lang", "languages", "diller"},
    FixedText{"credits", "credits", "yapimci"},
    FixedText{"reset", "game reset", "sifirla"},
    FixedText{"buttonreset", "game reset", "sifirla"},
    FixedText{"buttonlang", "languages", "diller"},
    FixedText{"buttoncredits", "credits", "yapimci"},
    FixedText{"settingstext", "settings", "ayarlar"},
    FixedText{"okset", "ok", "tamam"},
    FixedText{"areyousure", "Are you sure?", "Emin misin?"},
    FixedText{"yes", "yes", "evet"},
    FixedText{"no", "no", "hayir"},
    FixedText{"note", "you don't have enough eggs", "yeterli yumurtan yok"},
    FixedText{"cooldownredu", "Cooldown Reduced", "bekleme suresi azaldi"},
    FixedText{"eggsin", "Incoming eggs increased", "gelen yumurta artti"},
    FixedText{"eggspertapuyari", "Eggs per tap increased", "tiklama basina gelen yumurta artti"},
    FixedText{"pureeggsuyari", "Pure eggs!", "Saf yumurta!"},
    FixedText{"umustbuyareactor", "You must buy a Reactor", "Once reaktor satin almalisin"},
    FixedText{"shopEggsin", "Incoming eggs increased", "gelen yumurta artti"},
    FixedText{"shopNotE", "you don't have enough eggs", "yeterli yumurtan yok"},
    FixedText{"shopPertap", "Eggs per tap increased", "tiklama basina gelen yumurta artti"},
    FixedText{"langok", "ok", "tamam"},
    FixedText{"creditsText", "Credits", "Yapimcilar"},
    FixedText{"okcredits", "ok", "tamam"},
    FixedText{"add", "Rewarded Ads not available now", "Odullu Reklamlar Su anda kullanilamiyor"},
    FixedText{"ikixtext", "30 sec", "30 sn"},
    FixedText{"thanksText", "Thanks! you earned 30 sec 2x for incoming eggs",
              "Tesekkurler! gelen yumurtaya 30 saniyelik 2x kazandin"},
    FixedText{"tutNo", "no", "hayir"},
    FixedText{"tutOk", "ok", "tamam"},
    FixedText{"PeggIn", "Incoming Pure egg increased", "Gelen saf yumurta artti"},
    FixedText{"PeggCool", "Pure egg Cooldown Reduced", "Saf yumurta suresi azaldi"},
    FixedText{"ShopPeggIn", "Incoming Pure egg increased", "Gelen saf yumurta artti"},
    FixedText{"rebirthanaText",
              "congratulations you can rebirth now!                     rewards after you rebirth "
              "(+1X for all incoming eggs) (+1X for eggs per tap) Warning! Your current progress "
              "will be deleted.",
              "Tebrikler artik Prestij kazanabilirsin!                     prestij kazandiktan "
              "sonra (gelen tum yumurtalar icin +1X) (tiklama basina gelen yumurta icin +1X) "
              "Uyari! oyun bastan baslayacaktir."},
    FixedText{"rebirthNo", "no", "hayir"},
    FixedText{"rebirthOk", "ok", "tamam"},
    FixedText{"ikixpaneltext", "2x for incoming eggs", "2x gelen yumurta"},
    FixedText{"BuyAnaEggText", "egg shop", "Yumurta Marketi"},
    FixedText{"BuyEggAmount", "egg amount", "yumurta miktari"},
    FixedText{"BuyGEggAmount", "pure egg amount", "saf yumurta miktari"},
    FixedText{"BuyBuyOne", "Buy", "satin al"},
    FixedText{"BuyBuyTwo", "Buy", "satin al"},
    FixedText{"BuyBuyThree", "Buy", "satin al"},
    FixedText{"BuyGoldEggYetmitor", "you don't have enough pure eggs", "yeterli saf yumurtan yok"},
    FixedText{"BuyOk", "ok", "tamam"},
    FixedText{"BuyAciklama", "You can buy normal egg with pure egg",
              "Saf yumurta ile Normal yumurta satin alabilirsiniz"},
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
    FixedText{"leaderboardtext", "leaderboard", "Lider Siralamasi"},
    FixedText{"leaderboardbuttontext", "leaderboard", "Lider Siralamasi"},
    // The scene's own captions: the egg exchange's button, the language panel's title and the
    // network error of the cloud menu, worded as on the farm.
    FixedText{"buyEggCaption", "egg shop", "Yumurta Marketi"},
    FixedText{"langText", "Languages", "Diller"},
    FixedText{"Internet", "Error. Check internet connection!", "Hata. Baglantinizi kontrol edin!"},
    // Last, with its font size.
    fixedText("noWifiText", texts::noWifi),
};

// A row gives the object, the English and Turkish templates and, where a variant is set, the two
// wordings that replace them while that state holds. In English, a reklamdeger of 1 turns the
// first row into "incoming Eggs /2x", and a save time of "0" turns the last into "Last Save :
// Empty". Otherwise the template is filled: chickkMiktar "5", chickkBekleme "2" and a multiplier
// of 3 give "(Incoming eggs increases +5 x3) (Cooldown Reduces 2 S)". Adjacent literals join with
// nothing between them, so a space before a closing quote belongs to the text.
constexpr std::array kFrame = {
    FrameText{kMoonEgginLabel, moonEgginPlain.en, moonEgginPlain.tr, Variant::DoubleReward,
              "incoming Eggs /2x", "Gelen yumurta /2X"},
    // The Turkish chicken description has no closing parenthesis after the multiplier.
    FrameText{"acikchick",
              "(Incoming eggs increases +{chickkMiktar} x{multiplier}) (Cooldown Reduces "
              "{chickkBekleme} S)",
              "(gelen yumurta artar +{chickkMiktar} x{multiplier} (bekleme suresi azalir "
              "{chickkBekleme} S)"},
    FrameText{"acikegg", "(Incoming eggs increases +{egggMiktar} x{multiplier})",
              "(gelen yumurta artar +{egggMiktar} x{multiplier})"},
    FrameText{"aciktap", "(Eggs per tap increases +{tappMiktar} x{multiplier})",
              "(Tiklama basina gelen yumurta artar +{tappMiktar} x{multiplier})"},
    FrameText{"acikpure",
              "(Incoming Pure eggs increases +{peggMiktar} x{multiplier}) (Pure eggs Cooldown "
              "Reduces {peggBekleme} S)",
              "(Gelen saf yumurta artar +{peggMiktar} x{multiplier}) (saf yumurta suresi azalir "
              "{peggBekleme} S)"},
    FrameText{"acikreactor", "(Incoming Pure eggs increases +{reactorMiktar} x{multiplier})",
              "(Gelen saf yumurta artar +{reactorMiktar} x{multiplier})"},
    FrameText{"acikship", "This should be the Final Step", "Bu son adim olmali"},
    FrameText{"jaciklight", "(Eggs per tap increases +{lightMiktar} x{multiplier})",
              "(Tiklama basina gelen yumurta artar +{lightMiktar} x{multiplier})"},
    FrameText{"jacikad", "(Incoming eggs increases +{adLightMiktar} x{multiplier})",
              "(gelen yumurta artar +{adLightMiktar} x{multiplier})"},
    FrameText{"jacikantenna", "(Eggs per tap increases +{antennaMiktar} x{multiplier})",
              "(Tiklama basina gelen yumurta artar +{antennaMiktar} x{multiplier})"},
    FrameText{"jacikservers", "(Eggs per tap increases +{serverMiktar} x{multiplier})",
              "(Tiklama basina gelen yumurta artar +{serverMiktar} x{multiplier})"},
    // The English fuel description opens with the letter I before the parenthesis.
    FrameText{"jacikfuel", "I(ncoming Pure eggs increases +{fuelMiktar} x{multiplier})",
              "(Gelen saf yumurta artar +{fuelMiktar} x{multiplier})"},
    FrameText{"jacikspace", "(Incoming Pure eggs increases +{BaseMiktar} x{multiplier})",
              "(Gelen saf yumurta artar +{BaseMiktar} x{multiplier})"},
    // The moon's "never saved" line has the dotless letter in a place of its own.
    FrameText{"LastSaveText", "Last Save : {timeWorld}", "Son Kayit : {timeWorld}",
              Variant::NeverSaved, "Last Save : Empty", "Son Kayit : Kayıt Yapilmadi"},
};

}  // namespace

// moonDil uses this one table three times: objectNames lists its objects for checking a scene,
// bind looks them up, and dilKontrol writes their texts. A row added to the array therefore
// reaches all three with no other edit, and the array's length is deduced from its rows. Labels
// that share a caption still have a row each ("ok" stands in several), so a change of wording has
// to be repeated in every row that shows it.
std::span<const FixedText> moonFixedTexts() {
    // The span only points into the array, which has static storage, so it stays valid for the
    // whole run and no rows are copied.
    return kFixed;
}
// Row i belongs to frameLabels_[i] in moonDil: bind fills that list from this table and
// writeFrameTexts walks the table again each frame, so both must see the same rows in the same
// order. A template may use the thirteen names in kNextPurchase, "multiplier" and "timeWorld"; a
// new placeholder needs its value added in moonDil::values() or in the list that feeds it. A text
// without placeholders belongs here too when its label is to be rewritten every frame, as the
// "acikship" row shows.
std::span<const FrameText> moonFrameTexts() {
    return kFrame;
}

}  // namespace i18n
