#pragma once
// Texts with named values: "{name}" in a template stands for the value of that name.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace i18n {

// The named values a template draws from.
using Values = std::vector<std::pair<std::string_view, std::string>>;

// Replaces each "{name}" by its value; an unknown name stays as written, so a typo shows on screen.
std::string fill(std::string_view templ, const Values& values);
// The same into `out`, whose storage is reused: a label rewritten every frame allocates nothing.
void fillInto(std::string& out, std::string_view templ, const Values& values);

}  // namespace i18n
