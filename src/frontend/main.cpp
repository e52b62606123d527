/*
 * Reads the command line and picks one way to run: print the manual, play by itself, move a save,
 * take a picture, run a script or open the window. Everything that can be refused from the options
 * alone is checked before the App is built and booted, since the later modes work on a booted app.
 * A wrong option value or missing script returns 2 and most other failures 1, while a script, an
 * autoplay run or the window supplies its own code.
 */
#include <CLI/CLI.hpp>
#include <ctime>
#include <fstream>
#include <iostream>

#include "app/app.h"
#include "autoplay/cli.h"
#include "core/stage_id.h"
#include "frontend/man_page.h"
#include "game/value_limits.h"
#include "persistence/save_transfer.h"
#include "platform/bounded_read.h"
#include "render/png.h"
#include "script/headless.h"
#include "window/window.h"

namespace {

// --export and --import: the save as one line of text, out to a file or in from one.
int transferSave(app::App& app, const std::string& exportFile, const std::string& importFile) {
    // Export is tested first, so when both files are given only the export happens.
    if (!exportFile.empty()) {
        std::ofstream out(exportFile);
        out << persistence::exportSave(app.store()) << "\n";
        if (!out) {
            std::cerr << "eggfarm: cannot write " << exportFile << "\n";
            return 1;
        }
        std::cout << "eggfarm: the save is in " << exportFile << "\n";
        return 0;
    }
    // The size limit applies while reading, so an oversized file is reported as an error here and
    // never reaches the parser.
    platform::FileRead file = platform::readBounded(importFile, persistence::kMaxSaveTextBytes);
    if (!file.ok()) {
        std::cerr << "eggfarm: cannot import: " << file.error << "\n";
        return 1;
    }
    // Parses into a separate object and checks it against limits derived from the current
    // balances. The store is not touched until this has succeeded, which is what lets the message
    // below promise an unchanged save.
    persistence::ImportedSave save =
        persistence::readSave(file.text, game::valueLimits(app.balances()));
    if (!save.ok()) {
        std::cerr << "eggfarm: " << importFile << " is refused, the save is unchanged: "
                  << persistence::importErrorText(*save.error)
                  << (save.detail.empty() ? "" : ": " + save.detail) << "\n";
        return 1;
    }
    persistence::replaceStore(app.store(), save);
    // The replacement is committed here because the program exits right after, with no later frame
    // or script end to do it.
    app.store().commit();
    std::cout << "eggfarm: the save now holds " << importFile << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Egg Farm: an idle egg farm for phones, here on the desktop."};
    // The options below are bound to these variables by reference, so parsing fills them directly
    // and an option that is not given leaves its default.
    app::Options opt;
    std::string script, utcText, screenshot, screenText, exportFile, importFile;
    int screenshotFrames = 0;  // 0: up to the first frame of the stage the loading scene opens
    cli.add_flag("--headless", opt.headless,
                 "Run without a window, on a virtual clock, reading a script");
    cli.add_option("--script", script, "Script for --headless: a file, or - for standard input");
    cli.add_option("--config", opt.configFile, "Settings file (JSON)");
    cli.add_option("--data-dir", opt.dataDir,
                   "Folder of the save (default: the user's data folder)");
    cli.add_option("--cloud-dir", opt.cloudDir, "Folder that holds the cloud save");
    cli.add_option("--utc", utcText, "Fix the device's UTC clock at first use (ISO-8601)");
    cli.add_option("--time-server", opt.timeServer, "Daytime server as HOST:PORT");
    cli.add_option("--screenshot", screenshot, "Render a frame offscreen to this PNG and exit");
    cli.add_option("--frames", screenshotFrames,
                   "Frames to run before --screenshot (default: up to the first frame of the farm, "
                   "or of the moon once launched)");
    cli.add_option("--screen", screenText,
                   "Output size WxH of --headless and --screenshot (default 540x960)");
    cli.add_flag("--dev", opt.dev, "Show the developer buttons");
    cli.add_option("--export", exportFile, "Write the save as one line of text to FILE and exit");
    cli.add_option("--import", importFile,
                   "Replace the save with the one in FILE (written by --export) and exit");
    cli.add_option("--balance", opt.balanceDir,
                   "Folder of balance files (farm.json, moon.json) to play instead of the shipped");
    // Autoplay adds its own options to the same parser, so they must be registered before parsing
    // to be accepted and to show up in the help and the manual.
    autoplay::Args autoplay;
    autoplay::addOptions(cli, autoplay);
    cli.footer(script::scriptHelp());
    // The empty group hides an option from --help, and manPage skips it by the same mark.
    cli.add_option("--commit-journal", opt.commitJournal,
                   "Note every commit of the save in this file (for the kill test)")
        ->group("");
    bool man = false;
    cli.add_flag("--man-page", man, "Print the manual page (roff) and exit")->group("");
    cli.set_version_flag("--version", std::string("eggfarm ") + EGGFARM_VERSION);
    // This macro returns from main by itself for --help, --version and parse errors.
    CLI11_PARSE(cli, argc, argv);
    // Runs after all options are registered, since the page is written from the parser, and before
    // the assets are looked up, so it can be printed without them.
    if (man) {
        std::cout << frontend::manPage(cli, EGGFARM_VERSION);
        return 0;
    }

    if (!utcText.empty()) {
        opt.utc = app::parseUtc(utcText);
        if (!opt.utc) {
            std::cerr
                << "eggfarm: --utc must be an ISO-8601 UTC time such as 2026-12-23T10:00:00Z, got '"
                << utcText << "'\n";
            return 2;
        }
    }
    // On success the parsed size goes straight into the options; without --screen they keep their
    // default size.
    if (!screenText.empty() && !app::parseScreen(screenText, opt.screenWidth, opt.screenHeight)) {
        std::cerr << "eggfarm: --screen must be WIDTHxHEIGHT, each from 200 to 4000, such as "
                     "444x960, got '"
                  << screenText << "'\n";
        return 2;
    }
    app::AssetsLookup assets = app::findAssetsDir(argv[0]);
    if (assets.dir.empty()) {
        std::cerr << "eggfarm: " << assets.error() << "\n";
        return 1;
    }
    opt.assetsDir = assets.dir;
    // Branches off before the display check, so autoplay starts without a display.
    if (autoplay.on) {
        std::string command = "eggfarm";
        // Rebuilds the command line with a fixed program name: "./build/eggfarm --dev" becomes
        // "eggfarm --dev".
        for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
        return autoplay::run(autoplay, opt, command);
    }
    // True for each mode that needs no window; only when it is false is a display looked for.
    bool offscreen =
        opt.headless || !screenshot.empty() || !exportFile.empty() || !importFile.empty();
    if (!offscreen && !window::displayAvailable()) {
        std::cerr << "eggfarm: no display to open a window on (DISPLAY is not set).\n"
                     "Run it headless instead: eggfarm --headless --script FILE "
                     "(see eggfarm --help), or take a picture with --screenshot FILE.\n";
        return 1;
    }
    // Must come before opt.headless is overwritten below: here it still means that the user typed
    // --headless, which alone gives nothing to do.
    if (opt.headless && script.empty() && screenshot.empty() && exportFile.empty() &&
        importFile.empty()) {
        std::cerr << "eggfarm: --headless needs --script FILE (or - for standard input)\n";
        return 2;
    }
    // From here on it means running without a window, which also covers pictures and save
    // transfers, and the App is built with that setting.
    opt.headless = offscreen;

    app::App app(opt);
    if (!app.boot()) {
        std::cerr << "eggfarm: " << app.error() << "\n";
        return 1;
    }
    if (!exportFile.empty() || !importFile.empty())
        return transferSave(app, exportFile, importFile);
    if (!screenshot.empty() && script.empty()) {
        std::string error;
        // Advances the clock and the frame by the same step, so a picture depends on the number of
        // frames and not on real time.
        auto step = [&app] {
            app.clock += 1.0 / core::kTargetFrameRate;
            app.frame(1.0 / core::kTargetFrameRate);
        };
        for (int i = 0; i < screenshotFrames; ++i) step();
        // Zero or a negative count means no fixed number: step until the loading scene is left,
        // for at most 30 virtual seconds, then once more to draw the stage.
        if (screenshotFrames <= 0) {
            // The loading scene hands over within a second; the stage's first frame follows.
            for (int i = 0; i < 30 * core::kTargetFrameRate &&
                            app.engine().sceneIndex() == core::scenes::kLoading;
                 ++i)
                step();
            step();
        }
        if (!render::renderToPng(app.engine(), opt.assetsDir, screenshot, error)) {
            std::cerr << "eggfarm: " << error << "\n";
            return 1;
        }
        return 0;
    }
    // A script is certain to be set here: transfers and a lone --screenshot have returned, and a
    // bare --headless was refused. With both --screenshot and --script, the script runs.
    if (opt.headless) {
        if (script == "-") return script::runHeadless(app, std::cin, std::cout, std::cerr);
        std::ifstream in(script);
        if (!in) {
            std::cerr << "eggfarm: cannot read the script " << script << "\n";
            return 2;
        }
        return script::runHeadless(app, in, std::cout, std::cerr);
    }
    return window::runWindow(app);
}
