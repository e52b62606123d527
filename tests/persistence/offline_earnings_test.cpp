/*
 * Checks what a player is paid for time away, from the quit time stored under dateQuit to the
 * balance, the labels and the welcome panel. Payment happens when a stage is entered or the app
 * returns from a pause, and settling a quit time empties it. Without a network the stored time is
 * neither paid nor replaced, so it waits for a later return. Each test writes its preferences
 * before entering the stage, since entering already pays.
 */
#include <gtest/gtest.h>

#include "stage_fixture.h"

namespace {

using namespace stagetest;
using persistence::quitTimeText;
using persistence::UtcTime;

// The quit time of a player who left `away` seconds before the rig's first frame.
std::string leftBefore(double away) {
    // UtcTime counts milliseconds, so 100 seconds away is 100000 less than kStart. A negative
    // value gives a quit time in the future.
    return quitTimeText(UtcTime{kStart.ms - static_cast<int64_t>(away * 1000)});
}

TEST(OfflineEarnings, TheTimeAwayPaysWholeCyclesOfUpToHalfAnHour) {
    // Pay is whole cycles times the amount per cycle times reb, with the time capped at 1800
    // seconds. For "capped", 3600 becomes 1800, 1800 / 7 gives 257 whole cycles, and 257 * 15 * 2
    // = 7710. A cycle as long as the time away pays nothing, and a currency whose cycle is 0 is
    // not paid.
    struct Case {
        const char* what;
        Stage stage;
        int dil;
        double away;
        int cycle, goldCycle;
        float perCycle, goldPerCycle;
        int reb;
        float eggs, gold;                // paid
        const char *eggText, *goldText;  // the amount labels ("" untouched)
        const char* caption;
        int captionSize;
    } cases[] = {
        {"a cycle as long as the time away", Stage::Farm, 0, 10, 10, 0, 5, 0, 1, 0, 0, "", "", "",
         0},
        {"capped", Stage::Farm, 0, 3600, 7, 0, 15, 0, 2, 7710, 0, "7.71K", "",
         "You Earned, max 30mins counts", 12},
        {"exactly half an hour", Stage::Farm, 0, 1800, 7, 0, 15, 0, 1, 3855, 0, "3.86K", "",
         "You Earned", 15},
        {"both currencies, Turkish", Stage::Farm, 1, 100, 10, 30, 5, 1, 3, 150, 9, "150", "9",
         "Sunlari kazandin", 15},
        {"moon: the pure-egg caption is written last", Stage::Moon, 0, 7200, 10, 60, 1, 2, 1, 180,
         60, "180", "60", "Max 30mins counts, You Earned:", 12},
    };
    for (const auto& c : cases) {
        Rig rig;
        bool farm = c.stage == Stage::Farm;
        core::Prefs p(rig.store);
        p.setInt(k::dil, c.dil);
        p.setInt(k::reb, c.reb);
        // Starting from 1 shows that the payment is added to the balance and does not replace it.
        p.setFloat(farm ? k::egg : k::pegg, 1);
        p.setInt(farm ? k::bekleme : k::otopeggbekle, c.cycle);
        p.setFloat(farm ? k::miktar : k::peggmiktar, c.perCycle);
        p.setInt(farm ? k::goldbekleme : k::pureeggbekle, c.goldCycle);
        p.setFloat(farm ? k::goldmiktar : k::pureeggmiktar, c.goldPerCycle);
        p.setString(k::dateQuit, leftBefore(c.away));
        TestStage& s = rig.enter(c.stage);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(s.egg, 1 + c.eggs);
        EXPECT_EQ(p.getFloat(farm ? k::egg : k::pegg), 1 + c.eggs);
        EXPECT_EQ(s.second, c.gold);
        // The key of the second currency must not even be created when none of it was earned.
        EXPECT_EQ(rig.store.contains(farm ? "goldegg" : "pureegg"), c.gold > 0);
        // Emptied even when nothing was owed, so the same absence cannot be paid twice.
        EXPECT_EQ(p.getString(k::dateQuit), "");
        EXPECT_EQ(rig.obj("EarnEggText").text, c.eggText);
        EXPECT_EQ(rig.obj("EarnGoldText").text, c.goldText);
        EXPECT_EQ(rig.obj("YouEarnedText").text, c.caption);
        EXPECT_EQ(rig.obj("YouEarnedText").fontSize, c.captionSize);
        bool paid = c.eggs > 0 || c.gold > 0;
        EXPECT_EQ(rig.obj("WelcomeBackText").text, !paid        ? ""
                                                   : c.dil == 1 ? "Tekrar Hosgeldin!"
                                                                : "Welcome Back!");
        EXPECT_EQ(rig.obj("welcomePanel").activeSelf, paid);
        // The log gives the full time away, before the half-hour cap: 3600 for the capped case.
        EXPECT_TRUE(
            rig.logged("quit for: " + std::to_string(static_cast<int>(c.away)) + "  seconds"));
        rig.seconds(3);
        EXPECT_FALSE(rig.obj("welcomePanel").activeSelf);
    }
}

TEST(OfflineEarnings, NothingIsOwedForAClockThatWentBackOrATextThatDoesNotParse) {
    struct Case {
        std::string dateQuit;
        bool logsUnreadable;
    } cases[] = {{leftBefore(-60), false}, {"3/1/2026 10:00:00 AM", true}};
    for (const auto& c : cases) {
        Rig rig;
        core::Prefs p(rig.store);
        // With a one-second cycle worth 5, even a single second wrongly counted would show in the
        // balance.
        p.setInt(k::bekleme, 1);
        p.setFloat(k::miktar, 5);
        p.setString(k::dateQuit, c.dateQuit);
        TestStage& s = rig.enter(Stage::Farm);
        EXPECT_EQ(s.egg, 0) << c.dateQuit;
        EXPECT_EQ(p.getString(k::dateQuit), "") << c.dateQuit;
        EXPECT_EQ(rig.logged("is not a time this game wrote"), c.logsUnreadable) << c.dateQuit;
    }
}

TEST(OfflineEarnings, OfflineNothingIsStoredOrPaidAndTheGameRunsOn) {
    Rig rig;
    core::Prefs p(rig.store);
    p.setInt(k::bekleme, 1);
    p.setFloat(k::miktar, 5);
    const std::string earlier = leftBefore(100);
    p.setString(k::dateQuit, earlier);
    rig.device.setReachable(false);
    TestStage& s = rig.enter(Stage::Farm);
    EXPECT_EQ(s.egg, 0);
    EXPECT_EQ(p.getString(k::dateQuit), earlier);  // paid later, from the older time

    rig.eng->notifyPause(true);  // offline: no new time, and the game keeps its time scale
    EXPECT_EQ(p.getString(k::dateQuit), earlier);
    EXPECT_EQ(rig.eng->timeScale(), 1.0f);
    rig.eng->notifyQuit();
    EXPECT_EQ(p.getString(k::dateQuit), earlier);

    // The network must be back before the return from the pause, because that return is what
    // triggers the payment.
    rig.device.setReachable(true);
    rig.eng->notifyPause(false);
    EXPECT_EQ(s.egg, 5.0f * 100 / 1);  // the pause did not move the quit time
    EXPECT_EQ(p.getString(k::dateQuit), "");
}

TEST(OfflineEarnings, APauseStopsGameTimeAndTheReturnPaysForTheTimeInTheBackground) {
    Rig rig;
    core::Prefs p(rig.store);
    p.setInt(k::bekleme, 10);
    p.setFloat(k::miktar, 2);
    TestStage& s = rig.enter(Stage::Farm);
    // Lets the clock move past the first frame, so the stored time is seen to be that of the pause
    // and not of the start.
    rig.seconds(1);
    rig.eng->notifyPause(true);
    std::string stored = p.getString(k::dateQuit);
    EXPECT_EQ(persistence::parseQuitTime(stored), rig.clock->UtcNow());
    EXPECT_TRUE(rig.logged("App Quit:" + stored));
    EXPECT_EQ(rig.eng->timeScale(), 0.0f);

    // Moves the device clock directly, without running frames, as time in the background would.
    rig.device.clock += 600;  // in the background the real-time counter runs on
    rig.device.setReachable(false);
    rig.eng->notifyPause(false);  // back, but offline: nothing paid, the quit time kept
    EXPECT_EQ(rig.eng->timeScale(), 1.0f);
    EXPECT_EQ(s.egg, 0);
    EXPECT_EQ(p.getString(k::dateQuit), stored);

    rig.device.setReachable(true);
    rig.eng->notifyPause(true);  // a second pause overwrites the time with the later one
    rig.device.clock += 100;
    rig.eng->notifyPause(false);
    // Only the 100 seconds since the second pause count: 100 / 10 = 10 cycles of 2, so 20.
    // Counting from the first pause would give 700 seconds and 140.
    EXPECT_EQ(s.egg, 2.0f * 10);
    EXPECT_EQ(p.getString(k::dateQuit), "");
}

}  // namespace
