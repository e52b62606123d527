#pragma once
// The manual page (roff, section 6), written from the command line the game parses, so that
// --help and the manual list the same options with the same words.
#include <CLI/CLI.hpp>
#include <string>

namespace frontend {

std::string manPage(const CLI::App& cli, const std::string& version);

}  // namespace frontend
