#pragma once
// The game plays itself: headless, on the virtual clock, through the real scenes, handlers and
// routines. It taps at a steady rate, closes what is in the way, buys by a strategy, leaves each
// stage when it can and records a timeline and the time of every milestone.
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "autoplay/stages.h"
#include "autoplay/strategy.h"

namespace autoplay {

// One row of the timeline: a regular sample, or a purchase (then `handler` is set).
struct Row {
    double time = 0;  // game seconds since the start
    std::string stage;
    std::array<double, kCoins> coins{};
    std::array<double, kCoins> income{};  // per second, measured since the previous sample
    std::array<double, kCoins> earned{};  // in total since the start: held plus spent
    int rebirths = 0;
    std::string handler;  // the purchase, "" for a sample
    std::string name;     // the purchase as the player sees it ("Golden eggs?")
    int32_t level = 0;    // the item's level after it (0 for packs and exits)
    Cost cost;
};

struct Milestone {
    std::string name;
    double time = -1;     // game seconds; < 0 when not reached
    std::string handler;  // the purchase it is about, "" for a rebirth
};

// A stretch of one stage in one round (round 1 before the first rebirth).
struct Period {
    int round = 1;
    std::string stage;
    double from = 0, to = 0;  // game seconds
};

struct Run {
    std::vector<Row> rows;
    std::vector<Milestone> milestones;  // in the order they can be reached
    std::vector<Period> periods;        // the stages in the order they were played
    double gameSeconds = 0, wallSeconds = 0;
    int rebirths = 0;
    std::string finalStage;       // where the game stands at the end
    int32_t finalMultiplier = 0;  // the store's "reb" at the end
    std::string ending;           // why the run stopped
    bool complete = false;
};

struct Config {
    int rebirths = 1;
    double tapsPerSecond = 5;
    Strategy strategy = Strategy::Cheapest;
    bool ads = false;
    double maxGameSeconds = 30 * 86400.0;
    double sampleSeconds = 60;
    std::ostream* progress = nullptr;  // the progress line; none when null
    bool progressOnTerminal = true;    // redrawn in place; else a line every few seconds
    // Ends the run early once it holds (for short runs).
    std::function<bool(const Run&)> stopWhen;
};

// Plays the booted app until the rebirths are done, the time is up or nothing more can happen.
Run play(app::App& app, const Config& config);

const char* strategyName(Strategy s);

}  // namespace autoplay
