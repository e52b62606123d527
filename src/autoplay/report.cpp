/*
 * Turns a finished Run into text and pictures: a CSV timeline, Markdown tables and the input of
 * the chart. writeReport covers one run and writeComparison sets two side by side; both build
 * their text from the small helpers, write it first and draw the chart last. The Run is only read,
 * and milestones are matched between rounds and between runs by their exact names, so a renamed
 * milestone drops out of those comparisons. A negative time stands throughout for a milestone that
 * was not reached.
 */
#include "autoplay/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "autoplay/plot.h"

namespace autoplay {

namespace {

constexpr uint32_t kCoinColours[kCoins] = {0xC89B00, 0xE0560B, 0x2D5BD0, 0x139E8C};

// Nine significant digits: 1500 stays "1500", while 1234567890123 becomes "1.23456789e+12".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Joined with semicolons, not commas, so a cost in two currencies stays one CSV field, such as
// "500 egg; 3 goldegg".
std::string costText(const Cost& cost) {
    std::string out;
    for (const auto& [field, amount] : cost)
        out += (out.empty() ? "" : "; ") + number(amount) + " " + field;
    return out;
}

// Spaces become underscores, so "golden eggs" with "_per_s" gives "golden_eggs_per_s".
std::string columnName(size_t coin, const char* suffix) {
    std::string n = coinName(static_cast<Coin>(coin));
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n + suffix;
}

// A text field as CSV has it: quoted when it holds a comma or a quote.
std::string csvText(const std::string& s) {
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string timelineCsv(const Run& run) {
    std::ostringstream out;
    // The header and the row loop below must keep the same order: held, per second, earned, each
    // over all the coins. A change to one without the other shifts the columns.
    out << "time_s,stage,rebirths";
    for (const char* suffix : {"", "_per_s", "_earned"})
        for (size_t c = 0; c < kCoins; ++c) out << "," << columnName(c, suffix);
    out << ",purchase,handler,level,cost\n";
    for (const Row& r : run.rows) {
        out << number(r.time) << "," << r.stage << "," << r.rebirths;
        for (double v : r.coins) out << "," << number(v);
        // Income is measured over the sampling interval, so purchase rows leave it empty.
        for (double v : r.income) out << "," << (r.handler.empty() ? number(v) : "");
        for (double v : r.earned) out << "," << number(v);
        out << "," << csvText(r.name) << "," << r.handler << ","
            << (r.handler.empty() ? "" : std::to_string(r.level)) << "," << costText(r.cost)
            << "\n";
    }
    return out.str();
}

// A failed open makes the write fail as well, so the one check after it covers both.
bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream f(path);
    f << text;
    if (!f) error = "cannot write " + path;
    return static_cast<bool>(f);
}

// Falls back to the handler when no display name was recorded. The level is added only above 0, so
// packs and exits show their bare name.
std::string purchaseName(const Row& r) {
    const std::string& name = r.name.empty() ? r.handler : r.name;
    return r.level > 0 ? name + " " + std::to_string(r.level) : name;
}

// Either half may be missing: an empty command or a null config leaves its sentence out.
std::string howPlayed(const RunInfo& info) {
    std::ostringstream out;
    if (!info.command.empty()) out << "Made by `" << info.command << "`. ";
    if (info.config)
        out << "Strategy " << strategyName(info.config->strategy) << ", "
            << info.config->tapsPerSecond << " taps per second, rewards and ads "
            << (info.config->ads ? "taken" : "declined") << ".";
    return out.str();
}

std::string howItWent(const Run& run) {
    std::ostringstream out;
    size_t purchases = 0;
    for (const Row& r : run.rows) purchases += !r.handler.empty();
    // The lower bound on the wall time keeps the speed from dividing by zero when a run ends at
    // once.
    out << "The run ended: " << run.ending << ", after " << durationText(run.gameSeconds)
        << " of game time in " << number(std::round(run.wallSeconds * 10) / 10)
        << " s of wall time ("
        << number(std::round(run.gameSeconds / std::max(run.wallSeconds, 1e-9)))
        << " game seconds per wall second), with " << purchases
        << " purchases; the game ends on the " << run.finalStage
        << " with the rebirth multiplier at " << run.finalMultiplier << ".";
    return out.str();
}

// A paler tone of the colour, for the holdings under the totals: still plainly the same hue.
uint32_t paler(uint32_t rgb) {
    // Each channel moves half way to 255: 0xC89B00 becomes 0xE3CD7F.
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) out |= ((((rgb >> shift) & 0xFF) + 0xFF) / 2) << shift;
    return out;
}

// Per currency the total earned (thick) and, unless `totalsOnly`, what was held (thin, pale).
std::vector<plot::Series> seriesOf(const Run& run, const std::string& suffix, bool dashed,
                                   bool totalsOnly) {
    std::vector<plot::Series> out;
    for (size_t c = 0; c < kCoins; ++c) {
        std::string name = coinName(static_cast<Coin>(c));
        plot::Series total{name + " earned" + suffix, {}, kCoinColours[c], dashed, 2};
        plot::Series held{name + " held" + suffix, {}, paler(kCoinColours[c]), dashed, 1};
        for (const Row& r : run.rows) {
            total.points.emplace_back(r.time, r.earned[c]);
            held.points.emplace_back(r.time, r.coins[c]);
        }
        // The earned total includes what was spent, so zero in the last row means the coin was not
        // earned in this run, and it gets neither a curve nor a legend line.
        if (run.rows.empty() || run.rows.back().earned[c] <= 0) continue;
        // The chart draws its series in this order, so the total goes last and lies over the thin
        // holdings line.
        if (!totalsOnly) out.push_back(std::move(held));
        out.push_back(std::move(total));
    }
    return out;
}

std::vector<plot::Mark> marksOf(const Run& run, const std::string& suffix, uint32_t rgb) {
    std::vector<plot::Mark> out;
    // Unreached milestones carry a negative time and would otherwise be drawn as marks at the left
    // end.
    for (const Milestone& m : run.milestones)
        if (m.time >= 0) out.push_back({m.name + suffix, m.time, rgb});
    return out;
}

}  // namespace

std::string durationText(double seconds) {
    // Rounding comes before the split into units, so 59.6 seconds carries over to "0:01:00".
    // Negative input counts as 0, which is why callers must print a sign themselves.
    long t = std::lround(std::max(0.0, seconds));
    char buf[40];
    if (t >= 86400)
        std::snprintf(buf, sizeof buf, "%ldd %02ld:%02ld:%02ld", t / 86400, t / 3600 % 24,
                      t / 60 % 60, t % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", t / 3600, t / 60 % 60, t % 60);
    return buf;
}

// Compares each purchase with the one before it; samples are skipped. The time before the first
// purchase and after the last does not count, and fewer than two purchases give a zero Wait with
// empty names. Purchases at 10, 40 and 100 s give 60 s, starting at 40.
Wait longestWait(const Run& run) {
    Wait w;
    const Row* last = nullptr;
    for (const Row& r : run.rows) {
        if (r.handler.empty()) continue;
        // The strict comparison keeps the earliest of several equally long waits.
        if (last && r.time - last->time > w.seconds)
            w = {r.time - last->time, last->time, purchaseName(*last), purchaseName(r)};
        last = &r;
    }
    return w;
}

std::string milestoneTable(const Run& run) {
    std::ostringstream out;
    out << "| milestone | handler | game time | seconds |\n|---|---|---:|---:|\n";
    for (const Milestone& m : run.milestones)
        out << "| " << m.name << " | " << m.handler << " | "
            << (m.time < 0 ? "not reached" : durationText(m.time)) << " | "
            << (m.time < 0 ? "" : number(std::round(m.time))) << " |\n";
    return out.str();
}

std::string periodTable(const Run& given) {
    Run run;  // the farm the run ends on, entered as it ended, is no time spent
    // Stretches under one second are dropped before anything else, so the test for the end of a
    // round below sees only the rows that are printed.
    for (const Period& p : given.periods)
        if (p.to - p.from >= 1) run.periods.push_back(p);
    std::ostringstream out;
    out << "| round | stage | from | to | time |\n|---:|---|---:|---:|---:|\n";
    for (size_t i = 0; i < run.periods.size(); ++i) {
        const Period& p = run.periods[i];
        out << "| " << p.round << " | " << p.stage << " | " << durationText(p.from) << " | "
            << durationText(p.to) << " | " << durationText(p.to - p.from) << " |\n";
        // The periods are in playing order, so a round ends where the next period has another
        // number or there is none.
        bool roundEnds = i + 1 == run.periods.size() || run.periods[i + 1].round != p.round;
        if (!roundEnds) continue;
        // The whole round runs from its earliest start to the end of this last stage: farm 0 to
        // 5000 s and moon 5000 to 9000 s give 9000 s.
        double from = p.from;
        for (const Period& q : run.periods)
            if (q.round == p.round) from = std::min(from, q.from);
        out << "| " << p.round << " | **whole round** | " << durationText(from) << " | "
            << durationText(p.to) << " | **" << durationText(p.to - from) << "** |\n";
    }
    return out.str();
}

// Each milestone of a later round beside the same one of the first, both counted from the start
// of their round: what the rebirth's multiplier did to the pace.
std::string roundTable(const Run& run) {
    // The first match is the start of the round, as the periods are in playing order.
    auto roundStart = [&run](int round) {
        for (const Period& p : run.periods)
            if (p.round == round) return p.from;
        return -1.0;
    };
    // Gives a negative time both for a name that is not there and for a milestone not reached, so
    // the caller needs only one test.
    auto timeOf = [&run](const std::string& name) {
        for (const Milestone& m : run.milestones)
            if (m.name == name) return m.time;
        return -1.0;
    };
    int rounds = 0;
    for (const Period& p : run.periods) rounds = std::max(rounds, p.round);
    std::ostringstream out;
    for (int round = 2; round <= rounds; ++round) {
        double start = roundStart(round);
        // Later rounds carry this prefix in their milestone names and the first round has none.
        // Cutting it off yields the name to look up in round 1, so the two spellings must stay in
        // step.
        std::string prefix = "round " + std::to_string(round) + ": ";
        std::ostringstream rows;
        for (const Milestone& m : run.milestones) {
            if (m.name.rfind(prefix, 0) != 0 || m.time < 0) continue;
            std::string name = m.name.substr(prefix.size());
            double first = timeOf(name) - roundStart(1);
            // Skips milestones without a counterpart in round 1 and also protects the ratio below
            // from a division by zero.
            if (first <= 0) continue;
            // If round 1 took 1200 s and round 2, begun at 40000 s, got there at 40300 s, then t
            // is 300 and the ratio 0.25: four times as fast.
            double t = m.time - start;
            char ratio[16];
            std::snprintf(ratio, sizeof ratio, "%.2f", t / first);
            rows << "| " << name << " | " << durationText(first) << " | " << durationText(t)
                 << " | " << ratio << " |\n";
        }
        // A round with nothing to compare gets no heading and no empty table.
        if (rows.str().empty()) continue;
        out << "\nRound " << round << " against round 1, each counted from its round's start:\n\n"
            << "| milestone | round 1 | round " << round << " | round " << round
            << " / round 1 |\n|---|---:|---:|---:|\n"
            << rows.str();
    }
    return out.str();
}

std::string shortSummary(const Run& run) {
    std::ostringstream out;
    out << howItWent(run) << "\n";
    size_t reached = 0;
    for (const Milestone& m : run.milestones) reached += m.time >= 0;
    out << reached << " of " << run.milestones.size() << " milestones reached";
    // Lists the first milestone, the launches and the rebirths. "launch" may stand anywhere in the
    // name, so launches of later rounds match too, but "rebirth" must begin it. The comparison of
    // addresses works because m is a reference into the list.
    for (const Milestone& m : run.milestones)
        if (m.time >= 0 && (m.name.find("launch") != std::string::npos ||
                            m.name.rfind("rebirth", 0) == 0 || &m == &run.milestones.front()))
            out << "; " << m.name << " at " << durationText(m.time);
    Wait w = longestWait(run);
    out << ".\nLongest wait between two purchases: " << durationText(w.seconds) << " (" << w.before
        << " to " << w.after << ").\n";
    return out.str();
}

bool writeReport(const std::string& dir, const Run& run, const RunInfo& info, std::string& error) {
    std::error_code ec;
    // With an error code this call reports failure instead of throwing; a directory that already
    // exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir + ": " + ec.message();
        return false;
    }
    Wait w = longestWait(run);
    std::ostringstream md;
    md << "# Autoplay: " << info.title << "\n\n"
       << howPlayed(info) << " " << howItWent(run) << "\n\n"
       << milestoneTable(run) << "\nLongest wait between two purchases: " << durationText(w.seconds)
       << ", from " << w.before << " at " << durationText(w.from) << " to " << w.after
       << ".\n\nTime on each stage and in each round:\n\n"
       << periodTable(run) << roundTable(run) << "\n![progress](progress.png)\n";
    // The first failure ends the chain, so `error` describes that one; files written before it
    // stay on disk.
    if (!writeFile(dir + "/timeline.csv", timelineCsv(run), error) ||
        !writeFile(dir + "/summary.md", md.str(), error))
        return false;
    plot::Chart chart{"Egg Farm autoplay: " + info.title, "game time", "amounts on a log scale",
                      seriesOf(run, "", false, false), marksOf(run, "", 0x555555)};
    return plot::drawChart(chart, dir + "/progress.png", error);
}

// Only the settings of A are printed, so both runs have to be played with the same ones. The
// differences are B minus A: a minus sign means that B was faster.
bool writeComparison(const std::string& dir, const Run& a, const RunInfo& infoA, const Run& b,
                     const RunInfo& infoB, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir + ": " + ec.message();
        return false;
    }
    std::ostringstream md;
    md << "# Autoplay comparison\n\n"
       << howPlayed(infoA) << " Both runs share one seed.\n\n- A, " << infoA.title << ": "
       << howItWent(a) << "\n- B, " << infoB.title << ": " << howItWent(b)
       << "\n\n| milestone | A | B | B - A |\n|---|---:|---:|---:|\n";
    // The table follows the order of A; milestones that only B has are added at the end, so none
    // is lost when the balances differ.
    std::vector<std::string> names;
    for (const Milestone& m : a.milestones) names.push_back(m.name);
    for (const Milestone& m : b.milestones)
        if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
    auto timeOf = [](const Run& r, const std::string& n) {
        for (const Milestone& m : r.milestones)
            if (m.name == n) return m.time;
        return -1.0;
    };
    for (const std::string& n : names) {
        double ta = timeOf(a, n), tb = timeOf(b, n);
        md << "| " << n << " | " << (ta < 0 ? "not reached" : durationText(ta)) << " | "
           << (tb < 0 ? "not reached" : durationText(tb)) << " | ";
        // The sign is written by hand because durationText turns negative values into 0. A at
        // 1:00:00 and B at 0:50:00 give "-0:10:00". If either run missed the milestone, the cell
        // stays empty.
        if (ta >= 0 && tb >= 0) md << (tb < ta ? "-" : "+") << durationText(std::fabs(tb - ta));
        md << " |\n";
    }
    Wait wa = longestWait(a), wb = longestWait(b);
    md << "| longest wait between purchases | " << durationText(wa.seconds) << " | "
       << durationText(wb.seconds) << " | |\n\n![comparison](compare.png)\n";
    if (!writeFile(dir + "/timeline_a.csv", timelineCsv(a), error) ||
        !writeFile(dir + "/timeline_b.csv", timelineCsv(b), error) ||
        !writeFile(dir + "/compare.md", md.str(), error))
        return false;
    // Only the totals are drawn, to keep two runs readable. A currency has the same colour in
    // both, and the dashes alone tell B from A. The marks are added below in any order, as
    // drawChart sorts its own copy and numbers both runs' marks together.
    plot::Chart chart{
        "Egg Farm autoplay: A " + infoA.title + " (solid), B " + infoB.title + " (dashed)",
        "game time",
        "amounts on a log scale",
        seriesOf(a, " A", false, true),
        {}};
    for (auto& s : seriesOf(b, " B", true, true)) chart.series.push_back(std::move(s));
    // Only the stage exits and rebirths: two full sets of marks would bury the curves.
    for (const auto& [run, suffix, rgb] :
         {std::tuple{&a, " A", 0x333333u}, std::tuple{&b, " B", 0x999999u}})
        for (const plot::Mark& m : marksOf(*run, suffix, rgb))
            if (m.label.find("launch") != std::string::npos ||
                m.label.find("rebirth") != std::string::npos ||
                m.label.find("ladder top") != std::string::npos)
                chart.marks.push_back(m);
    return plot::drawChart(chart, dir + "/compare.png", error);
}

}  // namespace autoplay
