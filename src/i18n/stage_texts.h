#pragma once
// A stage's texts, assets/texts/<stage>.json: one column per language ("languages": the column
// that "dil" 0, 1, ... shows), the text of every label of its scene, and the lines its controller
// writes itself (the tutorial, the cycle unit, the rate). Texts stand exactly as the player sees
// them, spaces and odd letters included; "{name}" marks a value filled in by fill(). The file is
// checked as a whole when the game starts, every problem named by file, row and field.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Object;
}

namespace i18n {

// A text in every language of its file, with the rule for a "dil" that has no column.
struct Line {
    std::vector<std::string> text;  // one per language, in the file's order
    std::vector<int> fontSize;      // one per language; 0 leaves the label's size alone
    int otherColumn = -1;           // the column for any other "dil"; -1 writes nothing

    int column(int32_t dil) const;
    // The text for a stored language, or nothing to write.
    std::optional<std::string_view> in(int32_t dil) const;
    // The text and its font size into the label; false (the label untouched) for nothing.
    bool write(engine::Object* label, int32_t dil) const;
};

// When a label's text is written: at scene start and each language switch, every frame, or both.
enum class When { Switch, Frame, Always };

// Which state selects a label's other wording.
enum class Variant {
    None,
    DoubleReward,  // while the 2x reward runs
    NeverSaved,    // before the first cloud save
};

struct LabelText : Line {
    std::string label;  // the scene object: a label, or a button carrying its own caption
    When when = When::Switch;
    Variant variant = Variant::None;
    Line variantText;
};

struct StageTexts {
    std::string file;
    std::vector<std::string> languages;  // "en", "tr"
    // The values a template draws on: its "{name}" and the store key it is read from every
    // frame; "{multiplier}" and "{timeWorld}" are always there.
    std::vector<std::pair<std::string, std::string>> values;
    std::string tutorialHandler;  // what the language buttons that restart the tutorial call
    Line greeting;
    std::vector<Line> tutorial;
    Line secondsUnit, perSecond;
    Line atTheTop;  // an upgrade's description once its next-purchase text reads "MAX"
    std::vector<LabelText> labels;
};

struct StageTextsLoad {
    std::optional<StageTexts> texts;  // set only when there is no problem
    std::vector<std::string> errors;
};

// `objects` are the scene's object names every label must be one of (none given: not checked).
StageTextsLoad parseStageTexts(const std::string& name, const std::string& text,
                               const std::set<std::string, std::less<>>& objects = {});
StageTextsLoad loadStageTexts(const std::string& path,
                              const std::set<std::string, std::less<>>& objects = {});

}  // namespace i18n
