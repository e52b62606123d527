/*
 * Builds small CLI11 parsers and looks for exact fragments of the rendered roff page, so both the
 * escaping and the line breaks are pinned.
 */
#include "frontend/man_page.h"

#include <gtest/gtest.h>

namespace {

std::string pageOf(CLI::App& cli) {
    return frontend::manPage(cli, "9.9");
}

// Text from the options must not turn into roff requests or escapes.
TEST(ManPage, EscapesTheOptionsTextForRoff) {
    CLI::App cli{"Egg Farm: a test."};
    std::string file;
    cli.add_option("--file", file, ".so /etc/passwd, or a back\\slash");
    cli.add_option("--pair", file, "two of them")->expected(2);
    std::string page = pageOf(cli);
    // A line starting with a dot would be a roff request, so \& must precede it; \e prints a
    // backslash.
    EXPECT_NE(page.find("\\fB\\-\\-file\\fR \\fITEXT\\fR\n\\&.so /etc/passwd, or a back\\eslash\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("\\fB\\-\\-pair\\fR \\fITEXT\\fR \\fITEXT\\fR\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find("\\fB\\-h, \\-\\-help\\fR\n"), std::string::npos) << page;
    // "Egg Farm: a test." splits at the colon: the name loses its space and capitals, the summary
    // its final dot.
    EXPECT_NE(page.find(".SH NAME\neggfarm \\- a test\n"), std::string::npos) << page;
}

TEST(ManPage, LeavesOutHiddenOptions) {
    CLI::App cli{"Egg Farm: a test."};
    bool on = false;
    cli.add_flag("--shown", on, "a flag");
    // CLI11 hides an option whose group is empty.
    cli.add_flag("--tool-only", on, "noted by a tool")->group("");
    std::string page = pageOf(cli);
    EXPECT_NE(page.find("\\fB\\-\\-shown\\fR\na flag\n"), std::string::npos) << page;
    EXPECT_EQ(page.find("noted by a tool"), std::string::npos) << page;
}

}  // namespace
