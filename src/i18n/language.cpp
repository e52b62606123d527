/*
 * Maps the stored language number to a language and puts a text's wording and font size into a
 * label.
 */
#include "i18n/language.h"

#include "engine/object.h"

namespace i18n {

// A stored 2 gives Turkish, English or nothing, depending on the text's rule.
std::optional<Language> languageOf(int32_t dil, OtherValues others) {
    if (dil == 0) return Language::English;
    if (dil == 1) return Language::Turkish;
    if (others == OtherValues::Turkish) return Language::Turkish;
    if (others == OtherValues::English) return Language::English;
    return std::nullopt;
}

bool write(engine::Object* label, const Text& text, int32_t dil) {
    auto lang = languageOf(dil, text.others);
    if (!lang || !label) return false;
    // Assigns only on a difference, so repeated calls leave an up-to-date string alone.
    if (std::string_view now = text.in(*lang); label->text != now) label->text.assign(now);
    if (int size = text.fontIn(*lang)) label->fontSize = size;
    return true;
}

}  // namespace i18n
