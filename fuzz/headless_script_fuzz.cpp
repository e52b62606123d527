// The headless driver's script against a running game. Scripts that only ask for a long run
// (a big wait or frame count) or write files (screenshot) are left out: they are not faults.
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "app/app.h"
#include "script/headless.h"

namespace {

bool runsLongOrWritesFiles(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string cmd, arg;
        words >> cmd >> arg;
        if (cmd == "screenshot" || cmd == "settle") return true;
        if ((cmd == "wait" || cmd == "frames") && !arg.empty()) {
            char* end = nullptr;
            double v = std::strtod(arg.c_str(), &end);
            if (!(v <= (cmd == "wait" ? 5 : 300))) return true;
        }
    }
    return false;
}

app::App& sharedApp() {
    static app::App* a = [] {
        char tmpl[] = "/tmp/eggfarm-fuzz-XXXXXX";
        std::string dir = mkdtemp(tmpl);
        app::Options opt;
        opt.headless = true;
        opt.dataDir = dir;
        opt.cloudDir = dir + "/cloud";
        opt.timeServer = "127.0.0.1:9";
        opt.assetsDir = EGGFARM_SOURCE_ASSETS_DIR;
        auto* made = new app::App(opt);
        if (!made->boot()) __builtin_trap();
        return made;
    }();
    return *a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string script(reinterpret_cast<const char*>(data), size);
    if (size > 4096 || runsLongOrWritesFiles(script)) return 0;
    std::istringstream in(script);
    std::ostringstream out, err;
    script::runHeadless(sharedApp(), in, out, err);
    return 0;
}
