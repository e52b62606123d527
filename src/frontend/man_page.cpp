/*
 * Builds the manual page as roff text from the parser's own options, the list of script commands
 * and a few fixed passages. manPage joins the sections in order and sends plain text through roff,
 * while optionHead formats the heading of each option. The fixed description and tail already
 * contain roff markup, so they are added unescaped.
 */
#include "frontend/man_page.h"

#include "script/headless.h"

namespace frontend {

namespace {

// Plain text as roff reads it: backslashes and minus signs escaped, no line taken for a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        // A zero-width mark after each line break keeps a following dot or quote from starting a
        // request: a break followed by ".x" prints as the text ".x". The first line gets the same
        // mark below, only when it needs it.
        if (c == '\n') out += "\\&";
    }
    return (out.starts_with('.') || out.starts_with('\'')) ? "\\&" + out : out;
}

std::string optionHead(const CLI::Option& o) {
    std::string names = o.get_name(false, true);
    // Continues two characters on, past the comma just written; searching from the same place
    // would find it again forever. "-h,--help" becomes "-h, --help".
    for (size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2))
        names.replace(at, 1, ", ");
    std::string head = "\\fB" + roff(names) + "\\fR";
    if (o.get_items_expected_max() == 0) return head;  // a flag
    // Shows the type name once per required value, so an option that needs two values shows it
    // twice. The minimum of one keeps it visible when the value may be left out.
    for (int i = 0; i < std::max(1, o.get_expected_min()); ++i)
        head += " \\fI" + roff(o.get_type_name()) + "\\fR";
    return head;
}

// Plain text, escaped later by roff, so no markup belongs here. These forms are written by hand
// and need updating when options change.
constexpr const char* kSynopsis[] = {
    "[--config FILE] [--data-dir DIR] [--cloud-dir DIR] [--balance DIR] [--dev]",
    "--headless [--screen WxH] [--utc ISO-8601] [--time-server HOST:PORT] --script FILE|-",
    "--screenshot FILE [--screen WxH] [--frames N] [--data-dir DIR]",
    "--export FILE | --import FILE [--data-dir DIR]",
    "--autoplay [--rebirths N] [--strategy cheapest|payback] [--report DIR] [--compare A B]",
    "--help | --version",
};

constexpr const char* kDescription =
    "An idle clicker: chickens lay eggs on timers, taps earn eggs, upgrade ladders and a shop "
    "raise the income, and at last the farm launches to the moon, a second economy whose space "
    "ship starts a new farm at a higher multiplier. Every value is saved the moment it changes; "
    "up to 30 minutes of offline earnings are paid when the game starts again.\n"
    ".PP\n"
    "Without options the game opens a window. It also runs headless on a virtual clock, "
    "reading a script of commands (see SCRIPT COMMANDS), for tests and tools.";

// Already roff, with backslashes doubled only for C++. EGGFARM_INSTALLED_ASSETS must be a string
// literal, because it is joined to its neighbours at compile time.
constexpr const char* kTail =
    ".SH ENVIRONMENT\n"
    ".TP\n\\fBEGGFARM_ASSETS\\fR\n"
    "The folder of the game's assets; by default \\fI" EGGFARM_INSTALLED_ASSETS
    "\\fR from the binary's own folder, else \\fIassets\\fR beside the binary.\n"
    ".TP\n\\fBXDG_DATA_HOME\\fR\n"
    "Holds the save folder \\fIeggfarm\\fR (default \\fI~/.local/share\\fR).\n"
    ".SH FILES\n"
    ".TP\n\\fI~/.local/share/eggfarm/save.db\\fR\n"
    "The save. Installing, upgrading and removing the game leave it alone.\n"
    ".SH EXIT STATUS\n"
    "0 on success; not 0 when the game cannot start or a command fails: 2 for a wrong script "
    "line, 3 when the game ends with progress it could not save.\n";

}  // namespace

std::string manPage(const CLI::App& cli, const std::string& version) {
    std::string desc = cli.get_description();
    // Leaves the bare phrase that a NAME line wants: "Egg Farm: an idle egg farm for phones, here
    // on the desktop." loses its title and its final dot.
    if (auto colon = desc.find(": "); colon != std::string::npos) desc.erase(0, colon + 2);
    if (!desc.empty() && desc.back() == '.') desc.pop_back();
    std::string out = ".TH EGGFARM 6 \"\" \"eggfarm " + version + "\" \"Games\"\n";
    out += ".SH NAME\neggfarm \\- " + roff(desc) + "\n.SH SYNOPSIS\n";
    // The break request after each form keeps the next one on its own line; roff would otherwise
    // run them together.
    for (const char* form : kSynopsis) out += ".B eggfarm\n" + roff(form) + "\n.br\n";
    out += ".SH DESCRIPTION\n" + std::string(kDescription) + "\n.SH OPTIONS\n";
    for (const CLI::Option* o : cli.get_options()) {
        if (o->get_group().empty()) continue;  // hidden, for tools only
        out += ".TP\n" + optionHead(*o) + "\n" + roff(o->get_description()) + "\n";
    }
    out += ".SH SCRIPT COMMANDS\n" + roff(std::string(script::kScriptHelpTitle)) + ".\n";
    // Usage and effect come from the list the script module provides, so a command added there
    // appears here without a change.
    for (const auto& c : script::scriptCommands())
        out += ".TP\n\\fB" + roff(c.usage) + "\\fR\n" + roff(c.effect) + "\n";
    return out + kTail;
}

}  // namespace frontend
