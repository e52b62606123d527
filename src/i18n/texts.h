#pragma once
// The texts the shared units write themselves (the labels of a scene and the lines of its stage
// controller are the stage's, in assets/texts/). Texts stand exactly as the player sees them,
// spaces and odd letters included; "{name}" marks a value filled in by i18n::fill.
#include "i18n/language.h"

namespace i18n::texts {

// What a next-purchase text and a finished item's labels read at the top.
inline constexpr std::string_view kMaxed = "MAX";

// Carrying a save by hand (settings); {file} is the file in the data folder.
inline constexpr Text exportCaption{"export", "disa aktar"};
inline constexpr Text importCaption{"import", "ice aktar"};
inline constexpr Text exported{
    "Save copied to the clipboard and written to {file} in the save folder",
    "Kayit panoya kopyalandi ve kayit klasorunde {file} dosyasina yazildi"};
inline constexpr Text exportFailed{"Save copied to the clipboard; {file} could not be written",
                                   "Kayit panoya kopyalandi; {file} yazilamadi"};
inline constexpr Text importAsk{
    "Replace this game with the imported save? Your current progress will be deleted.",
    "Bu oyun ice aktarilan kayitla degistirilsin mi? Su anki ilerlemeniz silinir."};
inline constexpr Text importYes{"replace", "degistir"};
inline constexpr Text importNo{"keep", "kalsin"};
inline constexpr Text nothingToImport{
    "Copy a save to the clipboard or into {file} in the save folder first",
    "Once bir kaydi panoya ya da kayit klasorundeki {file} dosyasina koy"};
inline constexpr Text importNotOurs{"That is not an Egg Farm save; nothing changed",
                                    "Bu bir Egg Farm kaydi degil; hicbir sey degismedi"};
inline constexpr Text importDamaged{"The save is damaged; nothing changed",
                                    "Kayit bozuk; hicbir sey degismedi"};
inline constexpr Text importNewer{"The save is from a newer version; nothing changed",
                                  "Kayit daha yeni bir surumden; hicbir sey degismedi"};

// The leaderboard and achievements panel as rows; {percent} is the way to a locked one.
inline constexpr Text boardTitle{"Leaderboard: Rebirth", "Lider Siralamasi: Yeniden Dogus"};
inline constexpr Text yourBest{"Your best: {best}", "En iyi skorun: {best}"};
inline constexpr Text achievementsTitle{"Achievements", "Basarimlar"};
inline constexpr Text unlockedState{"unlocked", "acildi"};
inline constexpr Text lockedState{"{percent}%", "%{percent}"};

// What a rebirth gave, told by the fresh farm; {multiplier} is the new multiplier.
inline constexpr Text rebirthGave{"income x{multiplier}", "gelir x{multiplier}"};

// The no-network explanation; the label shows it from the stages' text files too.
inline constexpr Text noWifi{
    "no internet connection means you cannot use offline earnings,  cloud save, rewarded ads and "
    "such.",
    "internet baglantisinin olmamasi, cevrimdisi kazanclari, bulut kaydini, odullu reklamlari ve "
    "benzerlerini kullanamayacaginiz anlamina gelir.",
    OtherValues::Turkish, 25, 20};

// Welcome back after the time away; the pure eggs have captions of their own.
// The caption sets its own size, smaller when the time away was capped.
struct WelcomeCaptions {
    Text title, caption, capped;
};
inline constexpr Text welcomeBack{"Welcome Back!", "Tekrar Hosgeldin!"};
inline constexpr WelcomeCaptions eggWelcome{
    welcomeBack,
    {"You Earned", "Sunlari kazandin", OtherValues::WriteNothing, 15, 15},
    {"You Earned, max 30mins counts", "Sunlari kazandin, Maksimum 30dk sayilir",
     OtherValues::WriteNothing, 12, 12}};
inline constexpr WelcomeCaptions pureEggWelcome{
    welcomeBack,
    {"You Earned:", "Sunlari kazandin:", OtherValues::WriteNothing, 15, 15},
    {"Max 30mins counts, You Earned:", "Maksimum 30dk sayilir, Sunlari kazandin:",
     OtherValues::WriteNothing, 12, 12}};

// The cloud recovery question; {date} is the cloud save's time, {place} World or Moon,
// {multiplier} the cloud save's rebirth multiplier.
inline constexpr Text questionUpdate{
    "Hi! we found this save sitting on a cloud... Date: {date} Do you want to recover the Save? "
    "Your current progress will be deleted.",
    "Selam! Bu kaydi bir bulutun uzerinde otururken bulduk... Tarih: {date} Kaydi yuklemek ister "
    "misiniz? Su anki ilerlemeniz silinir."};
inline constexpr Text questionCheckFarm{
    "Hi! we found this save sitting on a cloud... Date: {date} Place: {place} Do you want to "
    "recover the Save? Your current progress will be deleted.",
    "Selam! Bu kaydi bir bulutun uzerinde otururken bulduk... Tarih: {date} Yer: {place} Prestij: "
    "{multiplier} Kaydi yuklemek ister misiniz? Su anki ilerlemeniz silinir."};
inline constexpr Text questionCheckMoon{
    "Hi! we found this save sitting on a cloud...Date: {date} Place: {place} Rebirth: "
    "{multiplier} Do you want to recover the Save? Your current progress will be deleted.",
    "Selam! Bu kaydi bir bulutun uzerinde otururken bulduk...Tarih: {date} Yer: {place} Prestij: "
    "{multiplier}Kaydi yuklemek ister misiniz? Su anki ilerlemeniz silinir."};
inline constexpr Text placeWorld{"World", "Dunya"};
inline constexpr Text placeMoon{"Moon", "Ay"};
inline constexpr Text recover{"Recover", "Kurtar"};
inline constexpr Text stay{"Stay", "Kurtarma"};

// Our panel of the game service's leaderboard and achievements.
inline constexpr Text servicesHeader{"Leaderboard: Rebirth\nYour best: {best}\n\nAchievements",
                                     "Lider Siralamasi: Yeniden Dogus\nEn iyi skorun: {best}\n\n"
                                     "Basarimlar"};
inline constexpr Text achievementUnlocked{"\n{name}: unlocked", "\n{name}: acildi"};
inline constexpr Text achievementLocked{"\n{name}: locked", "\n{name}: kilitli"};

// The ad offers' captions and the rewards.
inline constexpr Text freeOffer{"free", "bedava", OtherValues::Turkish, 0, 14};
inline constexpr Text twoXOffer{"30 sec", "30 sn", OtherValues::Turkish};
inline constexpr Text freeEggsThanks{"Thanks! you earned: {amount} Eggs!",
                                     "Tesekkurler! sunlari kazandin: {amount} yumurta!",
                                     OtherValues::Turkish};
inline constexpr Text countdown{"{seconds}sec", "{seconds}sn"};

// What the cloud save runs into: a notice when it starts, and the cloud panel's status line
// while it lasts. Progress stays on the device meanwhile.
inline constexpr Text cloudUnreachable{
    "Cloud: the server cannot be reached. Your progress is kept and saved when it is back.",
    "Bulut: sunucuya ulasilamiyor. Ilerlemeniz korunuyor, sunucu donunce kaydedilir.",
    OtherValues::Turkish};
inline constexpr Text cloudWrongPassword{"Cloud: the server refused the user name or password.",
                                         "Bulut: sunucu kullanici adini veya sifreyi kabul etmedi.",
                                         OtherValues::Turkish};
inline constexpr Text cloudCertificate{"Cloud: the server's certificate is not trusted.",
                                       "Bulut: sunucunun sertifikasina guvenilmiyor.",
                                       OtherValues::Turkish};
inline constexpr Text cloudDocumentRefused{
    "Cloud: the save there was damaged. It is kept aside and yours is saved instead.",
    "Bulut: oradaki kayit bozuktu. Kenara alindi, yerine sizinki kaydedildi.",
    OtherValues::Turkish};
inline constexpr Text cloudRefused{"Cloud: the server refused the save.",
                                   "Bulut: sunucu kaydi kabul etmedi.", OtherValues::Turkish};
inline constexpr Text cloudBusy{"Cloud: another device is saving. Trying again soon.",
                                "Bulut: baska bir cihaz kaydediyor. Birazdan yeniden denenecek.",
                                OtherValues::Turkish};

// Shown for as long as the save cannot be written (a full or read-only disk).
inline constexpr Text notSaving{"Progress is not being saved! Check the free disk space.",
                                "Ilerleme kaydedilmiyor! Diskteki bos alani kontrol edin.",
                                OtherValues::Turkish};

// The loading scene.
inline constexpr Text loading{"Loading...", "Yukleniyor..."};

// The achievements' names in our panel, by their game-service names.
struct AchievementName {
    std::string_view achievement;
    Text name;
};
inline constexpr AchievementName achievementNames[] = {
    {"yuzYumurta", {"100 eggs", "100 yumurta"}},
    {"onBinYumurta", {"10,000 eggs", "10.000 yumurta"}},
    {"mYumurta", {"1 million eggs", "1 milyon yumurta"}},
    {"bYumurta", {"1 billion eggs", "1 milyar yumurta"}},
    {"morYuzYumurta", {"100 moon eggs", "100 ay yumurtasi"}},
    {"morOnBinYumurta", {"10,000 moon eggs", "10.000 ay yumurtasi"}},
    {"morMYumurta", {"1 million moon eggs", "1 milyon ay yumurtasi"}},
    {"morBYumurta", {"1 billion moon eggs", "1 milyar ay yumurtasi"}},
};

}  // namespace i18n::texts
