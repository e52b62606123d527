/*
 * Turns a stage's JSON text file into a StageTexts, or into a list of errors and no texts at all.
 * One TextsReader does the reading and builds up state in a fixed order: the languages come first,
 * because every line is read by their codes, then the value names, which the check of the labels'
 * placeholders needs. Problems go into one shared list instead of stopping the read, so a single
 * load can report several. At run time a Line maps the stored language number to a column and
 * writes that column's text and font size into a scene object.
 */
#include "i18n/stage_texts.h"

#include <algorithm>

#include "core/json_reader.h"
#include "core/saved_fields.h"
#include "engine/object.h"

namespace i18n {

using core::JsonReader;
using nlohmann::json;

// A number below zero or past the last column falls to otherColumn: with two languages and
// otherColumn 1, dil 0 gives 0 and dil 7 gives 1. A result of -1 means no text, so callers test
// for it before indexing.
int Line::column(int32_t dil) const {
    if (dil >= 0 && static_cast<size_t>(dil) < text.size()) return dil;
    return otherColumn;
}

// The view points into this Line's own string, so it holds only while the Line is alive and
// unchanged.
std::optional<std::string_view> Line::in(int32_t dil) const {
    int c = column(dil);
    if (c < 0) return std::nullopt;
    return text[static_cast<size_t>(c)];
}

bool Line::write(engine::Object* label, int32_t dil) const {
    int c = column(dil);
    if (c < 0 || !label) return false;
    label->text = text[static_cast<size_t>(c)];
    // A column with size 0 keeps whatever size the label has now, even one that another language's
    // column set before.
    if (int size = fontSize[static_cast<size_t>(c)]; size > 0) label->fontSize = size;
    return true;
}

namespace {

class TextsReader {
public:
    TextsReader(std::vector<std::string>& errors, const std::set<std::string, std::less<>>& objects)
        : errors_(errors), objects_(objects) {}

    void readLanguages(JsonReader& r) {
        languages_ = r.texts("languages");
        if (languages_.empty()) r.fail("languages", "must name at least one language");
        // Each code is also the key its text is read under, so a code named twice would fill two
        // columns from one entry. The return stops at the first repeat, which reports it once.
        for (size_t i = 0; i < languages_.size(); ++i)
            if (std::count(languages_.begin(), languages_.end(), languages_[i]) > 1)
                return r.fail("languages", "'" + languages_[i] + "' is named twice");
    }
    const std::vector<std::string>& languages() const { return languages_; }

    // The texts of every language under their codes; `withRule`: also the rule for others.
    Line line(const json& j, const std::string& where, bool withRule = true) {
        JsonReader r(j, where, errors_);
        Line l;
        for (const std::string& lang : languages_) l.text.push_back(r.text(lang.c_str()));
        // Kept as long as text, because write() uses one column number for both.
        l.fontSize.assign(languages_.size(), 0);
        if (const json* sizes = r.get("fontSize", false)) {
            JsonReader s(*sizes, where + ", fontSize", errors_);
            for (size_t i = 0; i < languages_.size(); ++i) {
                auto v = s.whole(languages_[i].c_str(), false);
                // A language left out of fontSize gets 0, while a written 0 is refused, as 1 is
                // the lowest size. A refused size is still stored, but the recorded error keeps
                // the texts from being handed out.
                if (v && (*v < 1 || *v > 200)) s.fail(languages_[i], "must be from 1 to 200");
                l.fontSize[i] = static_cast<int>(v.value_or(0));
            }
            s.noOthers();
        }
        if (withRule) l.otherColumn = rule(r);
        r.noOthers();
        return l;
    }

    // "nothing", or the code of the language any other "dil" shows.
    int rule(JsonReader& r) {
        std::string others = r.text("others");
        if (others.empty() || others == "nothing") return -1;
        auto it = std::find(languages_.begin(), languages_.end(), others);
        if (it == languages_.end()) {
            r.fail("others", "must be nothing or one of the file's languages");
            return -1;
        }
        return static_cast<int>(it - languages_.begin());
    }

    Line line(JsonReader& parent, const char* key) {
        const json* j = parent.get(key, true);
        // A missing field gives a Line without columns, so reading goes on and can find further
        // problems.
        return j ? line(*j, parent.where() + ", " + key) : Line{};
    }

    LabelText label(const json& j, const std::string& where) {
        JsonReader r(j, where, errors_);
        LabelText t;
        t.label = r.text("label");
        if (!t.label.empty() && !objects_.empty() && !objects_.count(t.label))
            r.fail("label", "no object '" + t.label + "' in this stage's scene");
        t.when = when(r);
        std::string variant = r.text("variant", false);
        if (variant == "doubleReward") t.variant = Variant::DoubleReward;
        if (variant == "neverSaved") t.variant = Variant::NeverSaved;
        if (!variant.empty() && t.variant == Variant::None)
            r.fail("variant", "must be doubleReward or neverSaved");
        // Only a row with a variant must have variantText. It is read without a rule of its own
        // and takes the row's rule below, once that has been read.
        if (const json* v = r.get("variantText", t.variant != Variant::None))
            t.variantText = line(*v, where + ", variantText", false);
        // The rest is the row's own text, read as a line of its own.
        json own = j.is_object() ? j : json::object();
        // These keys are removed from a copy because line() ends with noOthers(), which would
        // report them as unknown.
        for (const char* k : {"label", "when", "variant", "variantText"}) own.erase(k);
        // Assigns only the Line part, so the label, when and variant set above stay.
        static_cast<Line&>(t) = line(own, where);
        t.variantText.otherColumn = t.otherColumn;
        checkNames(t, where);
        return t;
    }

    // The names a label's "{name}" may give: the file's values and the two the localiser has.
    void setValues(const std::vector<std::pair<std::string, std::string>>& values) {
        names_ = {"multiplier", "timeWorld"};
        for (const auto& [name, key] : values) names_.insert(name);
    }

    void checkNames(const LabelText& t, const std::string& where) {
        JsonReader r(json::object(), where, errors_);
        for (const Line* l : {static_cast<const Line*>(&t), &t.variantText})
            for (size_t i = 0; i < l->text.size(); ++i) {
                const std::string& s = l->text[i];
                // Takes a name up to the next closing brace, as fillInto() does: in
                // "x{multiplier}" open is 1, close is 12 and the 10 letters between are the name.
                // A brace that is not closed counts as plain text.
                for (size_t open = s.find('{'); open != std::string::npos;
                     open = s.find('{', open + 1)) {
                    size_t close = s.find('}', open);
                    if (close == std::string::npos) break;
                    std::string name = s.substr(open + 1, close - open - 1);
                    if (!names_.count(name))
                        r.fail(languages_[i], "no value '" + name + "' to fill in");
                }
            }
    }

    When when(JsonReader& r) {
        std::string w = r.text("when", false);
        if (w.empty() || w == "switch") return When::Switch;
        if (w == "frame") return When::Frame;
        if (w == "always") return When::Always;
        r.fail("when", "must be switch, frame or always");
        return When::Switch;
    }

private:
    std::vector<std::string>& errors_;
    const std::set<std::string, std::less<>>& objects_;
    std::vector<std::string> languages_;
    std::set<std::string, std::less<>> names_;
};

bool isTextKey(std::string_view name) {
    for (const core::SavedField& f : core::savedFields())
        if (f.key.name == name) return f.key.type == core::KeyType::String;
    return false;
}

std::vector<std::pair<std::string, std::string>> readValues(JsonReader& r) {
    std::vector<std::pair<std::string, std::string>> out;
    const json* j = r.get("values", false);
    if (!j) return out;
    if (!j->is_object()) return r.fail("values", "must map names to text keys"), out;
    for (auto it = j->begin(); it != j->end(); ++it) {
        // The type is tested first because get<std::string>() throws on anything but a string. A
        // refused entry is left out of the list, so labels that use its name are reported too.
        if (!it->is_string() || !isTextKey(it->get<std::string>())) {
            r.fail("values", "'" + it.key() + "' must name a saved text key");
            continue;
        }
        out.emplace_back(it.key(), it->get<std::string>());
    }
    return out;
}

}  // namespace

StageTextsLoad parseStageTexts(const std::string& name, const std::string& text,
                               const std::set<std::string, std::less<>>& objects) {
    StageTextsLoad out;
    // The false turns exceptions off: bad JSON comes back as a discarded value and becomes an
    // error here.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        out.errors.push_back(name + ": not a JSON object");
        return out;
    }
    StageTexts t;
    t.file = name;
    JsonReader r(doc, name, out.errors);
    TextsReader lines(out.errors, objects);
    lines.readLanguages(r);
    t.languages = lines.languages();
    t.values = readValues(r);
    lines.setValues(t.values);
    t.tutorialHandler = r.text("tutorialHandler", false);
    t.greeting = lines.line(r, "greeting");
    t.secondsUnit = lines.line(r, "secondsUnit");
    t.perSecond = lines.line(r, "perSecond");
    t.atTheTop = lines.line(r, "atTheTop");
    for (const char* table : {"tutorial", "labels"}) {
        const json* rows = r.get(table, true);
        if (!rows) continue;
        if (!rows->is_array()) {
            r.fail(table, "must be a list");
            continue;
        }
        for (size_t i = 0; i < rows->size(); ++i) {
            std::string where = name + ": " + table + "[" + std::to_string(i) + "]";
            if (std::string_view(table) == "tutorial")
                t.tutorial.push_back(lines.line((*rows)[i], where));
            else
                t.labels.push_back(lines.label((*rows)[i], where));
        }
    }
    r.noOthers();
    // One problem anywhere withholds the whole file, so a caller never gets partly read texts.
    if (out.errors.empty()) out.texts = std::move(t);
    return out;
}

StageTextsLoad loadStageTexts(const std::string& path,
                              const std::set<std::string, std::less<>>& objects) {
    core::DataFile f = core::readDataFile(path, "text file");
    if (!f.error.empty()) return {std::nullopt, {f.error}};
    return parseStageTexts(f.name, f.text, objects);
}

}  // namespace i18n
