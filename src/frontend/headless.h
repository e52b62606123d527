#pragma once
#include <istream>
#include <ostream>

#include "app/app.h"

namespace frontend {

// Runs a script of commands against the app on a virtual clock; returns the exit code.
int runHeadless(app::App& app, std::istream& script, std::ostream& out, std::ostream& err);

// The script commands and what each does, for --help.
std::string scriptHelp();

// The state dump of the headless driver (one JSON line).
std::string dumpState(app::App& app);

}  // namespace frontend
