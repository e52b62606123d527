#pragma once
// What a run leaves behind: the timeline as CSV, the milestone summary as Markdown, the plot, and
// the side-by-side report of two balances.
#include <string>

#include "autoplay/player.h"

namespace autoplay {

// "1d 02:03:04", "0:12:30"
std::string durationText(double seconds);

// The longest stretch without a purchase: its length and the purchases at its two ends.
struct Wait {
    double seconds = 0, from = 0;
    std::string before, after;
};
Wait longestWait(const Run& run);

struct RunInfo {
    std::string title;  // "shipped balance" or a folder
    std::string command;
    const Config* config = nullptr;
};

// Writes DIR/timeline.csv, DIR/summary.md and DIR/progress.png; false with `error` on failure.
bool writeReport(const std::string& dir, const Run& run, const RunInfo& info, std::string& error);
// Writes DIR/compare.md, DIR/compare.png and each run's timeline (timeline_a.csv, timeline_b.csv).
bool writeComparison(const std::string& dir, const Run& a, const RunInfo& infoA, const Run& b,
                     const RunInfo& infoB, std::string& error);

// The short summary printed when a run ends.
std::string shortSummary(const Run& run);

// The milestone table in Markdown.
std::string milestoneTable(const Run& run);
// The time spent on each stage and in each round, in Markdown.
std::string periodTable(const Run& run);
// Each later round's milestones beside the first round's, in Markdown ("" for one round).
std::string roundTable(const Run& run);

}  // namespace autoplay
