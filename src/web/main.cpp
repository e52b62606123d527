// The browser's main(): with no arguments the game in its page; with the desktop's headless
// arguments (in Node) a script run exactly as `eggfarm --headless` runs it.
#include <emscripten.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/app.h"
#include "script/headless.h"
#include "web/page.h"
#include "web/page_clock.h"

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kSaveDir = "/save";  // page.js fills it from the browser's storage

web::Page* thePage = nullptr;

int runHeadless(int argc, char** argv) {
    CLI::App cli{"Egg Farm in WebAssembly: a headless script, as the desktop runs it."};
    app::Options opt;
    std::string script, utcText, screenText;
    cli.add_flag("--headless", opt.headless, "Run without a window, on a virtual clock");
    cli.add_option("--script", script, "Script: a file")->required();
    cli.add_option("--config", opt.configFile, "Settings file (JSON)");
    cli.add_option("--data-dir", opt.dataDir, "Folder of the save")->required();
    cli.add_option("--utc", utcText, "Fix the device's UTC clock at first use (ISO-8601)");
    cli.add_option("--time-server", opt.timeServer, "Daytime server as HOST:PORT");
    cli.add_option("--screen", screenText, "Output size WxH (default 540x960)");
    cli.add_option("--balance", opt.balanceDir, "Folder of balance files");
    cli.add_flag("--dev", opt.dev, "Show the developer buttons");
    CLI11_PARSE(cli, argc, argv);
    if (!utcText.empty() && !(opt.utc = app::parseUtc(utcText))) {
        std::cerr << "eggfarm: bad --utc '" << utcText << "'\n";
        return 2;
    }
    if (!screenText.empty() && !app::parseScreen(screenText, opt.screenWidth, opt.screenHeight)) {
        std::cerr << "eggfarm: bad --screen '" << screenText << "'\n";
        return 2;
    }
    opt.headless = true;
    opt.assetsDir = kAssets;
    app::App app(opt);
    if (!app.boot()) {
        std::cerr << "eggfarm: " << app.error() << "\n";
        return 1;
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "eggfarm: cannot read the script " << script << "\n";
        return 2;
    }
    return script::runHeadless(app, in, std::cout, std::cerr);
}

void turn(void*) {
    thePage->turn();
}

}  // namespace

extern "C" {

// The page's one test hook (window.eggfarm.run): a headless script command and what it printed.
EMSCRIPTEN_KEEPALIVE const char* eggfarm_run(const char* line) {
    static std::string result;
    result = thePage ? thePage->run(line) : R"({"output":"","error":"the game has not started"})";
    return result.c_str();
}

EMSCRIPTEN_KEEPALIVE void eggfarm_hidden(int hidden) {
    if (thePage) thePage->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void eggfarm_online(int online) {
    if (thePage) thePage->setOnline(online != 0);
}

}  // extern "C"

int main(int argc, char** argv) {
    if (argc > 1) return runHeadless(argc, argv);
    app::Options opt;
    opt.assetsDir = kAssets;
    opt.dataDir = kSaveDir;
    opt.cloudFolder = false;
    opt.clockSource = [page = web::pageAddress()](double timeout) {
        return web::readPageDate(page, timeout);
    };
    opt.dev = EM_ASM_INT({ return new URLSearchParams(location.search).has("dev") ? 1 : 0; }) != 0;
    // The page lives until the tab goes: the game is never torn down, and saves as it changes.
    thePage = new web::Page(opt);
    if (!thePage->start()) {
        EM_ASM({ Module.eggfarmPage.failed(); });
        return 1;
    }
    eggfarm_online(EM_ASM_INT({ return navigator.onLine ? 1 : 0; }));
    EM_ASM({ Module.eggfarmPage.started(); });
    emscripten_set_main_loop_arg(turn, nullptr, 0, 1);
    return 0;
}
