#include "i18n/text_table.h"

namespace i18n {

std::string fill(std::string_view templ, const Values& values) {
    std::string out;
    out.reserve(templ.size() + 16);
    size_t pos = 0;
    while (pos < templ.size()) {
        size_t open = templ.find('{', pos);
        size_t close = open == std::string_view::npos ? open : templ.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(templ.substr(pos, open - pos));
        std::string_view name = templ.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        for (const auto& [n, v] : values)
            if (n == name) value = &v;
        if (value)
            out.append(*value);
        else
            out.append(templ.substr(open, close - open + 1));
        pos = close + 1;
    }
    if (pos < templ.size()) out.append(templ.substr(pos));
    return out;
}

std::string_view textOf(const FixedText& row, Language lang) {
    return lang == Language::Turkish ? row.tr : row.en;
}

int fontSizeOf(const FixedText& row, Language lang) {
    return lang == Language::Turkish ? row.fontTr : row.fontEn;
}

std::string_view templateOf(const FrameText& row, Language lang, bool variantActive) {
    bool useVariant = variantActive && row.variant != Variant::None;
    if (lang == Language::Turkish) return useVariant ? row.trVariant : row.tr;
    return useVariant ? row.enVariant : row.en;
}

void writeFixed(std::span<const FixedText> rows, const std::vector<engine::Object*>& objects,
                Language lang) {
    for (size_t i = 0; i < rows.size() && i < objects.size(); ++i) {
        engine::Object* o = objects[i];
        if (!o) continue;
        o->text = std::string(textOf(rows[i], lang));
        if (int size = fontSizeOf(rows[i], lang); size > 0) o->fontSize = size;
    }
}

}  // namespace i18n
