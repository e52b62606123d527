/*
 * Runs the game headless with an automatic player, from command-line options to written report.
 * addOptions binds the options to an Args, and run turns that into a player Config and calls
 * playOnce once, or once per folder when two are compared. Each playOnce builds its own app on a
 * temporary save that is removed when it returns. Progress and errors go to stderr, so stdout
 * carries just the summary and the report's path.
 */
#include "autoplay/cli.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "autoplay/player.h"
#include "autoplay/report.h"

namespace autoplay {

namespace fs = std::filesystem;

void addOptions(CLI::App& cli, Args& a) {
    cli.add_flag("--autoplay", a.on,
                 "Let the game play itself headless and write a balance report");
    cli.add_option("--rebirths", a.rebirths, "Autoplay: rebirths to play (default 2)")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--taps-per-second", a.tapsPerSecond, "Autoplay: taps per second (default 5)")
        ->check(CLI::Range(0.0, 60.0));
    cli.add_option("--strategy", a.strategy,
                   "Autoplay: cheapest (the cheapest affordable purchase) or payback (the one "
                   "that pays itself back soonest)")
        ->check(CLI::IsMember({"cheapest", "payback"}));
    cli.add_option("--report", a.report,
                   "Autoplay: folder of the report (default autoplay-report)");
    cli.add_option("--seed", a.seed, "Autoplay: seed of the game's random numbers (default 1)");
    cli.add_flag("--ads", a.ads, "Autoplay: take the rewarded ads (default: declined)");
    cli.add_option("--compare", a.compare,
                   "Autoplay: two balance folders, played with the same seed into one report")
        ->expected(2);
    cli.add_option("--max-game-hours", a.maxGameHours,
                   "Autoplay: give up after this much game time (default 720)")
        ->check(CLI::PositiveNumber);
}

namespace {

// A save of its own for every run, removed afterwards.
class FreshSave {
public:
    FreshSave() {
        // mkdtemp replaces the X's in place, so the string must be a writable copy; path_ is set
        // only on success and an empty path_ means there is no folder.
        std::string tmpl = (fs::temp_directory_path() / "eggfarm-autoplay-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~FreshSave() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::optional<Run> playOnce(const Args& a, app::Options o, const Config& config) {
    // Declared before the app, so it is destroyed after it: the folder outlives everything that
    // might still use it.
    FreshSave save;
    if (save.path().empty()) {
        std::cerr << "eggfarm: no temporary folder for the autoplay's save\n";
        return std::nullopt;
    }
    o.headless = true;
    o.saveInMemory = true;
    o.dataDir = save.path();
    o.cloudDir = save.path() + "/cloud";
    o.seed = a.seed;
    // Nothing is asked of the network: a refused port fails the time query at once.
    if (!o.timeServer) o.timeServer = "127.0.0.1:1";
    if (!o.utc) o.utc = 1798761600;  // 2027-01-01, so that runs repeat exactly
    app::App app(o);
    if (!app.boot()) {
        std::cerr << "eggfarm: " << app.error() << "\n";
        return std::nullopt;
    }
    Run r = play(app, config);
    // The result was already taken by value, so quitting cannot change what the report shows.
    app.quit();
    return r;
}

}  // namespace

int run(const Args& a, app::Options base, const std::string& command) {
    Config config;
    config.rebirths = a.rebirths;
    config.tapsPerSecond = a.tapsPerSecond;
    config.strategy = a.strategy == "payback" ? Strategy::Payback : Strategy::Cheapest;
    config.ads = a.ads;
    // The option is in hours and the player counts seconds: the default 720 becomes 2592000.
    config.maxGameSeconds = a.maxGameHours * 3600;
    config.progress = &std::cerr;
    // Tells the player whether it may redraw one line in place or must print whole lines, as for a
    // log file.
    config.progressOnTerminal = isatty(STDERR_FILENO) == 1;
    std::string error;

    if (a.compare.empty()) {
        auto r = playOnce(a, base, config);
        if (!r) return 2;
        std::string title = base.balanceDir ? *base.balanceDir : "shipped balance";
        if (!writeReport(a.report, *r, {title, command, &config}, error)) {
            std::cerr << "eggfarm: " << error << "\n";
            return 2;
        }
        std::cout << shortSummary(*r) << "Report: " << a.report << "/summary.md\n";
        // An incomplete run still has its report written; only the exit code tells it apart.
        return r->complete ? 0 : 1;
    }
    std::vector<Run> runs;
    for (const std::string& dir : a.compare) {
        // A fresh copy for each folder, so the two runs differ in nothing but the balance.
        app::Options o = base;
        o.balanceDir = dir;
        std::cerr << "autoplay of " << dir << "\n";
        auto r = playOnce(a, o, config);
        // A game that cannot boot ends the comparison before anything is written.
        if (!r) return 2;
        runs.push_back(std::move(*r));
    }
    // Indexes 0 and 1 exist because the option demands exactly two folders and a failed run has
    // already returned.
    if (!writeComparison(a.report, runs[0], {a.compare[0], command, &config}, runs[1],
                         {a.compare[1], command, &config}, error)) {
        std::cerr << "eggfarm: " << error << "\n";
        return 2;
    }
    for (size_t i = 0; i < runs.size(); ++i)
        std::cout << (i ? "B " : "A ") << a.compare[i] << ": " << shortSummary(runs[i]);
    std::cout << "Report: " << a.report << "/compare.md\n";
    return runs[0].complete && runs[1].complete ? 0 : 1;
}

}  // namespace autoplay
