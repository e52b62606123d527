#include "i18n/localiser.h"

#include <cctype>

#include "core/keys.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "i18n/texts.h"
#include "platform/cloud_service.h"

namespace i18n {

namespace keys = core::keys;

namespace {

bool isMax(std::string_view value) {
    if (value.size() != texts::kMaxed.size()) return false;
    for (size_t i = 0; i < value.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(value[i])) != texts::kMaxed[i]) return false;
    return true;
}

}  // namespace

Localiser::Localiser(core::Services& s, const StageTexts& texts, LastSaveTime lastSave)
    : services_(s), texts_(texts), lastSave_(lastSave ? std::move(lastSave) : neverSaved()) {
    for (const auto& [name, key] : texts_.values) {
        values_.emplace_back(name, std::string());
        keys_.push_back(key);
    }
    values_.emplace_back("multiplier", std::string());
    values_.emplace_back("timeWorld", std::string());
    for (const LabelText& row : texts_.labels) {
        pieces_.emplace_back();
        for (size_t c = 0; c < row.text.size(); ++c)
            pieces_.back().emplace_back(
                cut(row.text[c]), cut(c < row.variantText.text.size() ? row.variantText.text[c]
                                                                      : std::string_view()));
    }
}

// "{name}" of a value is that value; every other text, an unknown name too, stands as written.
Localiser::Pieces Localiser::cut(std::string_view templ) const {
    Pieces out;
    size_t pos = 0;
    while (pos < templ.size()) {
        size_t open = templ.find('{', pos);
        size_t close = open == std::string_view::npos ? open : templ.find('}', open);
        if (close == std::string_view::npos) break;
        std::string_view name = templ.substr(open + 1, close - open - 1);
        int value = -1;
        for (size_t i = 0; i < values_.size(); ++i)
            if (values_[i].first == name) value = static_cast<int>(i);
        size_t literalEnd = value < 0 ? close + 1 : open;
        if (literalEnd > pos) out.push_back({templ.substr(pos, literalEnd - pos)});
        if (value >= 0) out.push_back({{}, value});
        pos = close + 1;
    }
    if (pos < templ.size()) out.push_back({templ.substr(pos)});
    return out;
}

void Localiser::write(std::string& out, const Pieces& pieces) const {
    out.clear();
    for (const Piece& p : pieces)
        out.append(p.value < 0 ? p.literal
                               : std::string_view(values_[static_cast<size_t>(p.value)].second));
}

std::vector<std::string> Localiser::objectNames(const StageTexts& texts) {
    std::vector<std::string> out;
    for (const LabelText& row : texts.labels) out.push_back(row.label);
    return out;
}

// Each row's object: a label, or a button carrying its own caption.
void Localiser::bind(engine::Binder& b) {
    stale_ = true;
    labels_.clear();
    for (const LabelText& row : texts_.labels) {
        engine::Object* o = b.object(row.label);
        if (o && o->kind != engine::Kind::Button) o = b.label(row.label);
        labels_.push_back(o);
    }
}

void Localiser::registerHandlers(engine::HandlerTable& t) {
    t.add(type, "TR", [this] { TR(); });
    t.add(type, "US", [this] { US(); });
    t.addWithArg(type, "choose", [this](int language) { choose(language); });
    t.add(type, "dilKontrol", [this] { dilKontrol(); });
    if (texts_.tutorialHandler.empty()) return;
    t.add(type, "TRTUT", [this] { TRTUT(); });
    t.add(type, "USTUT", [this] { USTUT(); });
}

void Localiser::start() {
    dil = services_.prefs().getInt(keys::dil);
    reklamdeger = services_.prefs().getInt(keys::odul);
    dilKontrol();
}

// The frame rows are written again only when something they show has changed.
void Localiser::update() {
    bool changed = readKeys();
    if (changed || stale_) writeLabels(false);
    stale_ = false;
}

void Localiser::TR() {
    choose(1);
}
void Localiser::US() {
    choose(0);
}

void Localiser::TRTUT() {
    choose(1);
    openTutorial();
}

void Localiser::USTUT() {
    choose(0);
    openTutorial();
}

void Localiser::dilKontrol() {
    dil = services_.prefs().getInt(keys::dil);
    reklamdeger = services_.prefs().getInt(keys::odul);
    writeLabels(true);
    stale_ = true;
}

void Localiser::choose(int32_t language) {
    services_.prefs().setInt(keys::dil, language);
    dilKontrol();
}

// The stage controller's handler that reopens the tutorial; called by name so the localiser
// needs nothing of the controller but its presence in the scene.
void Localiser::openTutorial() {
    if (!scene->invoke(texts_.tutorialHandler))
        engine().log(type + ": no " + texts_.tutorialHandler +
                     " in this scene to open the tutorial");
}

// True when a value, the language, the reward state or the save time differs from the last
// frame's. The store is read again only after it changed; the save time is the cloud's, read
// again only after the cloud changed.
bool Localiser::readKeys() {
    auto prefs = services_.prefs();
    int32_t was[] = {dil, reklamdeger, rebirthCarpan};
    bool changed = false;
    auto take = [&changed](std::string& kept, std::string now) {
        if (kept == now) return;
        kept = std::move(now);
        changed = true;
    };
    if (watch_.changed(prefs.store())) {
        stored_[0] = prefs.getInt(keys::dil);
        stored_[1] = prefs.getInt(keys::odul);
        stored_[2] = prefs.rebirthMultiplier();
        for (size_t i = 0; i < keys_.size(); ++i)
            take(values_[i].second, prefs.store().getString(keys_[i]));
        take(values_[keys_.size()].second, std::to_string(stored_[2]));
    }
    dil = stored_[0];
    reklamdeger = stored_[1];
    rebirthCarpan = stored_[2];
    changed = changed || was[0] != dil || was[1] != reklamdeger || was[2] != rebirthCarpan;
    if (!services_.cloud || cloudWatch_.changed(*services_.cloud))
        take(values_.back().second, lastSave_());
    return changed;
}

// A switch writes the switch rows and the rows of both kinds; a frame the frame rows and those
// of both kinds.
void Localiser::writeLabels(bool onSwitch) {
    std::string& timeWorld = values_.back().second;
    if (onSwitch) timeWorld = lastSave_();
    for (size_t i = 0; i < texts_.labels.size(); ++i) {
        const LabelText& row = texts_.labels[i];
        engine::Object* label = labels_[i];
        if (!label || row.when == (onSwitch ? When::Frame : When::Switch)) continue;
        int column = row.column(dil);
        if (column < 0) continue;
        bool variant = (row.variant == Variant::DoubleReward && reklamdeger == 1) ||
                       (row.variant == Variant::NeverSaved && timeWorld == "0");
        const auto& [plain, other] = pieces_[i][static_cast<size_t>(column)];
        const Pieces& pieces = variant ? other : plain;
        if (row.when == When::Switch)
            label->text = (variant ? row.variantText : row).text[column];
        else if (fillsInMax(pieces))
            label->text = texts_.atTheTop.text[column];
        else
            write(label->text, pieces);
        if (int size = row.fontSize[column]; size > 0) label->fontSize = size;
    }
}

// A description with "MAX" for its amount would read "+MAX x1": it says the top instead.
bool Localiser::fillsInMax(const Pieces& pieces) const {
    for (const Piece& p : pieces)
        if (p.value >= 0 && isMax(values_[static_cast<size_t>(p.value)].second)) return true;
    return false;
}

}  // namespace i18n
