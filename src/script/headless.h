#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"

namespace script {

// Runs a script of commands against the app on a virtual clock; returns the exit code.
int runHeadless(app::App& app, std::istream& script, std::ostream& out, std::ostream& err);

// One command, as the browser's test hook runs it: what it printed, and what was wrong with the
// line ("" when it ran). A blank line or a comment does nothing.
struct LineResult {
    std::string output;
    std::string error;
};
LineResult runLine(app::App& app, const std::string& line);

// The script commands and what each does, for --help and the man page.
struct CommandHelp {
    std::string usage;  // the command and its arguments
    std::string effect;
};
std::vector<CommandHelp> scriptCommands();
constexpr const char* kScriptHelpTitle =
    "Script commands for --headless, one a line (# starts a comment)";
std::string scriptHelp();

// The state dump of the headless driver (one JSON line).
std::string dumpState(app::App& app);

}  // namespace script
