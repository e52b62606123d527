#pragma once
// `eggfarm --autoplay`: its command-line options and the runs they ask for.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"

namespace autoplay {

struct Args {
    bool on = false;
    int rebirths = 2;  // the second round shows what the first rebirth gives
    double tapsPerSecond = 5;
    std::string strategy = "cheapest";
    std::string report = "autoplay-report";
    uint32_t seed = 1;
    bool ads = false;
    std::vector<std::string> compare;
    double maxGameHours = 720;
};

void addOptions(CLI::App& cli, Args& args);

// Plays one run (or the two of --compare) on fresh saves and writes the report. Returns 0 when
// every run finished all its rebirths, 1 when one ended before (the report says why), 2 on a
// bad argument or a report that could not be written.
int run(const Args& args, app::Options base, const std::string& command);

}  // namespace autoplay
