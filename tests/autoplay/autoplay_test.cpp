/*
 * Plays the game headlessly through play() and checks the Run it returns against the app's store,
 * against itself and against the report files written from it. Two tests play real games on
 * balances made cheap in a temp folder. Others hand made-up Runs to the report tables, mark
 * positions to the plot, and store states to survey() and choose(). The last one starts the built
 * binary with bad arguments. In the played tests the temp folders are declared before the app, so
 * they outlive it.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "../frontend/run_binary.h"
#include "autoplay/player.h"
#include "autoplay/plot.h"
#include "autoplay/report.h"
#include "core/keys.h"
#include "game/balances.h"
#include "platform/pref_store.h"

namespace {

using namespace autoplay;
using testing_support::TempDir;

// The shipped balances with every cost divided by 1000, so that a ladder tops within a minute of
// game time and a whole game takes minutes.
std::string cheapBalance(const std::string& dir) {
    // All costs shrink by the same factor, so their ratios, and with them the order in which
    // things become affordable, stay as shipped. A stage whose file cannot be opened is skipped
    // and gets no file in dir.
    for (const char* stage : {"farm", "moon"}) {
        std::ifstream in(std::string(EGGFARM_SOURCE_ASSETS) + "/balance/" + stage + ".json");
        if (!in) continue;
        auto b = nlohmann::json::parse(in);
        for (const char* table : {"ladders", "shop"})
            for (auto& item : b[table])
                for (auto& row : item["rows"]) {
                    // A cost is one number or an array of numbers. Both are divided as doubles, so
                    // 1500 becomes 1.5 and is not cut to 1.
                    auto& cost = row["cost"];
                    if (cost.is_array())
                        for (auto& c : cost) c = c.get<double>() / 1000;
                    else
                        cost = cost.get<double>() / 1000;
                }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // an app reads it.
        std::ofstream(dir + "/" + stage + ".json") << b.dump();
    }
    // The folder is returned so that the call can stand directly as the balance argument of
    // headlessOptions.
    return dir;
}

// Seed and clock value are fixed, so that each played test starts from the same inputs; the time
// server is on the local host, so no result hangs on an outside one.
app::Options headlessOptions(const std::string& data, std::optional<std::string> balance) {
    app::Options o;
    o.headless = true;
    o.dataDir = data;
    o.balanceDir = std::move(balance);
    o.seed = 7;
    o.timeServer = "127.0.0.1:1";
    o.utc = 1798761600;
    o.assetsDir = EGGFARM_SOURCE_ASSETS;
    return o;
}

// Serves both as the stop condition of a run and as the check afterwards that it was met. A
// negative time marks a milestone that was not reached, so its name alone does not count.
bool anyLadderTop(const Run& r) {
    for (const Milestone& m : r.milestones)
        if (m.time >= 0 && m.name.find("ladder top") != std::string::npos) return true;
    return false;
}

TEST(Autoplay, PlaysTheFarmToALadderTopAndItsTimelineAgreesWithTheStore) {
    TempDir data, balance, report;
    app::App app(headlessOptions(data.path(), cheapBalance(balance.path())));
    ASSERT_TRUE(app.boot()) << app.error();
    Config config;
    config.sampleSeconds = 5;
    config.stopWhen = anyLadderTop;
    autoplay::Run run = play(app, config);
    // A run can also end for other reasons, so the condition is asked again here and the ending is
    // printed if it fails.
    ASSERT_TRUE(anyLadderTop(run)) << run.ending;
    EXPECT_EQ(run.ending, "stopped early");
    EXPECT_EQ(run.finalStage, "farm");
    EXPECT_EQ(run.finalMultiplier, 1);

    platform::PrefStore& store = app.store();
    EXPECT_EQ(store.getInt(core::keys::tutstart.str()), 1) << "the tutorial was not closed";
    // Every purchase of an item raised its level by one, and the levels reached are the store's.
    std::map<std::string, int32_t> levels;
    double lastTime = 0;
    for (const Row& r : run.rows) {
        EXPECT_GE(r.time, lastTime);
        lastTime = r.time;
        // A row without a handler or with level 0 records no step up a ladder, so it takes part in
        // the time check alone.
        if (r.handler.empty() || r.level == 0) continue;
        // A handler not seen before starts at 0 in the map, so its first purchase must show level
        // 1. Levels 1, 2, 3 pass; 1 followed by 3 fails.
        EXPECT_EQ(r.level, levels[r.handler] + 1) << r.handler;
        // Taking the row's own level, even after a mismatch, makes one skipped level fail once and
        // not again on the rows after it.
        levels[r.handler] = r.level;
    }
    const stage::Balance& farm = app.balances().farm;
    int bought = 0;
    for (const stage::Item* item : farm.items()) {
        // An item that was not bought reads as 0 from the map, so the store must hold level 0 for
        // it too.
        EXPECT_EQ(storeLevel(store, core::Stage::Farm, item->level), levels[item->handler])
            << item->handler;
        bought += levels[item->handler];
    }
    // Without this a run that bought nothing would pass the loops above, as they would have
    // nothing to compare.
    EXPECT_GT(bought, 10);
    // The last row is the store at the end, and a milestone's time is that of its purchase.
    EXPECT_EQ(run.rows.back().coins[0], store.getFloat(core::keys::egg.str()));
    // The comparison is exact, with no tolerance: the row has to carry the store's own value.
    EXPECT_EQ(run.rows.back().coins[1], store.getFloat(core::keys::goldegg.str()));
    // Stays at -1 if the timeline has no such purchase, which the assertion below turns into a
    // failure.
    double firstChicken = -1;
    for (const Row& r : run.rows)
        if (r.handler == "tavukupgrade" && r.level == 1) firstChicken = r.time;
    ASSERT_GE(firstChicken, 0);
    EXPECT_DOUBLE_EQ(run.milestones.front().time, firstChicken);
    EXPECT_EQ(run.milestones.front().name, "first chicken");

    std::string error;
    ASSERT_TRUE(writeReport(report.path(), run, {"cheap farm", "", &config}, error)) << error;
    std::ifstream summary(report.path() + "/summary.md");
    // The whole file is read into one string, so that table cells can be searched for with their
    // separators.
    std::string md((std::istreambuf_iterator<char>(summary)), {});
    for (const Milestone& m : run.milestones)
        EXPECT_NE(md.find("| " + m.name + " |"), std::string::npos);
    // Purchases by the names the player sees, the handler beside them for scripts.
    EXPECT_NE(md.find("| Better than tap (ladder top) | tavukupgrade |"), std::string::npos) << md;
    // The quoted store key must not leak into a text meant for reading.
    EXPECT_EQ(md.find("\"reb\""), std::string::npos);
    std::ifstream csv(report.path() + "/timeline.csv");
    size_t lines = 0;
    bool named = false;
    for (std::string l; std::getline(csv, l);) {
        ++lines;
        // The commas on both sides pin whole fields: level 1 matches, level 10 does not. The name
        // comes before its handler.
        named = named || l.find(",Better than tap,tavukupgrade,1,") != std::string::npos;
    }
    // One header line, then one line for each row of the run.
    EXPECT_EQ(lines, run.rows.size() + 1);
    EXPECT_TRUE(named);
    // Loading the picture back proves that it decodes. The surface belongs to the caller and is
    // freed below.
    SDL_Surface* png = IMG_Load((report.path() + "/progress.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_GT(png->w, 1000);
    SDL_FreeSurface(png);
}

TEST(Autoplay, ACheapWholeGameLaunchesBuysTheShipAndRebirthsOntoTheFarm) {
    TempDir data, balance;
    app::App app(headlessOptions(data.path(), cheapBalance(balance.path())));
    ASSERT_TRUE(app.boot()) << app.error();
    Config config;
    config.rebirths = 1;
    autoplay::Run run = play(app, config);
    ASSERT_TRUE(run.complete) << run.ending;
    EXPECT_EQ(app.engine().sceneIndex(), core::scenes::kFarm);
    // The value after one rebirth is 2, one more than the number of rebirths.
    EXPECT_EQ(app.store().getInt(core::keys::reb.str()), 2);
    EXPECT_EQ(app.store().getInt(core::keys::moon.str()), 0);
    // Reached milestones come in time order; the exits and the rebirth are among them (an item
    // still unbought when its stage could be left is not: the run leaves as soon as it can).
    double last = 0;
    std::vector<std::string> reached;
    for (const Milestone& m : run.milestones) {
        // Unreached milestones carry a negative time, which would break the order check, so they
        // are left out of it and of the list of reached names.
        if (m.time < 0) continue;
        EXPECT_GE(m.time, last) << m.name;
        last = m.time;
        reached.push_back(m.name);
    }
    for (const char* must :
         {"first chicken", "launch to the moon", "first moon chicken", "space ship", "rebirth 1"})
        EXPECT_NE(std::find(reached.begin(), reached.end(), must), reached.end()) << must;
    // Both stages' currencies are in the timeline: the moon's before the rebirth wiped them.
    double moonEggs = 0;
    for (const Row& r : run.rows) moonEggs = std::max(moonEggs, r.earned[2]);
    EXPECT_GT(moonEggs, 1e8);
    // The time on each stage: the farm up to the launch, the moon up to the rebirth, in round 1.
    ASSERT_GE(run.periods.size(), 2u);
    EXPECT_EQ(run.periods[0].stage, "farm");
    EXPECT_EQ(run.periods[1].stage, "moon");
    // Both stages come before the rebirth, so they share round 1.
    for (int i : {0, 1}) EXPECT_EQ(run.periods[i].round, 1);
    double launch = -1, rebirth = -1;
    for (const Milestone& m : run.milestones) {
        if (m.name == "launch to the moon") launch = m.time;
        if (m.name == "rebirth 1") rebirth = m.time;
    }
    // The end of a period may differ from its milestone by up to five seconds, but the two periods
    // must meet without a gap or an overlap, hence the far smaller tolerance below.
    EXPECT_NEAR(run.periods[0].to, launch, 5);
    EXPECT_NEAR(run.periods[1].to, rebirth, 5);
    EXPECT_NEAR(run.periods[1].from, run.periods[0].to, 1e-9);
}

// Two rounds of made-up milestones: the second round's are set against the first's, each from
// the start of its round, and every stage and round has its time.
TEST(Autoplay, TheReportTimesEachStageAndRoundAndSetsRoundTwoAgainstRoundOne) {
    autoplay::Run r;
    // A period is round, stage, start and end in seconds. The last one has no length: the run
    // ended as round 3 began.
    r.periods = {{1, "farm", 0, 1000},
                 {1, "moon", 1000, 1500},
                 {2, "farm", 1500, 2000},
                 {2, "moon", 2000, 2250},
                 {3, "farm", 2250, 2250}};
    r.milestones = {{"launch to the moon", 1000, "reachthemoon"},
                    {"rebirth 1", 1500, ""},
                    {"round 2: launch to the moon", 2000, "reachthemoon"}};
    std::string periods = periodTable(r), rounds = roundTable(r);
    // 1000 s is 0:16:40 and 1500 s is 0:25:00, which leaves 500 s, or 0:08:20, on the moon.
    EXPECT_NE(periods.find("| 1 | moon | 0:16:40 | 0:25:00 | 0:08:20 |"), std::string::npos)
        << periods;
    // Round 2 runs from the farm's start at 1500 to the moon's end at 2250, so 750 s, or 0:12:30.
    EXPECT_NE(periods.find("| 2 | **whole round** | 0:25:00 | 0:37:30 | **0:12:30** |"),
              std::string::npos)
        << periods;
    EXPECT_EQ(periods.find("| 3 |"), std::string::npos) << "the farm the run ends on";
    // The second launch is at 2000 but its round began at 1500, so it counts as 500 s against the
    // first round's 1000 s, a ratio of 0.50.
    EXPECT_NE(rounds.find("| launch to the moon | 0:16:40 | 0:08:20 | 0.50 |"), std::string::npos)
        << rounds;
    // Only round 1's periods remain. The milestone of round 2 is still in the list, and the table
    // must be empty all the same.
    r.periods.resize(2);
    EXPECT_EQ(roundTable(r), "") << "one round has nothing to set against";
}

// The milestones' numbers over the plot: as near their lines as they can be, never on top of
// each other, inside the strip, in more rows only when one is too short.
TEST(Autoplay, MilestoneNumbersNeverOverlap) {
    // Marks are 18 wide in a strip from 80 to 1000. Its 920 units hold 51 of them side by side, so
    // 60 need a second row while eight crowded ones still fit in one. The marks at 10 lie left of
    // the strip and have to be pushed in.
    struct Case {
        std::vector<int> xs;
        int rows;
    } cases[] = {{{100, 300, 500}, 1},
                 {{500, 501, 502, 503, 504, 505, 506, 507}, 1},
                 {std::vector<int>(60, 990), 2},
                 {{10, 10, 10}, 1}};
    for (const Case& c : cases) {
        std::vector<int> widths(c.xs.size(), 18);
        auto placed = plot::placeMarks(c.xs, widths, 80, 1000);
        int rows = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            // Rows count from 0, so the number of rows used is the highest index plus one.
            rows = std::max(rows, placed[i].row + 1);
            EXPECT_GE(placed[i].left, 80);
            EXPECT_LE(placed[i].left + widths[i], 1000);
            for (size_t j = 0; j < i; ++j) {
                if (placed[j].row != placed[i].row) continue;
                // Marks may touch: one at 80 ends at 98, and the next may start there.
                EXPECT_TRUE(placed[j].left + widths[j] <= placed[i].left ||
                            placed[i].left + widths[i] <= placed[j].left)
                    << i << " and " << j;
            }
        }
        EXPECT_EQ(rows, c.rows);
    }
    // Alone, a number stands right over its line.
    EXPECT_EQ(plot::placeMarks({300}, {18}, 80, 1000)[0].left, 291);
}

// The strategies on the shipped balance, from store states a player meets.
TEST(Autoplay, StrategiesChooseAsAPlayerWould) {
    auto loaded =
        game::loadBalances(std::string(EGGFARM_SOURCE_ASSETS) + "/balance", EGGFARM_SOURCE_ASSETS);
    ASSERT_TRUE(loaded.balances);
    const stage::Balance& farm = loaded.balances->farm;
    const StageRules& rules = *stageOfScene(core::scenes::kFarm);
    // Each case is a store state and the handler expected from it. The last two differ only in
    // golden eggs, 100600 against 100050, so the answer turns on whether an exchange leaves enough
    // for the launch.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> floats;
        std::vector<std::pair<const char*, int>> ints;
        Strategy strategy;
        const char* expected;  // "" to wait
    } cases[] = {
        {"the cheapest of many", {{"egg", 1000}}, {}, Strategy::Cheapest, "tavukupgrade"},
        {"taps pay back before the first chicken",
         {{"egg", 900}, {"taptoplam", 1}},
         {},
         Strategy::Payback,
         "tap"},
        {"nothing affordable", {{"egg", 10}}, {}, Strategy::Cheapest, ""},
        {"the launch first",
         {{"egg", 1e11f}, {"goldegg", 1e5f}},
         {},
         Strategy::Payback,
         "reachthemoon"},
        {"spare golden eggs buy eggs for a purchase",
         {{"goldegg", 100600}},
         {{"treelvl", 4}, {"fertilizerlvl", 4}, {"lanternlvl", 1}},
         Strategy::Cheapest,
         "buyEggOne"},
        {"golden eggs the launch needs are not exchanged",
         {{"goldegg", 100050}},
         {{"treelvl", 4}, {"fertilizerlvl", 4}, {"lanternlvl", 1}},
         Strategy::Cheapest,
         ""},
    };
    for (const Case& c : cases) {
        // A new store for each case, so that no currency or level carries over from the one
        // before.
        platform::MemoryPrefStore store;
        store.setInt("reb", 1);
        for (const auto& [k, v] : c.floats) store.setFloat(k, v);
        for (const auto& [k, v] : c.ints) store.setInt(k, v);
        Market m = survey(rules, farm, store, 5);
        const Offer* pick = choose(m, c.strategy, farm, rules, store);
        // No pick means waiting and is compared as the empty name.
        EXPECT_EQ(pick ? pick->handler : "", c.expected) << c.what;
    }
}

TEST(Autoplay, TheComparisonSetsMilestonesSideBySide) {
    // Builds a run whose eggs grow by 10 a second over three rows, so that there is a curve to
    // draw. The two arguments are the milestone times, with -1 for one not reached.
    auto run = [](double chicken, double launch) {
        autoplay::Run r;
        r.ending = "done";
        r.gameSeconds = 200;
        r.wallSeconds = 1;
        for (double t : {0.0, 100.0, 200.0}) {
            Row row;
            row.time = t;
            row.stage = "farm";
            row.coins[0] = row.earned[0] = t * 10;
            r.rows.push_back(row);
        }
        r.milestones = {{"first chicken", chicken, "tavukupgrade"},
                        {"launch to the moon", launch, "reachthemoon"}};
        return r;
    };
    TempDir report;
    std::string error;
    Config config;
    ASSERT_TRUE(writeComparison(report.path(), run(11, 7200), {"A", "", &config}, run(21, -1),
                                {"B", "", &config}, error))
        << error;
    std::ifstream in(report.path() + "/compare.md");
    std::string md((std::istreambuf_iterator<char>(in)), {});
    // The difference is the second run minus the first: 21 - 11 gives +0:00:10. Where one side was
    // not reached, its cell stays blank, as the next check shows.
    EXPECT_NE(md.find("| first chicken | 0:00:11 | 0:00:21 | +0:00:10 |"), std::string::npos) << md;
    EXPECT_NE(md.find("| launch to the moon | 2:00:00 | not reached |  |"), std::string::npos)
        << md;
    for (const char* f : {"/compare.png", "/timeline_a.csv", "/timeline_b.csv"})
        EXPECT_TRUE(std::filesystem::exists(report.path() + f)) << f;
}

TEST(Autoplay, BadArgumentsStopBeforeAnyPlay) {
    TempDir report;
    // An unknown strategy, a negative rate and a comparison given a single name.
    for (const char* args : {"--strategy fastest", "--taps-per-second -1", "--compare onlyone"}) {
        std::string cmd = std::string(EGGFARM_BINARY) + " --autoplay --report " + report.path() +
                          " " + args + " >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        // system() returns a wait status, from which the exit code has to be extracted. The report
        // folder is shared by the cases, so a summary left by one would fail it and those after
        // it.
        EXPECT_NE(WEXITSTATUS(status), 0) << args;
        EXPECT_FALSE(std::filesystem::exists(report.path() + "/summary.md")) << args;
    }
}

}  // namespace
