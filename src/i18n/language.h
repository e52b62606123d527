#pragma once
// The language rule of every text the player sees. "dil" 0 is English (also a missing key) and 1
// Turkish. A stored value that is neither is handled one of three ways, as each text row says:
// most places write nothing and leave the label as it is; a few (the no-network explanation, the
// ad offers and the free-eggs thanks) treat every value but 0 as Turkish; the game-service panel
// treats every value but 1 as English.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Object;
}

namespace i18n {

enum class Language { English, Turkish };

enum class OtherValues { WriteNothing, Turkish, English };

std::optional<Language> languageOf(int32_t dil, OtherValues others = OtherValues::WriteNothing);

// One text in both languages, with the rule for other values and, where the text sets it, the
// label's font size in each language (0 leaves the size alone).
struct Text {
    std::string_view en;
    std::string_view tr;
    OtherValues others = OtherValues::WriteNothing;
    int fontEn = 0;
    int fontTr = 0;

    // The one lookup: the text for a stored language, or nothing to write.
    std::optional<std::string_view> in(int32_t dil) const {
        auto lang = languageOf(dil, others);
        if (!lang) return std::nullopt;
        return *lang == Language::Turkish ? tr : en;
    }
    std::string_view in(Language lang) const { return lang == Language::Turkish ? tr : en; }
    int fontIn(Language lang) const { return lang == Language::Turkish ? fontTr : fontEn; }
};

// The text for the stored language into the label, with its font size where the text sets one;
// false (and the label untouched) when the language writes nothing.
bool write(engine::Object* label, const Text& text, int32_t dil);

}  // namespace i18n
