/*
 * Fills named values into a template in one pass from left to right; fill() only hands fillInto()
 * a fresh string.
 */
#include "i18n/text_table.h"

namespace i18n {

std::string fill(std::string_view templ, const Values& values) {
    std::string out;
    out.reserve(templ.size() + 16);
    fillInto(out, templ, values);
    return out;
}

void fillInto(std::string& out, std::string_view templ, const Values& values) {
    // The template must not be a view into out, which is emptied before the template is read.
    out.clear();
    size_t pos = 0;
    while (pos < templ.size()) {
        size_t open = templ.find('{', pos);
        size_t close = open == std::string_view::npos ? open : templ.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(templ.substr(pos, open - pos));
        std::string_view name = templ.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        // The loop runs to the end, so of two values with one name the later wins.
        for (const auto& [n, v] : values)
            if (n == name) value = &v;
        if (value)
            out.append(*value);
        else
            out.append(templ.substr(open, close - open + 1));
        // The scan goes on in the template, so braces inside a value are not filled in turn.
        pos = close + 1;
    }
    if (pos < templ.size()) out.append(templ.substr(pos));
}

}  // namespace i18n
