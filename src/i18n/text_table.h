#pragma once
// Localised text tables: one row per label with its English and Turkish text. The localisers
// bind each row's object by name and write the column of the saved language.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "i18n/language.h"

namespace i18n {

// The localisers write a table's column for "dil" 0 or 1 and nothing for any other value.
// A text written when the scene starts and at each language switch.
struct FixedText {
    std::string_view object;
    std::string_view en;
    std::string_view tr;
    int fontEn = 0;  // 0 leaves the label's font size alone
    int fontTr = 0;
};

// A fixed label whose text the game's code also writes (texts.h).
constexpr FixedText fixedText(std::string_view object, const Text& text) {
    return {object, text.en, text.tr, text.fontEn, text.fontTr};
}

// Which state selects a per-frame text's other wording.
enum class Variant {
    None,
    DoubleReward,  // while the 2x reward runs
    NeverSaved,    // before the first cloud save
};

// A text rebuilt every frame from a template in which "{name}" stands for a value of that name.
struct FrameText {
    std::string_view object;
    std::string_view en;
    std::string_view tr;
    Variant variant = Variant::None;
    std::string_view enVariant = {};
    std::string_view trVariant = {};
    bool onSwitch = false;  // also written by a language switch
};

// The named values a template draws from.
using Values = std::vector<std::pair<std::string_view, std::string>>;

// Replaces each "{name}" by its value; an unknown name stays as written, so a typo shows on screen.
std::string fill(std::string_view templ, const Values& values);

std::string_view textOf(const FixedText& row, Language lang);
int fontSizeOf(const FixedText& row, Language lang);
// The template of a per-frame row for the language, the variant one while `variantActive`.
std::string_view templateOf(const FrameText& row, Language lang, bool variantActive);

// Binds the object of every row: a label, or a button carrying its own caption.
template <class Row>
std::vector<engine::Object*> bindRows(engine::Binder& b, std::span<const Row> rows) {
    std::vector<engine::Object*> out;
    out.reserve(rows.size());
    for (const Row& row : rows) {
        std::string name(row.object);
        engine::Object* o = b.object(name);
        if (o && o->kind != engine::Kind::Button) o = b.label(name);
        out.push_back(o);
    }
    return out;
}

// Writes the language's column of a fixed table into the bound objects (same order as the rows).
void writeFixed(std::span<const FixedText> rows, const std::vector<engine::Object*>& objects,
                Language lang);

}  // namespace i18n
