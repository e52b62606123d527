/*
 * Checks how a stage's progress travels between the running game, the local store and the cloud,
 * and what the player is asked on the way. Each test builds a Rig, which holds the store, the
 * device, the cloud and the engine, then enters a TestStage and drives it by clicks, invoked
 * methods or direct calls while virtual time is advanced. Cloud work finishes on a worker thread,
 * so a test calls settle before it relies on a result such as the save message in the log. Helper
 * functions fill lists of cloud variables with distinct values and compare them with their store
 * keys.
 */
#include "persistence/cloud_save_flow.h"

#include <gtest/gtest.h>

#include "stage_fixture.h"

namespace {

using namespace stagetest;
using persistence::CloudVar;
using persistence::CloudVariables;
using platform::CloudType;

// A distinct value for every variable of a list, so a copy to the wrong key shows.
void fillCloud(platform::CloudService& cloud, std::span<const CloudVar> vars, int base) {
    // The counter is raised before use, so base 100 starts at 101: an Int gets 101, a Float in
    // second place 102 x 1.5 = 153, a String in third place "v103". Calls with different bases
    // stay distinct only while a list is shorter than the gap between the bases.
    int i = base;
    for (const CloudVar& v : vars) {
        ++i;
        if (v.type == CloudType::Int) cloud.setInt(v.key(), i);
        if (v.type == CloudType::Float) cloud.setFloat(v.key(), i * 1.5f);
        if (v.type == CloudType::String) cloud.setString(v.key(), "v" + std::to_string(i));
    }
}

// Whether every store key mirrors its cloud variable.
void expectStoreMirrors(Rig& rig, std::span<const CloudVar> vars) {
    // The checks are EXPECTs, so one run reports each variable that differs, by name, instead of
    // stopping at the first.
    core::Prefs p(rig.store);
    for (const CloudVar& v : vars) {
        if (v.type == CloudType::Int) {
            EXPECT_EQ(p.getInt(v.mirror), rig.cloud->getInt(v.key())) << v.name;
        } else if (v.type == CloudType::Float) {
            EXPECT_EQ(p.getFloat(v.mirror), rig.cloud->getFloat(v.key())) << v.name;
        } else {
            EXPECT_EQ(p.getString(v.mirror), rig.cloud->getString(v.key())) << v.name;
        }
    }
}

// Finding a key already fails the test, whatever the caller does with the result, because the
// failure text is where the key gets named. It stops at the first key found, so this is a check
// for absence and not a neutral question.
bool storeHasAny(Rig& rig, std::span<const CloudVar> vars) {
    for (const CloudVar& v : vars)
        if (rig.store.contains(v.mirror.str())) {
            ADD_FAILURE() << "the store holds " << v.mirror.name;
            return true;
        }
    return false;
}

TEST(CloudSaveFlow, AFreshInstallSavesNothingAndSubmitsTheMultiplierEveryThreeSeconds) {
    Rig rig;
    rig.enter(Stage::Farm);
    EXPECT_FALSE(rig.obj("CloudSaveButtonActive").activeSelf);
    EXPECT_TRUE(rig.obj("CloudSaveButtonDeactive").activeSelf);
    // The passes end at 3, 6 and 9 seconds: none has ended at 2.9, one at 3.1 and three at 9.1.
    rig.seconds(2.9);
    EXPECT_EQ(rig.cloud->submissions(), 0);
    rig.seconds(0.2);
    EXPECT_EQ(rig.cloud->submissions(), 1);
    rig.seconds(6);
    EXPECT_EQ(rig.cloud->submissions(), 3);
    EXPECT_EQ(rig.cloud->bestScore(rig.settings.leaderboardId), 1);
    EXPECT_EQ(rig.logCount("Kaydedildi"), 0);
    // "0" is what timeWorld reads before the first save, so submitting the multiplier must not
    // stamp it.
    EXPECT_EQ(rig.cloud->getString("timeWorld"), "0");
}

TEST(CloudSaveFlow, TheSwitchOnSavesEveryThreeSecondsAndStampsEachSave) {
    Rig rig;
    TestStage& s = rig.enter(Stage::Farm);
    ASSERT_TRUE(rig.eng->scene()->click("CloudSaveButtonDeactive"));  // turn it on
    EXPECT_EQ(core::Prefs(rig.store).getInt(k::saver), 1);
    EXPECT_TRUE(rig.obj("CloudSaveButtonActive").activeSelf);
    // Switching on does not cut short the pass already waiting. It ends at 3 seconds, and the eggs
    // are set only then, so the 42 found in the cloud comes from the first saving pass.
    rig.seconds(3);  // the pass that was waiting ends, then a saving pass begins
    s.egg = 42;
    rig.seconds(2.5);
    EXPECT_EQ(rig.logCount("Kaydedildi"), 0);  // said once the cloud holds it
    rig.settle();
    EXPECT_EQ(rig.logCount("Kaydedildi"), 1);
    EXPECT_EQ(rig.cloud->getFloat("egg"), 42);
    std::string first = rig.cloud->getString("timeWorld");
    EXPECT_NE(first, "0");
    // Another three seconds hold exactly one more save, and the time stamp must move with it.
    rig.seconds(3);
    rig.settle();
    EXPECT_EQ(rig.logCount("Kaydedildi"), 2);
    EXPECT_NE(rig.cloud->getString("timeWorld"), first);

    // Four seconds offline are longer than one pass, so a save would have been due; the count
    // staying at 2 shows that it was withheld.
    rig.device.setReachable(false);  // no save offline, and the reason in the log
    rig.seconds(4);
    EXPECT_EQ(rig.logCount("Kaydedildi"), 2);
    EXPECT_GE(rig.logCount("Error. Check internet connection!"), 1);
    EXPECT_TRUE(rig.obj("cloudDeactive").activeSelf);

    rig.device.setReachable(true);
    ASSERT_TRUE(rig.eng->scene()->click("CloudSaveButtonActive"));  // and off again
    // Nine seconds would be enough for three more saves if the switch had not taken effect.
    rig.seconds(9);
    EXPECT_EQ(rig.logCount("Kaydedildi"), 2);
}

// Offline with auto-save on, each pass waits one second and then another before it submits.
TEST(CloudSaveFlow, OfflineTheAutoSavePassTakesTwoSeconds) {
    Rig rig;
    rig.enter(Stage::Farm);
    ASSERT_TRUE(rig.eng->scene()->click("CloudSaveButtonDeactive"));  // turn it on
    rig.device.setReachable(false);
    rig.seconds(3.05);  // the waiting pass ends; the offline passes begin
    int before = rig.cloud->submissions();
    rig.seconds(6);
    // Six seconds hold three passes of two seconds; with the usual three-second pass the
    // difference would be 2. The count starts after the waiting pass, whose length was set while
    // auto-save was off.
    EXPECT_EQ(rig.cloud->submissions() - before, 3);
}

TEST(CloudSaveFlow, AMultiplierOfZeroIsSavedAsOne) {
    Rig rig;
    TestStage& s = rig.enter(Stage::Moon);
    s.rebirthCarpan = 0;
    // Save repairs the live multiplier as well as the cloud's, so the stage does not go on with a
    // 0 that differs from what was saved.
    s.save->Save();
    EXPECT_EQ(s.rebirthCarpan, 1);
    EXPECT_EQ(rig.cloud->getInt("rebirthCarpan"), 1);
}

TEST(CloudSaveFlow, StayTurnsAutoSaveOnWhileTheSwitchStillShowsOff) {
    Rig rig;
    rig.enter(Stage::Farm);
    rig.eng->scene()->invoke("TestStage.CheckCloudSave");
    EXPECT_TRUE(rig.obj("CloudSavePanel").activeSelf);
    // The answers are held for five seconds after the question opens, so a click has to come after
    // that.
    rig.seconds(5.1);
    ASSERT_TRUE(rig.eng->scene()->click("cloudiki"));
    EXPECT_FALSE(rig.obj("CloudSavePanel").activeSelf);
    rig.seconds(12);
    rig.settle();
    // Twelve seconds give room for at least three saves. They run on the stage's own flag: the
    // saver key stays 0 and the switch keeps showing off, so neither of them tells whether saving
    // is active.
    EXPECT_GE(rig.logCount("Kaydedildi"), 3);
    EXPECT_TRUE(rig.obj("CloudSaveButtonDeactive").activeSelf);
    EXPECT_EQ(core::Prefs(rig.store).getInt(k::saver), 0);
}

TEST(CloudSaveFlow, TheAnswersWaitFiveSecondsAndRecoverNeedsACloudSave) {
    // Both runs take the same steps and differ only in whether a save exists, which must decide
    // Recover and leave Stay alone.
    for (bool saved : {false, true}) {
        Rig rig;
        TestStage& s = rig.enter(Stage::Farm);
        EXPECT_FALSE(rig.obj("cloudloadButton").interactable);
        if (saved) s.save->Save();
        // The button is refreshed by the frame and not by Save, so one frame has to pass before it
        // is read.
        rig.frames(1);
        EXPECT_EQ(rig.obj("cloudloadButton").interactable, saved);
        rig.eng->scene()->invoke("TestStage.CheckCloudSave");
        // Asking lowers the auto-save flag; the tests below see it raised again by Stay and by a
        // completed recovery.
        EXPECT_FALSE(s.cloudsave);
        rig.seconds(4.9);
        EXPECT_FALSE(rig.obj("cloudbir").interactable);
        EXPECT_FALSE(rig.obj("cloudiki").interactable);
        rig.seconds(0.2);
        // After the hold Stay is always open, but Recover opens only when there is something in
        // the cloud to recover.
        EXPECT_EQ(rig.obj("cloudbir").interactable, saved);
        EXPECT_TRUE(rig.obj("cloudiki").interactable);
    }
}

// The texts are compared character by character, including the places where a stage's wording has
// no space between sentences. The date reads 0 because nothing has been saved yet. UpdateOurData
// asks a shorter question, without place or rebirth count, and a language value of 2 matches
// neither wording: the panel still opens, but its texts stay empty.
TEST(CloudSaveFlow, TheQuestionNamesTheSaveInThePlayersLanguage) {
    struct Case {
        Stage stage;
        bool check;
        int dil;
        const char *recover, *stay, *text;
    } cases[] = {
        {Stage::Farm, true, 0, "Recover", "Stay",
         "Hi! we found this save sitting on a cloud... Date: 0 Place: World Do you want to recover "
         "the Save? Your current progress will be deleted."},
        {Stage::Farm, true, 1, "Kurtar", "Kurtarma",
         "Selam! Bu kaydi bir bulutun uzerinde otururken bulduk... Tarih: 0 Yer: Dunya Prestij: 0 "
         "Kaydi yuklemek ister misiniz? Su anki ilerlemeniz silinir."},
        {Stage::Moon, true, 0, "Recover", "Stay",
         "Hi! we found this save sitting on a cloud...Date: 0 Place: Moon Rebirth: 0 Do you want "
         "to recover the Save? Your current progress will be deleted."},
        {Stage::Moon, true, 1, "Kurtar", "Kurtarma",
         "Selam! Bu kaydi bir bulutun uzerinde otururken bulduk...Tarih: 0 Yer: Ay Prestij: "
         "0Kaydi yuklemek ister misiniz? Su anki ilerlemeniz silinir."},
        {Stage::Moon, false, 1, "Kurtar", "Kurtarma",
         "Selam! Bu kaydi bir bulutun uzerinde otururken bulduk... Tarih: 0 Kaydi yuklemek ister "
         "misiniz? Su anki ilerlemeniz silinir."},
        {Stage::Farm, true, 2, "", "", ""},
    };
    for (const auto& c : cases) {
        // A new Rig for each case keeps the texts of one case from passing for those of the next,
        // which matters most for the row that expects empty ones.
        Rig rig;
        core::Prefs(rig.store).setInt(k::dil, c.dil);
        core::Prefs(rig.store).setInt(k::moon, c.stage == Stage::Moon);
        rig.enter(c.stage);
        rig.eng->scene()->invoke(c.check ? "TestStage.CheckCloudSave" : "TestStage.UpdateOurData");
        EXPECT_TRUE(rig.obj("CloudSavePanel").activeSelf);
        EXPECT_EQ(rig.obj("cloudRecoverButtonText").text, c.recover);
        EXPECT_EQ(rig.obj("cloudStayButtonText").text, c.stay);
        EXPECT_EQ(rig.obj("CloudSaveText").text, c.text);
    }
}

TEST(CloudSaveFlow, WithoutNetworkTheQuestionOpensOnlyForCheckAndRecoverKeepsItOpen) {
    Rig rig;
    TestStage& s = rig.enter(Stage::Farm);
    // Without a save in the cloud Recover would stay disabled, and the offline refusal could not
    // be reached.
    s.save->Save();
    rig.device.setReachable(false);
    rig.eng->scene()->invoke("TestStage.UpdateOurData");
    EXPECT_FALSE(rig.obj("CloudSavePanel").activeSelf);
    EXPECT_TRUE(rig.logged("Error. Check internet connection!"));

    rig.eng->scene()->invoke("TestStage.CheckCloudSave");
    rig.seconds(5.1);
    // The number of keys is taken just before the click to show that a refused recovery adds
    // nothing to the store. The flag also stays down and no restart is asked for, so the player
    // can still answer.
    size_t keys = rig.store.size();
    ASSERT_TRUE(rig.eng->scene()->click("cloudbir"));
    EXPECT_TRUE(rig.obj("ErrorInternet").activeSelf);
    EXPECT_TRUE(rig.obj("CloudSavePanel").activeSelf);
    EXPECT_FALSE(s.cloudsave);
    EXPECT_EQ(rig.store.size(), keys);
    EXPECT_EQ(s.restarts, 0);
    // The notice is gone three seconds later, so its next appearance belongs to the Stay click.
    rig.seconds(3);
    EXPECT_FALSE(rig.obj("ErrorInternet").activeSelf);

    ASSERT_TRUE(rig.eng->scene()->click("cloudiki"));  // Stay offline: the notice, then closed
    EXPECT_TRUE(rig.obj("ErrorInternet").activeSelf);
    EXPECT_FALSE(rig.obj("CloudSavePanel").activeSelf);
    EXPECT_TRUE(s.cloudsave);
}

// The cases cross the running scene with the stage named in the save. Only a farm save recovered
// on the farm leaves the moon's keys unwritten, and only a moon save recovered on the farm sets
// MoonCloud, which marks a save that the moon still has to apply.
TEST(CloudSaveFlow, RecoverCopiesTheSavedStageIntoTheStoreAndRestarts) {
    struct Case {
        const char* what;
        Stage scene;
        int savedStage;
        bool moonKeys;  // every recovery writes the farm's keys; the moon's only these
        int moonCloud;
    } cases[] = {
        {"farm save on the farm", Stage::Farm, 0, false, 0},
        {"moon save on the farm", Stage::Farm, 1, true, 1},
        {"moon save on the moon", Stage::Moon, 1, true, 0},
        {"farm save on the moon", Stage::Moon, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        TestStage& s = rig.enter(c.scene);
        s.save->CloudSave();
        rig.settle();
        // The four bases keep the lists apart, so a farm value copied to a moon key, or a text to
        // a wrong key, cannot match by chance.
        fillCloud(*rig.cloud, CloudVariables::state(core::Stage::Farm), 0);
        fillCloud(*rig.cloud, CloudVariables::texts(core::Stage::Farm), 100);
        fillCloud(*rig.cloud, CloudVariables::state(core::Stage::Moon), 200);
        fillCloud(*rig.cloud, CloudVariables::texts(core::Stage::Moon), 300);
        // These are set after the fills, so a fill that touches the same variable cannot replace
        // them.
        rig.cloud->setInt("moon", c.savedStage);
        rig.cloud->setInt("dil", 1);
        rig.cloud->setInt("rebirthCarpan", 4);
        rig.cloud->setString("timeWorld", "2026-12-01 09:00:00");
        rig.eng->scene()->invoke("TestStage.CheckCloudSave");
        rig.seconds(5.1);
        ASSERT_TRUE(rig.eng->scene()->click("cloudbir"));

        bool farmScene = c.scene == Stage::Farm;
        // The running scene, not the saved stage, decides which variables feed the live state: a
        // farm save recovered on the moon still loads eggm and otoeggbekle, while the store's moon
        // key takes the saved stage.
        EXPECT_EQ(s.egg, rig.cloud->getFloat(farmScene ? "egg" : "eggm"));
        EXPECT_EQ(s.cycle, rig.cloud->getInt(farmScene ? "beklemesuresi" : "otoeggbekle"));
        EXPECT_EQ(s.ints["tutstarter"],
                  rig.cloud->getInt(farmScene ? "tutstarter" : "tutstarterM"));
        EXPECT_EQ(s.dil, 1);
        EXPECT_EQ(s.rebirthCarpan, 4);
        core::Prefs p(rig.store);
        EXPECT_EQ(p.getInt(k::moon), c.savedStage);
        EXPECT_EQ(p.getInt(k::dil), 1);
        EXPECT_EQ(p.getInt(k::reb), 4);
        EXPECT_EQ(p.getInt(k::MoonCloud), c.moonCloud);
        EXPECT_FALSE(rig.store.contains("pricefor"));
        expectStoreMirrors(rig, CloudVariables::state(core::Stage::Farm));
        expectStoreMirrors(rig, CloudVariables::texts(core::Stage::Farm));
        if (c.moonKeys) {
            expectStoreMirrors(rig, CloudVariables::state(core::Stage::Moon));
            expectStoreMirrors(rig, CloudVariables::texts(core::Stage::Moon));
        } else {
            EXPECT_FALSE(storeHasAny(rig, CloudVariables::state(core::Stage::Moon)));
        }
        // The recovered state goes straight back to the cloud, and the game restarts.
        EXPECT_TRUE(s.cloudsave);
        EXPECT_FALSE(rig.obj("CloudSavePanel").activeSelf);
        rig.settle();
        EXPECT_EQ(rig.logCount("Kaydedildi"), 1);
        EXPECT_NE(rig.cloud->getString("timeWorld"), "2026-12-01 09:00:00");
        EXPECT_EQ(s.restarts, 1);
        // The restart is counted on the stage first; the scene index is read only after a further
        // frame has run.
        rig.frames(1);
        EXPECT_EQ(rig.eng->sceneIndex(), 0);
    }
}

TEST(CloudSaveFlow, ASaveFromOneDeviceIsRecoveredOnAnother) {
    testing_support::TempDir shared;
    // The two rigs share the cloud's directory but have separate stores, so whatever B learns
    // about A must pass through the cloud document.
    Rig a(shared.path()), b(shared.path());
    // With the key stored before entering, the first pass already saves and no idle pass has to be
    // waited out, so 2.1 seconds are enough below.
    core::Prefs(a.store).setInt(k::saver, 1);
    TestStage& first = a.enter(Stage::Farm);
    // The sign-in runs on the cloud's worker thread while the frames run on virtual time: wait
    // for it, or the auto-save two seconds on may come before it and stay on the device.
    a.settle();
    ASSERT_TRUE(a.cloud->isInitialized());
    first.egg = 1234;
    first.ints["tavuklvl"] = 7;
    // The eggs and the level are set on the live stage but this text in the store, so the save has
    // to gather from both places.
    core::Prefs(a.store).setString(k::chickmiktar, "45");
    a.seconds(2.1);
    a.settle();
    EXPECT_EQ(a.logCount("Kaydedildi"), 1);
    EXPECT_TRUE(
        std::filesystem::exists(shared.path() + "/" + platform::CloudService::kDocumentName));

    // The device clock takes seconds while kStart is in milliseconds; B runs one minute later than
    // A's starting time.
    b.device.setFixedUtc(kStart.ms / 1000.0 + 60);
    core::Prefs(b.store).setFloat(k::egg, 3);
    TestStage& second = b.enter(Stage::Farm);  // connects; the initialisation loads A's save
    b.settle();
    b.frames(1);
    EXPECT_TRUE(b.obj("cloudloadButton").interactable);
    EXPECT_EQ(second.egg, 3);  // the live state wins until the player recovers
    b.eng->scene()->invoke("TestStage.CheckCloudSave");
    b.seconds(5.1);
    ASSERT_TRUE(b.eng->scene()->click("cloudbir"));
    core::Prefs p(b.store);
    EXPECT_EQ(p.getFloat(k::egg), 1234);
    // The level set as tavuklvl on A's stage arrives under the key lvl in B's store.
    EXPECT_EQ(p.getInt(k::lvl), 7);
    EXPECT_EQ(p.getString(k::chickmiktar), "45");
}

TEST(CloudSaveFlow, EggAchievementsUnlockAtTheirThresholdsOnTheirOwnStage) {
    struct Case {
        Stage stage;
        float eggs;
        std::vector<std::string> unlocked;
    } cases[] = {
        {Stage::Farm, 99, {}},
        {Stage::Farm, 100, {"yuzYumurta"}},
        {Stage::Farm, 9'999, {"yuzYumurta"}},
        {Stage::Farm, 1e6f, {"yuzYumurta", "onBinYumurta", "mYumurta"}},
        {Stage::Farm, 1e9f, {"yuzYumurta", "onBinYumurta", "mYumurta", "bYumurta"}},
        {Stage::Moon, 10'000, {"morYuzYumurta", "morOnBinYumurta"}},
    };
    // A value of 9,999 sits just under the second threshold, and 1e6 unlocks the lower ones along
    // with its own in one go. The moon's 10,000 must open the moon's names and none of the farm's.
    for (const auto& c : cases) {
        Rig rig;
        TestStage& s = rig.enter(c.stage);
        s.egg = c.eggs;
        rig.frames(2);
        std::vector<std::string> got;
        for (const auto& a : persistence::Achievements::all())
            if (rig.cloud->isUnlocked(rig.settings.achievementIds.at(std::string(a.name))))
                got.emplace_back(a.name);
        // The comparison depends on order: got follows Achievements::all(), so the expected names
        // in a case must be listed in that order too.
        EXPECT_EQ(got, c.unlocked) << c.eggs;
    }
}

TEST(CloudSaveFlow, TheMenuClosesItsNeighboursAndThePanelListsTheGameServices) {
    Rig rig;
    core::Prefs(rig.store).setInt(k::dil, 0);
    TestStage& s = rig.enter(Stage::Farm);
    // The neighbours are opened by hand, since a panel that was never open would pass the closing
    // check without proving anything.
    for (const char* o : {"creditsPanel", "dilpanel", "usure"}) rig.obj(o).setActive(true);
    rig.eng->scene()->invoke("TestStage.CloudMenuAc");
    EXPECT_TRUE(rig.obj("CloudMenu").activeSelf);
    for (const char* o : {"creditsPanel", "dilpanel", "usure"}) EXPECT_FALSE(rig.obj(o).activeSelf);

    // 150 lies between the first two thresholds, so the panel must list one achievement as
    // unlocked and the next as locked.
    s.egg = 150;
    rig.frames(2);
    // The multiplier goes straight into the store, and the panel shows it as the best score only
    // after a pass has submitted it; hence the three-second wait before the panel is opened.
    core::Prefs(rig.store).setInt(k::reb, 3);
    rig.seconds(3);  // the auto-save pass submits the multiplier
    rig.eng->scene()->invoke("TestStage.GameServicesAc");
    EXPECT_TRUE(rig.obj("GameServicesPanel").activeSelf);
    const std::string& text = rig.obj("GameServicesText").text;
    EXPECT_NE(text.find("Your best: 3"), std::string::npos) << text;
    EXPECT_NE(text.find("100 eggs: unlocked"), std::string::npos) << text;
    EXPECT_NE(text.find("10,000 eggs: locked"), std::string::npos) << text;
    rig.eng->scene()->invoke("TestStage.GameServicesKapat");
    EXPECT_FALSE(rig.obj("GameServicesPanel").activeSelf);
    rig.eng->scene()->invoke("TestStage.CloudMenuKapat");
    EXPECT_FALSE(rig.obj("CloudMenu").activeSelf);
}

}  // namespace
